// The desk clock's pictures and chimes: nine frame rings, ten numeral colours and fourteen dial
// pictures, all 150 x 150 with transparent surroundings so that they stack into one face; the
// 16 x 16 tray icon, the 64 x 64 about picture; and twelve hour chimes.
//
// The face is laid out around the hands' pivot (73.75, 73.75); the frame ring follows the
// window's circle around (75, 75).

#include "../AssetWriter.h"
#include "../../../clock/core/ClockPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace {

using kd::clock::PictureItem;

// Paints the layers of a clock face and its small icons, builds the chimes, and hands each result
// to out in the block at the end. That block walks the item tables of ClockPictures.h, which
// supply the tags and the frame and numeral colours, and calls one painting function for each
// picture. Each painting function starts from its own transparent image and turns smoothing on
// before it draws, and nothing but the constants is shared between calls. Shapes are mostly placed
// with polar(), by distance and clockwise angle, so the layers agree on where the hours lie.
constexpr int kSize = 150;
const QPointF kRing(75, 75);        // the window's circle
// It lies 1.25 pixels up and left of kRing. Numerals, ticks and dial pictures are centred here and
// the ring on kRing; using the wrong one puts a layer off centre against the hands or the window's
// edge.
const QPointF kPivot(73.75, 73.75); // where the hands turn

// Reads the value as 0xRRGGBB and ignores higher bits, so the colour is opaque: 0x2848C8 gives 40,
// 72, 200.
QColor rgb(unsigned v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// Goes from a at t = 0 to b at t = 1 and needs t within that range to keep the parts valid. Alpha
// is blended too, so mixing a translucent colour with plain black makes it more opaque: alpha 210
// mixed by 0.2 becomes 219.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QImage blank(int size = kSize)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this the surroundings would not be
    // transparent when the layers are stacked.
    img.fill(Qt::transparent);
    return img;
}

