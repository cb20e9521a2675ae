// The setup program's pictures.
//
// "setup_builtin": the two pictures built into the setup program.
//   SETUP_BACK.bmp  320 x 240, the menu's own background: a vertical gradient from blue
//                   (1, 1, 255) at the top to (237, 237, 255) at the bottom, with "SetupMenu" in red
//                   letters at the lower right.
//   SETUP_BTN.bmp   120 x 120, the button labels Start, Install, Uninstall and Exit in row bands of
//                   30 rows. Its channels are masks that the menu blends with the button colour:
//                   green the ink's coverage, red a soft drop shadow down and to the right of the
//                   ink, blue a glow halo around the letters (not over them). Each label stays inside its width
//                   (78, 89, 120 and 69 columns from the left).
//   UNINST32.png, UNINST16.png   the standalone uninstaller's icon: an open parcel with the
//                   things it held rising out of it.
//
// "setup_package": the pictures of the suite's own setup medium.
//   SETUP.jpg       360 x 240, the suite's menu background: an evening sky with the suite's name,
//                   dark enough at the top left for the yellow buttons.
//   SetupBk.jpg     1024 x 768, the backdrop behind the install pages.

#include "../AssetWriter.h"

#include <QBuffer>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// A coverage mask of w x h, 0 to 255.
struct Mask {
    int w, h;
    std::vector<int> v;
    Mask(int w_, int h_) : w(w_), h(h_), v(std::size_t(w_ * h_), 0) {}
    int at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : v[std::size_t(y * w + x)]; }
    int& operator()(int x, int y) { return v[std::size_t(y * w + x)]; }
};

Mask textMask(const QString& text, int w, int h, int pixelSize, int left)
{
    QImage img(w, h, QImage::Format_Grayscale8);
    img.fill(0);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    f.setHintingPreference(QFont::PreferNoHinting);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(left, 0, w - left, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.end();
    Mask m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m(x, y) = img.constScanLine(y)[x];
    return m;
}

// A box blur of the given radius, applied twice (close to a gaussian).
Mask blur(const Mask& in, int radius)
{
    Mask cur = in;
    for (int pass = 0; pass < 2; ++pass) {
        Mask next(in.w, in.h);
        const int n = (2 * radius + 1) * (2 * radius + 1);
        for (int y = 0; y < in.h; ++y)
            for (int x = 0; x < in.w; ++x) {
                int sum = 0;
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx) sum += cur.at(x + dx, y + dy);
                next(x, y) = sum / n;
            }
        cur = next;
    }
    return cur;
}

Mask dilate(const Mask& in, int radius)
{
    Mask out(in.w, in.h);
    for (int y = 0; y < in.h; ++y)
        for (int x = 0; x < in.w; ++x) {
            int m = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (dx * dx + dy * dy <= radius * radius) m = std::max(m, in.at(x + dx, y + dy));
            out(x, y) = m;
        }
    return out;
}

QImage setupButtons()
{
    const QString labels[4] = {QStringLiteral("Start"), QStringLiteral("Install"),
                               QStringLiteral("Uninstall"), QStringLiteral("Exit")};
    const int widths[4] = {78, 89, 120, 69};
    QImage sprite(120, 120, QImage::Format_RGB888);
    sprite.fill(Qt::black);
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const Mask ink = textMask(labels[i], w, 30, 17, 6);
        Mask shadow(w, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < w; ++x) shadow(x, y) = ink.at(x - 2, y - 2);
        shadow = blur(shadow, 1);
        Mask glow = blur(dilate(ink, 2), 2);
        for (int y = 0; y < 30; ++y) {
            uchar* line = sprite.scanLine(30 * i + y);
            // The label's last columns fade out, so nothing reaches past its width.
            for (int x = 0; x < w; ++x) {
                const int edge = std::min(x, w - 1 - x);
                const int fade = edge >= 3 ? 256 : 64 * edge;
                line[3 * x + 0] = uchar(std::min(255, shadow.at(x, y) * 9 / 10) * fade / 256);  // red
                line[3 * x + 1] = uchar(ink.at(x, y) * fade / 256);                             // green
                // The halo lies around the letters, not over them: the ink keeps its colour.
                const int halo = std::min(255, glow.at(x, y) * 3 / 2) * (255 - ink.at(x, y)) / 255 * 3 / 4;
                line[3 * x + 2] = uchar(halo * fade / 256);                                       // blue
            }
        }
    }
    return sprite;
}

