// The desktop calendar's pictures and sounds: a 240 x 180 picture for each month of the year
// (Scenery.h), the 32 x 32 tray icon and the 64 x 64 about picture; "sound.wav", the chime of a
// planned hour, and "ring.wav", the time signal.

#include "Scenery.h"

#include "AssetWriter.h"

#include <QLinearGradient>
#include <QPainterPath>

#include <functional>

namespace {

using namespace kd::assets::calendar;

QImage monthPicture(const std::function<void(QPainter&)>& draw)
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        // A thin frame that sets the picture off from the desktop.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(rgb(255, 255, 255, 120), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(1, 1, W - 3, H - 3));
        p.setPen(QPen(rgb(40, 40, 40, 160), 1));
        p.drawRect(QRect(0, 0, W - 1, H - 1));
    }
    // Not one pixel of the window's key colour: it would be a hole in the picture.
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < W; ++x)
            if ((line[x] & 0xFFFFFF) == 0x00FF00) line[x] = qRgb(0, 254, 0);
    }
    return img;
}

// --- Icons -----------------------------------------------------------------------------------------

// A calendar page: red binding with two rings, a grid of days, one day circled.
QImage calendarPage(int size, const std::function<void(QPainter&, const QRectF&)>& decorate)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double k = size / 32.0;
    const QRectF page(2 * k, 4 * k, 28 * k, 26 * k);
    p.setPen(QPen(rgb(90, 90, 100), k));
    p.setBrush(rgb(255, 255, 255));
    p.drawRoundedRect(page, 3 * k, 3 * k);
    QPainterPath rounded;
    rounded.addRoundedRect(page.adjusted(0.5 * k, 0.5 * k, -0.5 * k, 0), 2.6 * k, 2.6 * k);
    QPainterPath band;
    band.addRect(QRectF(page.left(), page.top(), page.width(), 8 * k));
    const QPainterPath top = rounded.intersected(band);
    p.setPen(Qt::NoPen);
    QLinearGradient red(0, page.top(), 0, page.top() + 8 * k);
    red.setColorAt(0, rgb(240, 80, 70));
    red.setColorAt(1, rgb(200, 40, 40));
    p.setBrush(red);
    p.drawPath(top);
    p.setBrush(rgb(70, 70, 80));
    for (double x : {9.0, 23.0}) p.drawRoundedRect(QRectF(x * k - 1.3 * k, 1.5 * k, 2.6 * k, 6 * k), 1.2 * k, 1.2 * k);
    decorate(p, QRectF(page.left(), page.top() + 8 * k, page.width(), page.height() - 8 * k));
    return img;
}

QImage trayIcon()
{
    return calendarPage(32, [](QPainter& p, const QRectF& body) {
        // The days as dots, Sunday red, Saturday blue, one day ringed.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) {
                const QPointF at(body.left() + 4 + c * 5, body.top() + 4 + r * 5.5);
                p.setBrush(c == 0 ? rgb(220, 50, 50) : c == 4 ? rgb(50, 80, 220) : rgb(70, 70, 80));
                p.drawRect(QRectF(at.x() - 1.5, at.y() - 1.5, 3, 3));
            }
        p.setPen(QPen(rgb(230, 60, 60), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(body.left() + 14, body.top() + 9.5), 3.6, 3.6);
    });
}

QImage aboutPicture()
{
    return calendarPage(64, [](QPainter& p, const QRectF& body) {
        // A cherry blossom on the page.
        drawBlossom(p, body.center() + QPointF(0, 1), 15, rgb(250, 170, 196), rgb(230, 80, 120), 5, 0, 0.14);
    });
}

// --- Sounds ----------------------------------------------------------------------------------------

// A planned hour: three rising bell notes, gently.
kd::assets::Wave noticeChime()
{
    kd::assets::Wave w(22050);
    w.bell(0.00, 1046.5, 1.6, 0.5);  // C6
    w.bell(0.22, 1318.5, 1.6, 0.45); // E6
    w.bell(0.44, 1568.0, 2.0, 0.5);  // G6
    w.normalize(0.8);
    return w;
}

// The time signal: three short pips and a long one an octave higher, as the radio gives it.
kd::assets::Wave timeSignal()
{
    kd::assets::Wave w(22050);
    for (int i = 0; i < 3; ++i) w.tone(i * 1.0, 440, 0.12, 0.6, 1.0, {0.15, 0.05});
    w.tone(3.0, 880, 1.6, 0.6, 1.2, {0.12, 0.04});
    w.normalize(0.7);
    return w;
}

}  // namespace

KD_ASSET_SET(calendar)
{
    const std::function<void(QPainter&)> months[12] = {january, february, march,     april,   may,      june,
                                                       july,    august,   september, october, november, december};
    for (int m = 0; m < 12; ++m)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kd::calapp::kMonthPicturePrefix)).arg(m + 1),
                    monthPicture(months[m]));
    out.picture(QLatin1String(kd::calapp::kTrayIconFile), trayIcon());
    out.picture(QLatin1String(kd::calapp::kAboutPictureFile), aboutPicture());
    out.sound(QStringLiteral("sound.wav"), noticeChime());
    out.sound(QStringLiteral("ring.wav"), timeSignal());
}