void smooth(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QPointF polar(const QPointF& c, double radius, double degrees)  // clockwise from twelve
{
    const double a = qDegreesToRadians(degrees);
    // Y grows downwards, hence the minus: 0 degrees gives a point above c, and 90 degrees one to
    // its right.
    return c + QPointF(radius * std::sin(a), -radius * std::cos(a));
}

// --- Frames ---------------------------------------------------------------------------------

// A bevelled ring in its colour around a softly tinted face.
QImage frame(const QColor& c)
{
    QImage img = blank();
    QPainter p(&img);
    smooth(p);

    // The face inside the ring: white at the centre, a breath of the ring's colour at the rim.
    QRadialGradient face(kPivot, 66);
    face.setColorAt(0.0, QColor(255, 255, 255));
    face.setColorAt(0.75, mix(QColor(255, 253, 246), c, 0.04));
    face.setColorAt(1.0, mix(QColor(250, 246, 236), c, 0.14));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    // Half a pixel larger than the ring's inner radius of 66, so the ring overlaps the soft edge
    // of the face and no transparent gap shows between them.
    p.drawEllipse(kRing, 66.5, 66.5);

    // The ring: lit from the top left.
    QPainterPath ring;
    // Half a pixel beyond the picture's border, so the ring is not thinned by a smoothed edge at
    // the four sides, where it meets the border.
    ring.addEllipse(kRing, 75.5, 75.5);
    QPainterPath inner;
    inner.addEllipse(kRing, 66, 66);
    // Cuts the middle out, since a filled disc would cover the face just painted. The band left is
    // 9.5 pixels wide.
    ring = ring.subtracted(inner);
    QLinearGradient light(QPointF(15, 10), QPointF(135, 140));
    light.setColorAt(0.0, mix(c, Qt::white, 0.45));
    light.setColorAt(0.45, c);
    light.setColorAt(1.0, mix(c, Qt::black, 0.45));
    p.setBrush(light);
    p.drawPath(ring);

    // A groove in the middle of the ring and a fine rim on each side.
    p.setBrush(Qt::NoBrush);
    // Same direction as the light on the ring but dark at the top left and light at the bottom
    // right. The reversal is what makes the line look sunk in, not raised.
    QLinearGradient groove(QPointF(15, 10), QPointF(135, 140));
    groove.setColorAt(0.0, mix(c, Qt::black, 0.35));
    groove.setColorAt(1.0, mix(c, Qt::white, 0.35));
    p.setPen(QPen(QBrush(groove), 1.6));
    p.drawEllipse(kRing, 70.5, 70.5);
    p.setPen(QPen(mix(c, Qt::black, 0.55), 1.0));
    // The dark line sits on the seam between ring and face, and the translucent white one a pixel
    // further in, on the face.
    p.drawEllipse(kRing, 66.2, 66.2);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
    p.drawEllipse(kRing, 65.2, 65.2);
    return img;
}

// --- Numerals -------------------------------------------------------------------------------

QImage numerals(const QColor& c)
{
    QImage img = blank();
    QPainter p(&img);
    smooth(p);
    // If this font is not installed Qt substitutes another. The digits then change shape, but they
    // stay centred because the placement below measures the actual outline.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // In pixels, not points, so the size does not depend on the resolution of the paint device.
    font.setPixelSize(15);
    // Light colours get a stronger dark edge, as a slight darkening would hardly stand out: white,
    // with lightness 1, is mixed by 0.45, while a colour at 0.6 or below is mixed by 0.25.
    const QColor edge = mix(c, Qt::black, c.lightnessF() > 0.6 ? 0.45 : 0.25);
    for (int h = 1; h <= 12; ++h) {
        const QString text = QString::number(h);
        QPainterPath path;
        path.addText(0, 0, font, text);
        const QRectF box = path.boundingRect();
        // Thirty degrees an hour: 3 lands at 90 degrees, on the right, and 12 at 360 degrees,
        // which is the top again.
        const QPointF at = polar(kPivot, 49.5, h * 30.0);
        // Moves the middle of the drawn outline onto the circle. Going by the baseline origin
        // would leave one-digit and two-digit numbers at uneven distances from the pivot.
        path.translate(at - box.center());
        p.setPen(QPen(QColor(255, 255, 255, 200), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);  // a light halo keeps them readable over any dial
        p.setPen(QPen(edge, 0.7));
        p.setBrush(c);
        // Painted over the halo. Half of each pen lies outside the outline, 1.3 pixels of halo
        // against 0.35 of edge, so a little under a pixel of white remains visible around the
        // digit.
        p.drawPath(path);
    }
    return img;
}

// --- Dials ----------------------------------------------------------------------------------

void ticks(QPainter& p, const QColor& c)
{
    // Six degrees a minute. The marks share their outer end at 64.5, just inside the ring, and
    // differ at the inner end: hour marks are 5 long and the others 3.
    for (int m = 0; m < 60; ++m) {
        const bool hour = m % 5 == 0;
        p.setPen(QPen(c, hour ? 2.2 : 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(polar(kPivot, hour ? 59.5 : 61.5, m * 6.0), polar(kPivot, 64.5, m * 6.0));
    }
}

// Starts at the lower point, curves up the left side to the notch and returns as its mirror image.
// With size 44, s is 22: the point lies 19.8 below the centre and the notch 9.9 above it. The
// upright heart can be turned only by rotating the painter.
QPainterPath heart(const QPointF& centre, double size)
{
    QPainterPath h;
    const double s = size / 2;
    h.moveTo(centre + QPointF(0, s * 0.9));
    h.cubicTo(centre + QPointF(-s * 1.6, -s * 0.1), centre + QPointF(-s * 0.7, -s * 1.3),
              centre + QPointF(0, -s * 0.45));
    h.cubicTo(centre + QPointF(s * 0.7, -s * 1.3), centre + QPointF(s * 1.6, -s * 0.1),
              centre + QPointF(0, s * 0.9));
    return h;
}

// Alternates between the outer and inner radius, with 180 / points degrees from corner to corner:
// 36 for five points, 30 for six. The first corner is a tip, so turn is the direction in which
// that tip points, clockwise from twelve.
QPainterPath star(const QPointF& centre, double outer, double inner, int points = 5, double turn = 0)
{
    QPainterPath s;
    for (int i = 0; i < points * 2; ++i) {
        const QPointF v = polar(centre, i % 2 ? inner : outer, turn + i * 180.0 / points);
        if (i == 0) s.moveTo(v);
        else s.lineTo(v);
    }
    s.closeSubpath();
    return s;
}

// Shapes the petal upright with its inner end at the origin, then maps it into place. base is
// therefore the point it grows from and turns around, not its middle.
QPainterPath petal(const QPointF& base, double length, double width, double degrees, bool notch)
{
    QPainterPath p;
    p.moveTo(0, 0);
    p.cubicTo(-width, -length * 0.35, -width * 0.9, -length * 0.9, notch ? -width * 0.3 : 0, -length);
    // With a notch the first curve stops left of the middle, and these two lines dip to 0.86 of
    // the length and come up on the right, where the closing curve begins. Without one both curves
    // meet in a single tip.
    if (notch) p.lineTo(0, -length * 0.86), p.lineTo(width * 0.3, -length);
    p.cubicTo(width * 0.9, -length * 0.9, width, -length * 0.35, 0, 0);
    QTransform t;
    t.translate(base.x(), base.y());
    // Qt applies the transform added last to the points first, so the petal is turned at the
    // origin and then moved to base. In the other order it would swing around the corner of the
    // picture.
    t.rotate(degrees);
    return t.map(p);
}

void flower(QPainter& p, const QPointF& c, double size, const QColor& petals, const QColor& heartColor,
            int count, bool notch, double turn = 0)
{
    p.setPen(QPen(mix(petals, Qt::black, 0.2), 0.8));
    p.setBrush(petals);
    for (int i = 0; i < count; ++i) p.drawPath(petal(c, size, size * 0.42, turn + i * 360.0 / count, notch));
    p.setPen(Qt::NoPen);
    p.setBrush(heartColor);
    // Drawn after the petals to cover the spot where their inner ends and outlines meet.
    p.drawEllipse(c, size * 0.22, size * 0.22);
}

QImage dial(int tag)
{
    QImage img = blank();
    QPainter p(&img);
    smooth(p);
    const QPointF c = kPivot;
    switch (tag) {
    case 1:  // 目盛り
        ticks(p, QColor(70, 70, 78));
        break;
    case 2: {  // 花
        flower(p, c, 30, QColor(248, 180, 200, 210), QColor(250, 210, 90), 8, false, 11);
        // Eight petals are 45 degrees apart, so the 23 degrees between the two turns place the
        // inner petals about midway between the outer ones.
        flower(p, c, 16, QColor(252, 215, 225, 230), QColor(245, 190, 60), 8, false, 34);
        for (int i = 0; i < 4; ++i) {
            // Leaves start 26 from the pivot, within the outer petals' reach of 30, and end at 38.
            // This way they seem to grow out of the flower.
            QPainterPath leaf = petal(polar(c, 26, 45 + i * 90), 12, 5, 45 + i * 90, false);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(140, 200, 130, 190));
            p.drawPath(leaf);
        }
        break;
    }
    case 3: {  // 星空
        QRadialGradient sky(c, 42);
        sky.setColorAt(0.0, QColor(225, 228, 250, 235));
        // Alpha reaches zero at the radius of the circle it fills, so the sky has no visible
        // border on the dial.
        sky.setColorAt(1.0, QColor(180, 190, 235, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(sky);
        p.drawEllipse(c, 42, 42);
        // Each row is distance from the pivot, clockwise angle in degrees, and outer radius. The
        // farthest reach is 34 + 6 = 40, which keeps the stars inside the circle of numerals at
        // 49.5.
        const struct { double r, a, s; } stars[] = {{30, 20, 7}, {24, 100, 5}, {34, 160, 6}, {18, 230, 4.5},
                                                    {31, 290, 7.5}, {12, 330, 4}, {36, 60, 4}, {22, 195, 3.5}};
        for (const auto& s : stars) {
            p.setBrush(QColor(245, 200, 60));
            p.setPen(QPen(QColor(200, 150, 30), 0.6));
            // Using the star's own angle as its turn makes one tip point away from the pivot.
            p.drawPath(star(polar(c, s.r, s.a), s.s, s.s * 0.45, 5, s.a));
        }
        break;
    }
    case 4: {  // ハート
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 190, 205, 150));
        p.drawPath(heart(c + QPointF(0, 3), 44));
        for (int i = 0; i < 12; ++i) {
            p.setBrush(i % 2 ? QColor(240, 110, 140, 220) : QColor(250, 160, 185, 220));
            // The added 15 degrees puts the small hearts between the hours, so none lies directly
            // under a numeral.
            p.drawPath(heart(polar(c, 38, i * 30.0 + 15), 8));
        }
        break;
    }
    case 5: {  // 四つ葉
        for (int i = 0; i < 4; ++i) {
            p.save();
            p.translate(c);
            p.rotate(45 + i * 90);
            p.setPen(QPen(QColor(60, 130, 70, 200), 0.9));
            p.setBrush(QColor(120, 195, 120, 200));
            // Size 26 makes s 13, so the heart's point is at -13 + 11.7 = -1.3, almost on the
            // pivot. The four rotated hearts thus join into one clover.
            p.drawPath(heart(QPointF(0, -13), 26));
            p.setPen(QPen(QColor(80, 150, 80, 160), 0.8));
            p.drawLine(QPointF(0, -2), QPointF(0, -18));
            p.restore();
        }
        p.setPen(QPen(QColor(70, 140, 70, 220), 2.2, Qt::SolidLine, Qt::RoundCap));
        QPainterPath stem;
        stem.moveTo(c);
        stem.quadTo(c + QPointF(6, 22), c + QPointF(2, 36));
        // The clover's green fill is still set here and would fill the bend of the stem.
        p.setBrush(Qt::NoBrush);
        p.drawPath(stem);
        break;
    }
    case 6: {  // 雪の結晶
        p.setPen(QPen(QColor(110, 170, 225, 220), 2.4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 6; ++i) {
            const double a = i * 60.0;
            p.drawLine(polar(c, 6, a), polar(c, 36, a));
            for (double r : {16.0, 26.0}) {
                const double len = r < 20 ? 8 : 7;
                // Subtracting c turns a point around the pivot into a plain offset, which is then
                // added at the joint on the arm. The twigs leave it at 45 degrees to either side,
                // slightly shorter at the outer joint.
                p.drawLine(polar(c, r, a), polar(c, r, a) + (polar(c, len, a - 45) - c));
                p.drawLine(polar(c, r, a), polar(c, r, a) + (polar(c, len, a + 45) - c));
            }
        }
        p.setPen(QPen(QColor(150, 200, 240, 200), 1.6));
        p.setBrush(Qt::NoBrush);
        // Six points with no turn, so the tips fall on the arms. They reach 8 and the arms begin
        // at 6, which closes the gap.
        p.drawPath(star(c, 8, 5, 6));
        break;
    }
    case 7: {  // お日さま
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            const double a = i * 30.0;
            QPainterPath ray;
            // Each ray spans 18 of its 30 degrees, leaving 12 open. Its base lies 19 out, so a
            // narrow gap remains around the disc of radius 17, and the tips alternate between 36
            // and 30.
            ray.moveTo(polar(c, 19, a - 9));
            ray.lineTo(polar(c, i % 2 ? 30 : 36, a));
            ray.lineTo(polar(c, 19, a + 9));
            ray.closeSubpath();
            p.setBrush(QColor(250, 170, 50, 200));
            p.drawPath(ray);
        }
        // The bright point is moved up and to the left of the disc's middle, which gives it a
        // rounded look.
        QRadialGradient sun(c - QPointF(4, 4), 20);
        sun.setColorAt(0, QColor(255, 235, 120, 240));
        sun.setColorAt(1, QColor(250, 185, 50, 240));
        p.setBrush(sun);
        p.drawEllipse(c, 17, 17);
        break;
    }
    case 8: {  // 三日月
        QPainterPath moon;
        moon.addEllipse(c + QPointF(-4, 0), 26, 26);
        QPainterPath bite;
        bite.addEllipse(c + QPointF(8, -8), 22, 22);
        // Really cut away, so whatever lies beneath this layer shows through the opening. The
        // circles' centres are about 14.4 apart, so the crescent is 26 + 14.4 - 22 = 18.4 at its
        // thickest.
        moon = moon.subtracted(bite);
        p.setPen(QPen(QColor(210, 170, 60, 220), 0.9));
        p.setBrush(QColor(245, 220, 110, 220));
        p.drawPath(moon);
        p.setBrush(QColor(245, 210, 90, 230));
        p.drawPath(star(c + QPointF(18, 12), 6, 2.6));
        p.drawPath(star(c + QPointF(6, 26), 3.5, 1.5));
        p.drawPath(star(c + QPointF(26, -6), 4, 1.7));
        break;
    }
    case 9: {  // 音符
        const QColor ink(100, 115, 200, 215);
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(ink);
        // Draws at the given centre of the note's head, and for a pair adds a second head 12 to
        // the right and 3 higher. It relies on the thin round pen and the ink brush set above, and
        // puts back whichever it changes, since the next call expects them.
        auto note = [&](QPointF at, bool pair) {
            const QPointF head2 = at + QPointF(12, -3);
            p.save();
            p.translate(at);
            p.rotate(-20);
            p.drawEllipse(QPointF(0, 0), 4.2, 3.0);
            p.restore();
            p.drawLine(at + QPointF(3.6, -1), at + QPointF(3.6, -18));
            if (pair) {
                p.save();
                p.translate(head2);
                p.rotate(-20);
                p.drawEllipse(QPointF(0, 0), 4.2, 3.0);
                p.restore();
                p.drawLine(head2 + QPointF(3.6, -1), head2 + QPointF(3.6, -18));
                // Flat ends keep the thick beam from sticking out past the two stems.
                p.setPen(QPen(ink, 3.2, Qt::SolidLine, Qt::FlatCap));
                p.drawLine(at + QPointF(3.6, -17), head2 + QPointF(3.6, -17));
                p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
            } else {
                QPainterPath flag;
                flag.moveTo(at + QPointF(3.6, -18));
                flag.cubicTo(at + QPointF(6, -13), at + QPointF(11, -12), at + QPointF(9, -5));
                // The flag is an open curve that the ink brush would otherwise fill.
                p.setBrush(Qt::NoBrush);
                p.drawPath(flag);
                p.setBrush(ink);
            }
        };
        note(c + QPointF(-26, 2), false);
        note(c + QPointF(-12, -14), true);
        note(c + QPointF(12, 26), false);
        note(c + QPointF(-20, 30), true);
        note(c + QPointF(18, -10), false);
        break;
    }
    case 10: {  // 水玉
        const QColor dots[] = {QColor(150, 200, 240, 170), QColor(250, 180, 200, 170), QColor(190, 230, 170, 170),
                               QColor(250, 220, 140, 170)};
        p.setPen(Qt::NoPen);
        int n = 0;
        for (int ring = 0; ring < 4; ++ring) {
            // The innermost ring needs its own case, as 0 * 6 would leave the middle empty. The
            // others hold 6, 12 and 18 dots, which keeps the spacing along each ring near 12.6,
            // close to the 12 between rings; with the middle one that is 37 dots.
            const int count = ring == 0 ? 1 : ring * 6;
            for (int i = 0; i < count; ++i) {
                const double r = ring * 12.0;
                p.setBrush(dots[n++ % 4]);
                p.drawEllipse(polar(c, r, i * 360.0 / count + ring * 15), 4.5, 4.5);
            }
        }
        break;
    }
    case 11: {  // さくら
        flower(p, c, 24, QColor(250, 195, 210, 220), QColor(235, 120, 150), 5, true);
        for (int i = 0; i < 6; ++i) {
            const QPointF at = polar(c, 36, i * 60.0 + 30);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(250, 180, 200, 200));
            // Turned 50 degrees away from the direction in which each petal lies, so that they
            // seem to drift instead of radiating from the flower.
            p.drawPath(petal(at, 8, 3.8, i * 60.0 + 80, true));
        }
        break;
    }
    case 12: {  // ねこ
        const QColor fur(150, 150, 160, 200), dark(90, 90, 100, 220);
        QPainterPath head;
        head.addEllipse(c + QPointF(0, 6), 27, 23);
        QPainterPath ears;
        ears.moveTo(c + QPointF(-24, -4));
        ears.lineTo(c + QPointF(-20, -28));
        ears.lineTo(c + QPointF(-6, -14));
        ears.closeSubpath();
        ears.moveTo(c + QPointF(24, -4));
        ears.lineTo(c + QPointF(20, -28));
        ears.lineTo(c + QPointF(6, -14));
        ears.closeSubpath();
        p.setPen(QPen(dark, 1.0));
        p.setBrush(fur);
        // United first because the fur is translucent and outlined: separate shapes would be
        // darker where they overlap and show the head's line across the ears.
        p.drawPath(head.united(ears));
        p.setBrush(QColor(250, 190, 200, 220));
        p.setPen(Qt::NoPen);
        p.drawEllipse(c + QPointF(-15, 14), 4.5, 3);
        p.drawEllipse(c + QPointF(15, 14), 4.5, 3);
        p.setBrush(dark);
        p.drawEllipse(c + QPointF(-10, 2), 2.6, 3.4);
        p.drawEllipse(c + QPointF(10, 2), 2.6, 3.4);
        p.setPen(QPen(dark, 0.9));
        for (int s : {-1, 1}) {
            p.drawLine(c + QPointF(s * 14, 11), c + QPointF(s * 32, 8));
            p.drawLine(c + QPointF(s * 14, 14), c + QPointF(s * 32, 16));
        }
        break;
    }
    case 13: {  // ちょうちょ
        const QColor wing(245, 165, 70, 215), edge(170, 90, 30, 220);
        p.setPen(QPen(edge, 1.0));
        // The sign mirrors one set of offsets to both sides, so a change to a wing stays
        // symmetrical.
        for (int s : {-1, 1}) {
            p.setBrush(wing);
            p.drawEllipse(c + QPointF(s * 14, -8), 14, 12);
            p.setBrush(QColor(250, 200, 110, 215));
            p.drawEllipse(c + QPointF(s * 11, 12), 10, 9);
            p.setBrush(QColor(255, 250, 230, 230));
            p.drawEllipse(c + QPointF(s * 17, -10), 4, 4);
        }
        p.setBrush(edge);
        // Comes after the wings to cover the middle, where the upper pair touches the centre line
        // and the lower pair stops 1 pixel short of it.
        p.drawEllipse(c + QPointF(0, 2), 2.6, 15);
        p.setBrush(Qt::NoBrush);
        p.drawLine(c + QPointF(-1, -12), c + QPointF(-8, -24));
        p.drawLine(c + QPointF(1, -12), c + QPointF(8, -24));
        break;
    }
    case 14: {  // にじ
        const QColor bands[] = {QColor(240, 120, 120), QColor(245, 175, 100), QColor(245, 225, 110),
                                QColor(140, 210, 130), QColor(120, 180, 235), QColor(140, 140, 220),
                                QColor(185, 140, 215)};
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 7; ++i) {
            QColor b = bands[i];
            b.setAlpha(190);
            p.setPen(QPen(b, 3.2, Qt::SolidLine, Qt::FlatCap));
            // The radius shrinks by exactly the pen width, so neighbouring bands touch without a
            // gap or overlap. They run from 38 down to 18.8.
            const double r = 38 - i * 3.2;
            // Angles are in sixteenths of a degree, counterclockwise from three o'clock, so this
            // is the upper half circle. Its centre lies 14 below the pivot, which sets the arch
            // lower on the face.
            p.drawArc(QRectF(c.x() - r, c.y() - r + 14, 2 * r, 2 * r), 0, 180 * 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 235));
        for (int s : {-1, 1}) {
            // The puffs reach from 17 to 41 sideways at their widest, enough to hide the cut ends
            // of the bands, which lie between 17.2 and 39.6.
            const QPointF base = c + QPointF(s * 29, 16);
            p.drawEllipse(base, 10, 6.5);
            p.drawEllipse(base + QPointF(-6, 2), 6, 4.5);
            p.drawEllipse(base + QPointF(6, 2), 6, 4.5);
        }
        p.setPen(QPen(QColor(200, 210, 225), 0.8));
        p.setBrush(Qt::NoBrush);
        for (int s : {-1, 1}) p.drawEllipse(c + QPointF(s * 29, 16), 10, 6.5);
        break;
    }
    // A tag without a drawing gives a fully transparent picture, not an error.
    default:
        break;
    }
    return img;
}

// --- Small pictures -------------------------------------------------------------------------

QImage smallClock(int size, const QColor& ring, bool numerals)
{
    QImage img = blank(size);
    QPainter p(&img);
    smooth(p);
    // Measures are written for a 64-pixel picture and scaled from there. Below 32 pixels some are
    // replaced by fixed values, because scaling would make them too thin.
    const double s = size / 64.0;
    const QPointF c(size / 2.0, size / 2.0);
    const double R = size / 2.0 - 0.5;
    QLinearGradient light(QPointF(0, 0), QPointF(size, size));
    light.setColorAt(0, mix(ring, Qt::white, 0.4));
    light.setColorAt(1, mix(ring, Qt::black, 0.35));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(c, R, R);
    // At 16 pixels the scaled rim would be 5.5 * 0.25, about 1.4 pixels, so it is held at 2.
    const double face = R - (size < 32 ? 2.0 : 5.5 * s);
    QRadialGradient f(c, face);
    f.setColorAt(0, Qt::white);
    f.setColorAt(1, QColor(246, 242, 232));
    p.setBrush(f);
    p.drawEllipse(c, face, face);
    // Inside this function the name is the flag and hides the numerals() function above. The hours
    // are dots, not digits, with larger and darker ones at twelve, three, six and nine.
    if (numerals) {
        for (int h = 0; h < 12; ++h) {
            p.setBrush(h % 3 ? QColor(120, 120, 130) : QColor(60, 60, 70));
            const double r = h % 3 ? 1.4 * s : 2.3 * s;
            p.drawEllipse(polar(c, face - 5 * s, h * 30.0), r, r);
        }
    }
    // 10:10, the hands a clock smiles with.
    const double w = size < 32 ? 1.6 : 3.2 * s;
    p.setPen(QPen(QColor(40, 40, 50), w, Qt::SolidLine, Qt::RoundCap));
    // Ten minutes past ten: 10 * 30 plus 10 * 0.5 for the minutes is 305 degrees, and the minute
    // hand stands at 10 * 6 = 60.
    p.drawLine(c, polar(c, face * 0.55, 305));
    p.setPen(QPen(QColor(40, 40, 50), w * 0.75, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, polar(c, face * 0.82, 60));
    // Left out of the small icon, where the line would be 0.3 pixels wide. The hand runs through
    // the centre, its short tail at 200 degrees being exactly opposite 20.
    if (size >= 32) {
        p.setPen(QPen(QColor(210, 50, 50), 1.2 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(polar(c, face * 0.2, 200), polar(c, face * 0.86, 20));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 50));
    p.drawEllipse(c, w * 0.9, w * 0.9);
    return img;
}

// --- Chimes ---------------------------------------------------------------------------------

// A quarter phrase on high bells, then one low stroke for each hour.
kd::assets::Wave chime(int hour)
{
    kd::assets::Wave w(22050);
    const double phrase[] = {830.61, 739.99, 659.26, 493.88};  // G#5 F#5 E5 B4
    // Positions are running times: the phrase starts at 0.05 and moves on by 0.62 for each note,
    // so with the pause the first hour stroke falls at 3.03.
    double t = 0.05;
    for (double f : phrase) {
        w.bell(t, f, 2.4, 0.35);
        t += 0.62;
    }
    t += 0.5;
    // Strokes start 0.75 apart, so the sound grows with the hour: the single stroke of one o'clock
    // is at 3.03, the last of twelve at 11.28.
    for (int i = 0; i < hour; ++i) {
        w.bell(t, 329.63, 2.8, 0.55);  // E4
        t += 0.75;
    }
    w.tone(t + 2.0, 1, 0.01, 0, 1);  // room for the last stroke to ring out
    w.normalize(0.8);
    return w;
}

}  // namespace

KD_ASSET_SET(clock)
{
    // Names are made of a prefix and a tag, both from the clock's own header, so a picture added
    // to the table there gets its file without a change here.
    for (const PictureItem& item : kd::clock::kFrameItems)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kd::clock::kFramePrefix)).arg(item.tag),
                    frame(rgb(item.rgb)));
    for (const PictureItem& item : kd::clock::kNumeralItems)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kd::clock::kNumeralPrefix)).arg(item.tag),
                    numerals(rgb(item.rgb)));
    for (const PictureItem& item : kd::clock::kDialItems)
        if (item.tag <= kd::clock::kDialCount)
            out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kd::clock::kDialPrefix)).arg(item.tag),
                        dial(item.tag));
    out.picture(QLatin1String(kd::clock::kTrayIconFile), smallClock(16, QColor(40, 72, 200), false));
    out.picture(QLatin1String(kd::clock::kAboutPictureFile), smallClock(64, QColor(40, 72, 200), true));
    // Padded to two digits, giving names from 01 to 12.
    for (int h = 1; h <= 12; ++h)
        out.sound(QStringLiteral("%1.wav").arg(h, 2, 10, QLatin1Char('0')), chime(h));
}