QImage setupBack()
{
    QImage img(320, 240, QImage::Format_RGB888);
    for (int y = 0; y < 240; ++y) {
        const double t = y / 239.0;
        const QColor c(int(std::lround(1 + 236 * t)), int(std::lround(1 + 236 * t)), 255);
        for (int x = 0; x < 320; ++x) img.setPixelColor(x, y, c);
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(30);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    const QRect box(0, 0, 306, 228);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(box.translated(1, 1), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("SetupMenu"));
    p.setPen(QColor(220, 20, 30));
    p.drawText(box, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("SetupMenu"));
    return img;
}

QImage uninstallerIcon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QPen outline(QColor(90, 60, 30), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // the parcel, open at the top
    p.setPen(outline);
    p.setBrush(QColor(214, 166, 102));
    p.drawPolygon(QPolygonF({QPointF(5, 16), QPointF(27, 16), QPointF(25, 30), QPointF(7, 30)}));
    p.setBrush(QColor(238, 196, 130));
    p.drawPolygon(QPolygonF({QPointF(5, 16), QPointF(1, 12), QPointF(12, 12), QPointF(16, 16)}));
    p.drawPolygon(QPolygonF({QPointF(27, 16), QPointF(31, 12), QPointF(20, 12), QPointF(16, 16)}));
    // a blue arrow rising out of it
    QPainterPath arrow;
    arrow.moveTo(16, 1);
    arrow.lineTo(24, 9);
    arrow.lineTo(19.5, 9);
    arrow.lineTo(19.5, 19);
    arrow.lineTo(12.5, 19);
    arrow.lineTo(12.5, 9);
    arrow.lineTo(8, 9);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(20, 50, 120), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(70, 140, 230));
    p.drawPath(arrow);
    return img;
}

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 92);
    return bytes;
}

// A sky from deep blue to a warm glow at the horizon, with soft round lights.
void eveningSky(QPainter& p, const QRectF& r, int lights, unsigned seed)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(18, 30, 96));
    sky.setColorAt(0.55, QColor(70, 96, 190));
    sky.setColorAt(0.85, QColor(236, 170, 190));
    sky.setColorAt(1.0, QColor(255, 214, 160));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    unsigned s = seed;
    const auto next = [&s] {
        s = s * 134775813u + 1u;
        return (s >> 8) / double(1u << 24);
    };
    for (int i = 0; i < lights; ++i) {
        const QPointF c(r.x() + next() * r.width(), r.y() + next() * r.height() * 0.8);
        const double radius = (0.01 + next() * 0.05) * r.width();
        QRadialGradient g(c, radius);
        g.setColorAt(0.0, QColor(255, 255, 240, 70));
        g.setColorAt(1.0, QColor(255, 255, 240, 0));
        p.setBrush(g);
        p.drawEllipse(c, radius, radius);
    }
    // a few small stars near the top
    for (int i = 0; i < lights * 2; ++i) {
        const QPointF c(r.x() + next() * r.width(), r.y() + next() * r.height() * 0.45);
        p.setBrush(QColor(255, 255, 230, 150 + int(next() * 100)));
        p.drawEllipse(c, 1.2, 1.2);
    }
    // rolling hills
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    for (int x = 0; x <= 64; ++x) {
        const double fx = x / 64.0;
        hills.lineTo(r.left() + fx * r.width(),
                     r.bottom() - r.height() * (0.12 + 0.05 * std::sin(fx * 7.0 + 1.0) + 0.03 * std::sin(fx * 17.0)));
    }
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(46, 70, 84));
    p.drawPath(hills);
}

// The suite's name in light letters over a dark shadow 2 pixels down and to the right.
void suiteName(QPainter& p, const QRect& box, int flags, int pixelSize, bool italic)
{
    const QString name = QStringLiteral("ルピカシリーズ");
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPixelSize(pixelSize);
    f.setBold(true);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(QColor(20, 10, 50, 150));
    p.drawText(box.translated(2, 2), flags, name);
    p.setPen(QColor(255, 252, 240));
    p.drawText(box, flags, name);
}

QImage suitePicture(int w, int h, int lights, unsigned seed, const std::function<void(QPainter&)>& title)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    eveningSky(p, QRectF(0, 0, w, h), lights, seed);
    title(p);
    return img;
}

QImage suiteMenu()
{
    return suitePicture(360, 240, 14, 7, [](QPainter& p) {
        suiteName(p, QRect(0, 0, 346, 200), Qt::AlignRight | Qt::AlignBottom, 26, false);
        QFont f(QStringLiteral("IPAPGothic"));
        f.setPixelSize(12);
        p.setFont(f);
        p.drawText(QRect(0, 0, 346, 226), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("セットアップ"));
    });
}

QImage suiteBackdrop()
{
    return suitePicture(1024, 768, 40, 11, [](QPainter& p) {
        suiteName(p, QRect(40, 30, 900, 60), Qt::AlignLeft | Qt::AlignVCenter, 44, true);
    });
}

}  // namespace

KD_ASSET_SET(setup_builtin)
{
    out.picture(QStringLiteral("SETUP_BACK.bmp"), setupBack());
    out.picture(QStringLiteral("SETUP_BTN.bmp"), setupButtons());
    out.picture(QStringLiteral("UNINST32.png"), uninstallerIcon(32));
    out.picture(QStringLiteral("UNINST16.png"), uninstallerIcon(16));
}

KD_ASSET_SET(setup_package)
{
    out.bytes(QStringLiteral("SETUP.jpg"), jpeg(suiteMenu()));
    out.bytes(QStringLiteral("SetupBk.jpg"), jpeg(suiteBackdrop()));
}
