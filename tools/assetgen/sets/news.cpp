// The news ticker's pictures: an old gentleman with round glasses reading the paper aloud, with a
// thought cloud over his head in which the headline page scrolls (350 x 350, mouth open), the
// same gentleman keeping quiet without the cloud (mouth shut), the 16 x 16 tray icon (a folded
// newspaper) and the 64 x 64 about picture (his face over the paper).
//
// The character pictures are keyed on lime. The cloud's inside, where the page lies, is pure
// white like the page itself, so that page and cloud read as one.

#include "../AssetWriter.h"
#include "../../../news/core/NewsPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

using kd::assets::canvas;
using kd::assets::keyed;
namespace np = kd::news;

const QColor kInk(62, 48, 44);
const QColor kCloudLine(112, 134, 178);
const QColor kSkin(250, 214, 178);
const QColor kSkinShade(232, 180, 140);
const QColor kHair(168, 168, 172);
const QColor kPaper(246, 243, 232);
const QColor kCardigan(156, 104, 72);

QPen ink(double width = 2.0) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// --- The cloud ------------------------------------------------------------------------------

QPainterPath cloudShape()
{
    const QRectF page(np::kPageLeft, np::kPageTop, np::kPageWidth, np::kPageHeight);
    QPainterPath cloud;
    cloud.addRoundedRect(page.adjusted(-12, -12, 12, 12), 16, 16);
    auto puff = [&cloud](double x, double y, double r) {
        QPainterPath p;
        p.addEllipse(QPointF(x, y), r, r);
        cloud = cloud.united(p);
    };
    // Along the top, the bottom and both sides, a little irregular.
    const double top[][2] = {{66, 32}, {108, 26}, {152, 29}, {196, 25}, {240, 29}, {280, 35}};
    for (const auto& t : top) puff(t[0], t[1], 20);
    const double bottom[][2] = {{72, 178}, {116, 184}, {160, 180}, {204, 186}, {248, 180}, {284, 172}};
    for (const auto& b : bottom) puff(b[0], b[1], 20);
    for (double y : {70.0, 108.0, 146.0}) {
        puff(38, y, 21);
        puff(298, y + 6, 20);
    }
    return cloud.simplified();
}

