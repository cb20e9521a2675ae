// Pomuni, the puppy who says the keys, and the balloons it says them in.

#include "CalcArt.h"

#include "Drawing.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>

namespace kd::assets::calculator {

using namespace kd::calc;

namespace {

const QColor kFur(255, 216, 156);
const QColor kFurShade(243, 182, 112);
const QColor kOutline(128, 84, 52);
const QColor kBlush(250, 150, 160);

// A fluffy outline: a disc with small tufts around it.
QPainterPath fluff(QPointF c, double rx, double ry, int tufts, double tuft)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(c, rx, ry);
    for (int i = 0; i < tufts; ++i) {
        const double a = 2 * M_PI * i / tufts;
        path.addEllipse(c + QPointF(std::cos(a) * rx, std::sin(a) * ry), tuft, tuft);
    }
    return path.simplified();
}

// Pomuni, the puppy who says the keys, holding a little calculator; drawn in a 90 x 90 box.
void drawMascot(QPainter& p)
{
    const QPen outline(kOutline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // tail, a curl of fluff behind the body
    p.setPen(outline);
    p.setBrush(kFurShade);
    p.drawPath(fluff(QPointF(70, 66), 9, 8, 9, 3.2));
    // body and feet
    p.setBrush(kFur);
    p.drawPath(fluff(QPointF(45, 70), 21, 15, 16, 3.6));
    p.drawEllipse(QPointF(33, 85), 7, 3.8);
    p.drawEllipse(QPointF(57, 85), 7, 3.8);
    // ears, pointed and pink inside
    for (const int side : {-1, 1}) {
        QPainterPath ear;
        ear.moveTo(45 + side * 8, 18);
        ear.quadTo(45 + side * 22, 1, 45 + side * 27, 9);
        ear.quadTo(45 + side * 29, 20, 45 + side * 22, 30);
        ear.closeSubpath();
        p.setPen(outline);
        p.setBrush(kFurShade);
        p.drawPath(ear);
        QPainterPath inner;
        inner.moveTo(45 + side * 13, 18);
        inner.quadTo(45 + side * 21, 8, 45 + side * 24, 11);
        inner.quadTo(45 + side * 25, 19, 45 + side * 21, 25);
        inner.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kBlush);
        p.drawPath(inner);
    }
    // head
    p.setPen(outline);
    p.setBrush(kFur);
    p.drawPath(fluff(QPointF(45, 38), 24, 20, 18, 3.8));
    // a lighter muzzle
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 214));
    p.drawEllipse(QPointF(45, 46), 11, 7.5);
    // eyes with a sparkle
    p.setBrush(QColor(50, 34, 28));
    p.drawEllipse(QPointF(35, 38), 3.6, 4.4);
    p.drawEllipse(QPointF(55, 38), 3.6, 4.4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(36.2, 36.4), 1.4, 1.4);
    p.drawEllipse(QPointF(56.2, 36.4), 1.4, 1.4);
    // nose and a small smile
    p.setBrush(QColor(60, 38, 30));
    p.drawEllipse(QPointF(45, 43.5), 2.6, 1.9);
    p.setPen(QPen(QColor(90, 54, 40), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(40, 43, 5, 5), 200 * 16, 140 * 16);
    p.drawArc(QRectF(45, 43, 5, 5), 200 * 16, 140 * 16);
    // cheeks
    p.setPen(Qt::NoPen);
    p.setBrush(kBlush);
    p.drawEllipse(QPointF(27, 47), 4.5, 2.8);
    p.drawEllipse(QPointF(63, 47), 4.5, 2.8);
    // the little calculator in its paws
    const QRectF calc(35, 59, 20, 22);
    p.setPen(QPen(QColor(40, 70, 120), 1.2));
    p.setBrush(QColor(110, 160, 220));
    p.drawRoundedRect(calc, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kLcd);
    p.drawRect(QRectF(calc.x() + 3, calc.y() + 3, calc.width() - 6, 5));
    p.setBrush(QColor(250, 250, 255));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(calc.x() + 3.5 + col * 4.6, calc.y() + 10.5 + row * 3.6, 3.2, 2.4));
    p.setPen(outline);
    p.setBrush(kFur);
    p.drawEllipse(QPointF(34, 70), 4.2, 4.2);
    p.drawEllipse(QPointF(56, 70), 4.2, 4.2);
}

}  // namespace

QImage mascot()
{
    QImage img = transparentCanvas(kMascotRect.size());
    QPainter p(&img);
    smooth(p);
    drawMascot(p);
    p.end();
    return crisp(img);
}

QImage aboutPicture()
{
    QImage img = transparentCanvas(QSize(64, 64));
    QPainter p(&img);
    smooth(p);
    p.scale(64.0 / 90, 64.0 / 90);
    drawMascot(p);
    p.end();
    return crisp(img);
}

// --- Balloons -------------------------------------------------------------------------------

// What Pomuni says: the reading of each digit, and eleven calls for the other keys.
const char* const kReadings[] = {"ゼロ", "いち", "に", "さん", "よん", "ご", "ろく", "なな", "はち", "きゅう"};
const char* const kCalls[] = {"ぽちっ！", "えいっ！", "それっ！", "ほいっ！", "はいな！", "よいしょ！",
                              "ふむふむ", "なるほど！", "まかせて！", "どれどれ", "おみごと！"};

QImage balloon(int index)
{
    QImage img = transparentCanvas(kBalloonRect.size());
    QPainter p(&img);
    smooth(p);
    // the bubble, its tail pointing down to the puppy's head
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1, 1, 78, 38), 15, 15);
    QPainterPath tail;
    tail.moveTo(33, 36);
    tail.quadTo(38, 44, 40, 49);
    tail.quadTo(43, 43, 48, 36);
    tail.closeSubpath();
    p.setPen(QPen(QColor(96, 92, 104), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(bubble.united(tail));

    const QColor ink(70, 60, 80);
    if (index <= 9) {
        // the digit large, its reading beside it
        const QString reading = QString::fromUtf8(kReadings[index]);
        const double readingWidth = QFontMetricsF(font("IPAPGothic", 13)).horizontalAdvance(reading);
        const double left = (80 - (14 + 4 + readingWidth)) / 2;
        centredText(p, QString::number(index), font("DejaVu Sans", 22), QPointF(left + 7, 20),
                    QColor(232, 100, 70));
        centredText(p, reading, font("IPAPGothic", 13), QPointF(left + 18 + readingWidth / 2, 21), ink);
    } else if (index >= kFirstExclamation) {
        const QString call = QString::fromUtf8(kCalls[index - kFirstExclamation]);
        double size = 15;
        while (size > 10 && QFontMetricsF(font("IPAPGothic", size)).horizontalAdvance(call) > 68) size -= 1;
        centredText(p, call, font("IPAPGothic", size), QPointF(40, 20), ink);
    } else {
        // the two pictures the program never shows: a thoughtful pause
        for (int i = 0; i < 3; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(QPointF(31 + i * 9, 21), 2, 2);
        }
    }
    p.end();
    return crisp(img);
}

}  // namespace kd::assets::calculator