void drawCloud(QPainter& p)
{
    const QPainterPath cloud = cloudShape();
    // A breath of blue in the puffs' lower edges, under the white face of the cloud.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 236, 250));
    p.drawPath(cloud);
    p.setBrush(Qt::white);
    p.drawPath(cloud.translated(-2, -3).intersected(cloud));
    p.setPen(QPen(kCloudLine, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cloud);
    // The page's place stays pure white.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(np::kPageLeft - 2, np::kPageTop - 2, np::kPageWidth + 4, np::kPageHeight + 4));

    // The bubbles that lead from his head up to the thought.
    p.setPen(QPen(kCloudLine, 2.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(252, 210), 9, 8);
    p.drawEllipse(QPointF(236, 226), 5.5, 5);
}

// --- The gentleman --------------------------------------------------------------------------

void drawBody(QPainter& p)
{
    // Shoulders in a brown cardigan, over a white collar.
    QPainterPath body;
    body.moveTo(92, 352);
    body.cubicTo(96, 318, 120, 300, 175, 298);
    body.cubicTo(230, 300, 254, 318, 258, 352);
    body.closeSubpath();
    QLinearGradient wool(QPointF(0, 298), QPointF(0, 352));
    wool.setColorAt(0, kCardigan.lighter(112));
    wool.setColorAt(1, kCardigan.darker(110));
    p.setPen(ink());
    p.setBrush(wool);
    p.drawPath(body);
    p.setBrush(Qt::white);
    QPainterPath collar;
    collar.moveTo(152, 300);
    collar.lineTo(175, 318);
    collar.lineTo(198, 300);
    collar.closeSubpath();
    p.drawPath(collar);
}

void drawHead(QPainter& p, bool talking)
{
    const QPointF c(175, 250);
    // Ears, then the head.
    p.setPen(ink());
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(c.x() - 43, c.y() + 4), 9, 11);
    p.drawEllipse(QPointF(c.x() + 43, c.y() + 4), 9, 11);
    QRadialGradient skin(c + QPointF(-12, -16), 58);
    skin.setColorAt(0, kSkin.lighter(106));
    skin.setColorAt(1, kSkin);
    p.setBrush(skin);
    p.drawEllipse(c, 43, 44);
    // The shine of his bald crown, and grey hair over the ears.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 232));
    p.drawEllipse(QPointF(c.x() - 14, c.y() - 30), 11, 5);
    p.setPen(QPen(kHair.darker(130), 1.4));
    p.setBrush(kHair);
    for (int side : {-1, 1}) {
        QPainterPath tuft;
        tuft.moveTo(c.x() + side * 42, c.y() - 12);
        tuft.cubicTo(c.x() + side * 52, c.y() - 6, c.x() + side * 50, c.y() + 10, c.x() + side * 42, c.y() + 14);
        tuft.cubicTo(c.x() + side * 38, c.y() + 4, c.x() + side * 38, c.y() - 4, c.x() + side * 42, c.y() - 12);
        p.drawPath(tuft);
    }
    // Cheeks.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 160, 150, 150));
    p.drawEllipse(QPointF(c.x() - 27, c.y() + 16), 8, 5);
    p.drawEllipse(QPointF(c.x() + 27, c.y() + 16), 8, 5);
    // Bushy eyebrows.
    p.setPen(QPen(kHair.darker(140), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - 28, c.y() - 14), QPointF(c.x() - 9, c.y() - 18));
    p.drawLine(QPointF(c.x() + 28, c.y() - 14), QPointF(c.x() + 9, c.y() - 18));
    // Eyes looking down at the paper, behind round glasses.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(c.x() - 17, c.y() + 2), 3, 3.4);
    p.drawEllipse(QPointF(c.x() + 17, c.y() + 2), 3, 3.4);
    p.setPen(QPen(QColor(90, 70, 60), 2.4));
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(QPointF(c.x() - 17, c.y()), 12, 11);
    p.drawEllipse(QPointF(c.x() + 17, c.y()), 12, 11);
    p.drawLine(QPointF(c.x() - 5, c.y() - 1), QPointF(c.x() + 5, c.y() - 1));
    p.drawLine(QPointF(c.x() - 29, c.y() - 2), QPointF(c.x() - 40, c.y() - 4));
    p.drawLine(QPointF(c.x() + 29, c.y() - 2), QPointF(c.x() + 40, c.y() - 4));
    // Nose.
    p.setPen(QPen(kSkinShade.darker(120), 1.4));
    p.setBrush(kSkinShade);
    p.drawEllipse(QPointF(c.x(), c.y() + 13), 6, 5);
    // The mouth under the moustache: reading out, or keeping quiet.
    if (talking) {
        p.setPen(ink(1.8));
        p.setBrush(QColor(150, 50, 50));
        p.drawEllipse(QPointF(c.x(), c.y() + 30), 9, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 110, 110));
        p.drawEllipse(QPointF(c.x(), c.y() + 34), 5.5, 3.2);
    } else {
        p.setPen(ink(2.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 8, c.y() + 22, 16, 8), 200 * 16, 140 * 16);
    }
    p.setPen(QPen(kHair.darker(135), 1.4));
    p.setBrush(kHair.lighter(108));
    QPainterPath moustache;
    moustache.moveTo(c.x(), c.y() + 19);
    moustache.cubicTo(c.x() - 8, c.y() + 15, c.x() - 22, c.y() + 18, c.x() - 20, c.y() + 27);
    moustache.cubicTo(c.x() - 12, c.y() + 23, c.x() - 5, c.y() + 24, c.x(), c.y() + 22);
    moustache.cubicTo(c.x() + 5, c.y() + 24, c.x() + 12, c.y() + 23, c.x() + 20, c.y() + 27);
    moustache.cubicTo(c.x() + 22, c.y() + 18, c.x() + 8, c.y() + 15, c.x(), c.y() + 19);
    p.drawPath(moustache);
}

void drawPaper(QPainter& p)
{
    // The paper held open before him, a little bent at the fold.
    QPainterPath sheet;
    sheet.moveTo(84, 306);
    sheet.quadTo(130, 298, 175, 308);
    sheet.quadTo(220, 298, 266, 306);
    sheet.lineTo(262, 348);
    sheet.quadTo(218, 342, 175, 349);
    sheet.quadTo(132, 342, 88, 348);
    sheet.closeSubpath();
    QLinearGradient shade(QPointF(84, 0), QPointF(266, 0));
    shade.setColorAt(0, kPaper);
    shade.setColorAt(0.48, kPaper.darker(104));
    shade.setColorAt(0.5, kPaper.darker(112));
    shade.setColorAt(0.52, kPaper.darker(104));
    shade.setColorAt(1, kPaper);
    p.setPen(ink());
    p.setBrush(shade);
    p.drawPath(sheet);

    // Its masthead and columns.
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(190, 40, 40));
    p.drawText(QRectF(96, 310, 70, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("日報"));
    p.setPen(QPen(QColor(120, 112, 104), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const double y = 332 + i * 6;
        p.drawLine(QPointF(98, y), QPointF(162 - (i % 2) * 12, y));
    }
    for (int i = 0; i < 5; ++i) {
        const double y = 316 + i * 6;
        p.drawLine(QPointF(188, y), QPointF(252 - (i % 3) * 9, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 196, 186));
    p.drawRect(QRectF(126, 314, 34, 13));  // a photograph

    // His hands on its upper corners.
    p.setPen(ink(1.8));
    p.setBrush(kSkin);
    for (double x : {92.0, 258.0}) {
        p.drawEllipse(QPointF(x, 310), 11, 9);
        p.drawLine(QPointF(x - 5, 306), QPointF(x - 5, 313));
        p.drawLine(QPointF(x + 1, 305), QPointF(x + 1, 313));
    }
}

void drawGentleman(QPainter& p, bool talking)
{
    drawBody(p);
    drawHead(p, talking);
    drawPaper(p);
}

QImage character(bool talking)
{
    QImage img = canvas(QSize(np::kWindowSize, np::kWindowSize));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (talking) drawCloud(p);
    drawGentleman(p, talking);
    p.end();
    return keyed(img);
}

// --- Small pictures -------------------------------------------------------------------------

QImage trayIcon()
{
    QImage img = canvas(QSize(16, 16));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 45, 45));
    p.drawRect(QRectF(3, 4, 10, 3));
    p.setPen(QPen(QColor(110, 104, 98), 1));
    p.drawLine(QPointF(3, 9), QPointF(7, 9));
    p.drawLine(QPointF(3, 11.5), QPointF(7, 11.5));
    p.drawLine(QPointF(9, 9), QPointF(13, 9));
    p.drawLine(QPointF(9, 11.5), QPointF(12, 11.5));
    p.end();
    return img;
}

QImage aboutPicture()
{
    QImage img = canvas(QSize(64, 64));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // His face over the paper, from the big picture.
    const QRectF seen(100, 196, 150, 150);
    p.scale(64.0 / seen.width(), 64.0 / seen.height());
    p.translate(-seen.topLeft());
    drawGentleman(p, true);
    p.end();
    return img;
}

}  // namespace

KD_ASSET_SET(news)
{
    out.picture(QLatin1String(np::kTalkingPictureFile), character(true));
    out.picture(QLatin1String(np::kQuietPictureFile), character(false));
    out.picture(QLatin1String(np::kTrayIconFile), trayIcon());
    out.picture(QLatin1String(np::kAboutPictureFile), aboutPicture());
}
