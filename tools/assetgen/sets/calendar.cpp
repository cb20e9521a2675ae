// The desktop calendar's pictures and sounds: a 240 x 180 picture for each month of the year, a
// season of Japan in each (sunrise over a snowy Fuji, plum blossom, rape and peach blossom,
// cherry blossom, carp streamers, hydrangeas in the rain, the Tanabata night, sunflowers by the
// sea, the harvest moon, autumn maples, ginkgo yellow, a snowy evening); the 32 x 32 tray icon and
// the 64 x 64 about picture; "sound.wav", the chime of a planned hour, and "ring.wav", the time
// signal.
//
// The month pictures fill the picture area of a window keyed on lime: no pixel of them may be
// exactly lime, or the desktop would show through it.

#include "../AssetWriter.h"
#include "../../../calendar/app/core/CalendarPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <array>
#include <cmath>
#include <functional>

namespace {

using kd::calapp::kPictureHeight;
using kd::calapp::kPictureWidth;

// Short names for the picture size. The scenes mix them with literal coordinates laid out for 240
// x 180, so a change of the constants would crop the scenes or leave gaps, not rescale them.
constexpr int W = kPictureWidth;
constexpr int H = kPictureHeight;

// A small generator of its own, so that the scattered petals, stars and drops fall the same way
// in every build.
class Scatter {
public:
    // The seed is the whole state. The month scenes that scatter things create their own Scatter,
    // seeded with the month's number, so an extra draw in one scene shifts what follows in that
    // scene but leaves the other months alone.
    explicit Scatter(quint32 seed) : state_(seed) {}
    double next()  // 0 <= value < 1
    {
        // The multiplication wraps modulo 2^32, which is well defined for unsigned values. The low
        // 8 bits, the least random ones of such a generator, are dropped; the remaining 24 bits
        // divided by 2^24 stay below 1. Seed 1 gives the state 1015568748, then 3967065 /
        // 16777216, about 0.236.
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24);
    }
    // Uses up one number of the sequence per call. With a below b the result starts at a and stays
    // under b.
    double between(double a, double b) { return a + (b - a) * next(); }

private:
    quint32 state_;
};

// Gives a QColor for pens, brushes and gradients. The direct pixel writes in monthPicture() use
// Qt's qRgb() instead, which packs the channels into one integer.
QColor rgb(int r, int g, int b, int a = 255) { return QColor(r, g, b, a); }

QColor blend(const QColor& from, const QColor& to, double t)
{
    auto part = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(part(from.red(), to.red()), part(from.green(), to.green()), part(from.blue(), to.blue()),
                  part(from.alpha(), to.alpha()));
}

void fillSky(QPainter& p, std::initializer_list<std::pair<double, QColor>> stops, double bottom = H)
{
    QLinearGradient g(0, 0, 0, bottom);
    for (const auto& s : stops) g.setColorAt(s.first, s.second);
    p.fillRect(QRectF(0, 0, W, bottom), g);
}

// A line of hills: the ground below a wavy edge made of a few sines.
struct Ripple {
    // height is the swing in pixels to either side of the base line, frequency is in radians per
    // pixel and phase in radians. A frequency of 0.03 repeats after 2 * pi / 0.03, about 209
    // pixels.
    double height, frequency, phase;
};

// The outline starts in the bottom left corner, follows the summed waves in steps of 4 pixels and
// closes along the bottom edge. y grows downwards, so a larger base means lower, nearer ground.
// Base 160 with one wave of height 4 keeps the edge between 156 and 164; an empty list of waves
// gives a flat horizon.
QPainterPath hills(double base, std::initializer_list<Ripple> waves)
{
    QPainterPath path;
    path.moveTo(0, H);
    for (int x = 0; x <= W; x += 4) {
        double y = base;
        for (const Ripple& w : waves) y += w.height * std::sin(x * w.frequency + w.phase);
        path.lineTo(x, y);
    }
    path.lineTo(W, H);
    path.closeSubpath();
    return path;
}

// Leaves the painter without a pen and with this brush. Several scenes rely on that and draw
// ellipses or rectangles right after a call without resetting the pen, so keeping the pen here
// would give those shapes outlines.
void fillPath(QPainter& p, const QPainterPath& path, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
}

// Each petal is built pointing up from the origin and then moved into place. notch sets both the
// half width and the depth of the cut in the tip: with r 10 and notch 0.12 the corners lie at x
// -1.2 and 1.2, y -10, and the cut reaches down to y -8.8. With notch 0 the tip closes to a point.
QPainterPath blossom(const QPointF& c, double r, int petals, double turn, double notch)
{
    QPainterPath path;
    for (int i = 0; i < petals; ++i) {
        const double a = qDegreesToRadians(turn + i * 360.0 / petals);
        QPainterPath petal;
        petal.moveTo(0, 0);
        petal.cubicTo(-r * 0.55, -r * 0.25, -r * 0.6, -r * 0.95, -r * notch, -r);
        petal.lineTo(0, -r * (1 - notch));
        petal.lineTo(r * notch, -r);
        petal.cubicTo(r * 0.6, -r * 0.95, r * 0.55, -r * 0.25, 0, 0);
        QTransform t;
        // QTransform applies the last added step first, so the petal turns about its root and is
        // then carried to c. In the opposite order it would swing around the picture's corner.
        t.translate(c.x(), c.y());
        t.rotateRadians(a);
        path.addPath(t.map(petal));
    }
    return path.simplified();
}

// Draws the outlined petals, then the round heart, then a ring of dots at 0.42 r, clear of the
// heart's radius of 0.25 r. The 36 degrees added to turn are half of the 72 between five petals,
// so with count 5 the dots sit between them. The pen is left in the dots' colour.
void drawBlossom(QPainter& p, const QPointF& c, double r, const QColor& petals, const QColor& heart, int count,
                 double turn, double notch = 0.12)
{
    p.setPen(QPen(blend(petals, Qt::black, 0.18), 0.6));
    p.setBrush(petals);
    p.drawPath(blossom(c, r, count, turn, notch));
    p.setPen(Qt::NoPen);
    p.setBrush(heart);
    p.drawEllipse(c, r * 0.25, r * 0.25);
    p.setPen(QPen(blend(heart, Qt::black, 0.3), 0.7));
    for (int i = 0; i < count; ++i) {
        const double a = qDegreesToRadians(turn + 36 + i * 360.0 / count);
        p.drawPoint(c + QPointF(std::sin(a), -std::cos(a)) * r * 0.42);
    }
}

// A branch as a tapering stroke through the given points.
void branch(QPainter& p, const std::vector<QPointF>& points, double width, const QColor& c)
{
    // Thins from segment to segment. With width 5 and four points the three segments are 5, 4.25
    // and 3.5 wide, and the round caps hide the steps between them. Fewer than two points draw
    // nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double w = width * (1.0 - 0.6 * double(i - 1) / double(points.size()));
        p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(points[i - 1], points[i]);
    }
}

void cloud(QPainter& p, const QPointF& at, double size, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // Each row holds an x offset, a y offset and a radius, in units of size; the puffs are 0.8
    // times as high as wide. At size 12 the row {1.6, 0.45, 0.45} lies 19.2 to the right and 5.4
    // down, with radii 5.4 and 4.32. The puffs are painted one by one, so a translucent colour
    // gets denser where they overlap.
    const double parts[][3] = {{0, 0, 1.0}, {-0.9, 0.25, 0.7}, {0.9, 0.25, 0.75}, {-0.4, -0.4, 0.75},
                               {0.45, -0.35, 0.7}, {1.6, 0.45, 0.45}, {-1.55, 0.45, 0.45}};
    for (const auto& part : parts) p.drawEllipse(at + QPointF(part[0], part[1]) * size, part[2] * size, part[2] * size * 0.8);
}

// --- The twelve months ---------------------------------------------------------------------------------

// January: the first sunrise of the year over a snowy Fuji, a pine branch in front.
void january(QPainter& p)
{
    fillSky(p, {{0, rgb(38, 52, 110)}, {0.45, rgb(122, 100, 160)}, {0.75, rgb(246, 168, 120)}, {1, rgb(255, 214, 150)}}, 150);
    // The outer stop has alpha 0 and a gradient repeats its last colour beyond the radius, so
    // filling the whole picture changes nothing further than 70 pixels from the centre.
    QRadialGradient glow(QPointF(168, 112), 70);
    glow.setColorAt(0, rgb(255, 236, 180, 220));
    glow.setColorAt(1, rgb(255, 200, 140, 0));
    p.fillRect(QRectF(0, 0, W, H), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(232, 52, 40));
    // Painted before the mountain on purpose. The disc spans y 91 to 125, and the mountain's right
    // flank passes through its middle column at about y 112, so the lower part is hidden and the
    // sun seems to rise from behind the slope.
    p.drawEllipse(QPointF(168, 108), 17, 17);

    QPainterPath fuji;
    // The flanks start at x -10 and end at x 250, outside the picture, so no end of the slope
    // shows. The path is not closed by hand; filling closes it.
    fuji.moveTo(-10, 168);
    fuji.cubicTo(40, 150, 84, 92, 104, 62);
    fuji.lineTo(126, 62);
    fuji.cubicTo(146, 92, 196, 150, 250, 166);
    fuji.lineTo(250, 190);
    fuji.lineTo(-10, 190);
    QLinearGradient rock(0, 60, 0, 170);
    rock.setColorAt(0, rgb(70, 80, 140));
    rock.setColorAt(1, rgb(40, 46, 92));
    fillPath(p, fuji, rock);
    QPainterPath snow;
    // The cap shares the summit edge from (104, 62) to (126, 62) with the mountain, so the two
    // have to be moved together. Its lower edge zigzags to look like snow running down the
    // gullies.
    snow.moveTo(104, 62);
    snow.lineTo(126, 62);
    snow.cubicTo(134, 74, 140, 84, 148, 96);
    snow.lineTo(140, 92);
    snow.lineTo(134, 100);
    snow.lineTo(126, 90);
    snow.lineTo(118, 101);
    snow.lineTo(110, 90);
    snow.lineTo(100, 99);
    snow.lineTo(93, 92);
    snow.lineTo(84, 96);
    snow.cubicTo(92, 84, 98, 74, 104, 62);
    QLinearGradient white(90, 60, 140, 100);
    white.setColorAt(0, rgb(255, 255, 255));
    white.setColorAt(1, rgb(214, 212, 236));
    fillPath(p, snow, white);

    // Snowy fields in front.
    fillPath(p, hills(160, {{4, 0.03, 0.5}}), rgb(236, 236, 248));
    fillPath(p, hills(172, {{3, 0.05, 2.0}}), rgb(250, 250, 255));

    // A pine branch from the left edge.
    branch(p, {{-4, 30}, {24, 40}, {48, 38}, {70, 48}}, 5, rgb(92, 60, 40));
    branch(p, {{24, 40}, {36, 22}, {54, 14}}, 3, rgb(92, 60, 40));
    Scatter s(1);
    const QPointF tufts[] = {{14, 34}, {34, 26}, {52, 16}, {48, 40}, {68, 48}, {28, 42}};
    for (const QPointF& t : tufts) {
        for (int i = 0; i < 22; ++i) {
            // A needle starts at the tuft's centre and points in a random direction. The factor
            // 0.7 on the vertical part flattens the tuft: a needle of length 12 reaches 12 pixels
            // sideways but 8.4 up or down.
            const double a = qDegreesToRadians(s.between(0, 360));
            const double len = s.between(7, 12);
            p.setPen(QPen(blend(rgb(24, 96, 56), rgb(60, 140, 80), s.next()), 1.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(t, t + QPointF(std::cos(a) * len, std::sin(a) * len * 0.7));
        }
    }
    // Two cranes far away.
    p.setPen(QPen(rgb(40, 36, 60), 1.2));
    for (const QPointF c : {QPointF(60, 84), QPointF(74, 78)}) {
        p.drawLine(c, c + QPointF(-6, -3));
        p.drawLine(c, c + QPointF(6, -4));
    }
}

// February: a plum branch in bloom against a pale snowy sky, a bush warbler on it.
void february(QPainter& p)
{
    fillSky(p, {{0, rgb(196, 214, 236)}, {1, rgb(240, 236, 242)}});
    fillPath(p, hills(150, {{6, 0.025, 1.0}, {3, 0.07, 0.2}}), rgb(252, 252, 255));
    // The farther field is painted after the nearer one, so the nearer outline is cut out of it
    // first. The waves in subtracted() have to stay the same as those in the line above, or the
    // far field would cover the near one or leave a strip of sky between them.
    fillPath(p, hills(138, {{8, 0.02, 3.0}}).subtracted(hills(150, {{6, 0.025, 1.0}, {3, 0.07, 0.2}})),
             rgb(214, 222, 238));

    const QColor bark = rgb(70, 44, 40);
    branch(p, {{250, 150}, {200, 122}, {160, 110}, {122, 84}, {90, 72}, {50, 48}}, 9, bark);
    branch(p, {{160, 110}, {150, 70}, {162, 36}}, 5, bark);
    branch(p, {{122, 84}, {96, 100}, {70, 118}, {40, 122}}, 4, bark);
    branch(p, {{200, 122}, {214, 86}, {206, 58}}, 4, bark);
    const QPointF flowers[] = {{52, 48}, {72, 62}, {92, 70}, {108, 86}, {150, 66}, {162, 38}, {156, 88},
                               {96, 100}, {66, 118}, {42, 120}, {210, 84}, {206, 58}, {184, 116}, {128, 80}};
    Scatter s(2);
    for (const QPointF& f : flowers) {
        // About three flowers in ten come out white. The test uses one number before the position,
        // size and turn are drawn, so it also shifts those.
        const bool white = s.next() < 0.3;
        // Positions wander up to 3 pixels from the listed spots on the branches. A turn between 0
        // and 72 degrees covers the different looks of a five-petalled flower, and the notch of 0
        // gives petals without a cut.
        drawBlossom(p, f + QPointF(s.between(-3, 3), s.between(-3, 3)), s.between(7, 10),
                    white ? rgb(255, 246, 248) : rgb(226, 70, 110), rgb(252, 214, 90), 5, s.between(0, 72), 0.0);
    }
    for (int i = 0; i < 10; ++i) {  // buds
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(200, 40, 80));
        p.drawEllipse(QPointF(s.between(50, 210), s.between(40, 120)), 2.4, 2.4);
    }
    // The bush warbler: olive green, on the thick branch.
    const QPointF b(182, 106);
    // The bird is built from offsets to b, so moving b moves it as a whole. It faces left, with
    // its beak at -22 and its tail at +24. The thick branch runs at about y 117 below it and is
    // some 8 pixels wide, so the body, which ends at y 114, rests on it.
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(128, 140, 60));
    p.drawEllipse(b, 12, 8);
    p.drawEllipse(b + QPointF(-11, -6), 6.5, 6);
    QPainterPath tail;
    tail.moveTo(b + QPointF(9, 2));
    tail.lineTo(b + QPointF(24, 8));
    tail.lineTo(b + QPointF(22, 12));
    tail.closeSubpath();
    fillPath(p, tail, rgb(108, 118, 50));
    p.setBrush(rgb(200, 196, 140));
    p.drawEllipse(b + QPointF(-2, 4), 8, 4);
    p.setBrush(rgb(30, 30, 30));
    p.drawEllipse(b + QPointF(-13, -7), 1.4, 1.4);
    QPainterPath beak;
    beak.moveTo(b + QPointF(-17, -6));
    beak.lineTo(b + QPointF(-22, -5));
    beak.lineTo(b + QPointF(-17, -4));
    fillPath(p, beak, rgb(90, 70, 40));

    // No pen is set here: the fillPath() call for the beak has just switched it off. Drawn last,
    // the flakes fall in front of the branch and the bird.
    for (int i = 0; i < 40; ++i) {  // falling snow
        const double r = s.between(0.8, 2.0);
        p.setBrush(rgb(255, 255, 255, 220));
        p.drawEllipse(QPointF(s.between(0, W), s.between(0, H)), r, r);
    }
}

// March: a field of rape blossom under a soft sky, a peach branch over it, butterflies.
void march(QPainter& p)
{
    // The sky ends at 110, which is enough because the edge of the farthest hills can drop no
    // lower than 96 + 6 + 3 = 105. Lowering those hills means extending the sky as well.
    fillSky(p, {{0, rgb(150, 200, 236)}, {0.7, rgb(220, 236, 246)}, {1, rgb(236, 244, 240)}}, 110);
    cloud(p, QPointF(60, 30), 12, rgb(255, 255, 255, 220));
    cloud(p, QPointF(190, 48), 9, rgb(255, 255, 255, 200));
    fillPath(p, hills(96, {{6, 0.02, 0.0}, {3, 0.06, 1.3}}), rgb(150, 190, 120));
    fillPath(p, hills(110, {{4, 0.03, 2.0}}), rgb(112, 166, 80));
    QLinearGradient field(0, 110, 0, H);
    field.setColorAt(0, rgb(236, 220, 60));
    field.setColorAt(1, rgb(250, 232, 70));
    fillPath(p, hills(116, {{3, 0.04, 0.4}}), field);
    Scatter s(3);
    for (int i = 0; i < 260; ++i) {
        const double y = s.between(116, H);
        // depth is 0 at the far edge of the field and 1 at the bottom of the picture, and it
        // scales both stalk and flower for perspective. At y 148 it is 0.5: a stalk of 7 pixels
        // under a flower with radii 2.5 and 2. At the bottom the stalk nears 11 pixels.
        const double depth = (y - 116) / (H - 116);
        const QPointF at(s.between(0, W), y);
        p.setPen(QPen(rgb(80, 140, 50), 0.6 + depth));
        p.drawLine(at, at + QPointF(0, 3 + depth * 8));
        p.setPen(Qt::NoPen);
        p.setBrush(blend(rgb(255, 214, 0), rgb(255, 240, 90), s.next()));
        p.drawEllipse(at, 1.2 + depth * 2.6, 1.0 + depth * 2.0);
    }
    // Peach branch from the top right.
    branch(p, {{250, 4}, {214, 18}, {182, 30}, {150, 52}, {132, 60}}, 6, rgb(96, 58, 48));
    branch(p, {{214, 18}, {208, 46}, {196, 62}}, 3, rgb(96, 58, 48));
    // The spots follow the points and segments of the two branches above by hand, so a changed
    // branch needs its flowers moved too.
    const QPointF peach[] = {{136, 58}, {152, 48}, {170, 38}, {188, 28}, {206, 46}, {196, 62}, {226, 12}, {160, 62}};
    for (const QPointF& f : peach) drawBlossom(p, f, s.between(7, 9), rgb(250, 160, 190), rgb(240, 80, 110), 5, s.between(0, 72), 0.1);
    // Butterflies.
    for (const QPointF b : {QPointF(70, 84), QPointF(104, 70)}) {
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(255, 250, 236));
        p.drawEllipse(b + QPointF(-4, -3), 4, 3.2);
        p.drawEllipse(b + QPointF(4, -3), 4, 3.2);
        p.drawEllipse(b + QPointF(-3, 2), 2.6, 2.2);
        p.drawEllipse(b + QPointF(3, 2), 2.6, 2.2);
        p.setPen(QPen(rgb(80, 70, 60), 1.0));
        p.drawLine(b + QPointF(0, -4), b + QPointF(0, 4));
    }
}

// April: a great cherry tree in full bloom, petals on the wind.
void april(QPainter& p)
{
    fillSky(p, {{0, rgb(120, 180, 236)}, {1, rgb(214, 234, 250)}}, 140);
    fillPath(p, hills(132, {{5, 0.02, 1.0}}), rgb(150, 196, 110));
    QPainterPath path;
    // This path is the walk across the meadow. It is painted before the tree, whose trunk then
    // stands on top of it.
    path.moveTo(90, H);
    path.cubicTo(120, 150, 160, 140, 250, 138);
    path.lineTo(250, 156);
    path.cubicTo(170, 158, 140, 168, 130, H);
    path.closeSubpath();
    fillPath(p, path, rgb(226, 206, 170));

    // Trunk and limbs.
    const QColor bark = rgb(84, 58, 52);
    branch(p, {{70, H}, {74, 140}, {66, 110}, {60, 86}}, 14, bark);
    branch(p, {{72, 128}, {100, 100}, {134, 84}, {170, 76}}, 8, bark);
    branch(p, {{68, 112}, {40, 90}, {16, 78}}, 7, bark);
    branch(p, {{62, 92}, {70, 60}, {96, 40}}, 6, bark);
    // The canopy: many soft pink clusters, lighter on top.
    Scatter s(4);
    // The rectangles are the bounding boxes of three elliptical parts of the crown. The loop takes
    // them in turn with i % 3, so in each layer the parts are mixed rather than stacked one after
    // the other.
    const QRectF crown[] = {{-20, 10, 140, 90}, {50, 20, 150, 80}, {110, 40, 110, 60}};
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < 90; ++i) {
            const QRectF& r = crown[i % 3];
            const double x = s.between(r.left(), r.right());
            const double y = s.between(r.top(), r.bottom());
            const double dx = (x - r.center().x()) / (r.width() / 2);
            const double dy = (y - r.center().y()) / (r.height() / 2);
            // dx and dy run from -1 to 1 across the box, so the test keeps points inside the
            // ellipse that touches its sides, about 79 in 100. A rejected point has used two
            // numbers of the sequence but draws nothing for colour and size.
            if (dx * dx + dy * dy > 1) continue;
            // Later layers lie on top and are lighter: the share of pale pink runs from 0 to 0.4
            // in the first layer, 0.3 to 0.7 in the second and 0.6 to just under 1 in the third,
            // so blend() stays within its range.
            const QColor c = blend(rgb(244, 170, 196), rgb(255, 232, 240), 0.3 * layer + 0.4 * s.next());
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(x, y), s.between(6, 12), s.between(5, 10));
        }
    }
    for (int i = 0; i < 18; ++i)
        drawBlossom(p, QPointF(s.between(10, 200), s.between(20, 100)), 3.6, rgb(255, 236, 242), rgb(230, 100, 140), 5, s.between(0, 72), 0.18);
    for (int i = 0; i < 45; ++i) {  // petals in the air
        const QPointF at(s.between(80, W), s.between(60, H));
        // The petal is drawn around the origin so that it turns about its own centre. Half a turn
        // is enough for an ellipse, and restore() keeps the shifts from adding up from petal to
        // petal.
        p.save();
        p.translate(at);
        p.rotate(s.between(0, 180));
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(255, 210, 226, 230));
        p.drawEllipse(QPointF(0, 0), 2.6, 1.5);
        p.restore();
    }
}

// May: carp streamers over green hills, irises at the water's edge.
void may(QPainter& p)
{
    fillSky(p, {{0, rgb(40, 130, 220)}, {1, rgb(170, 214, 250)}}, 140);
    cloud(p, QPointF(196, 40), 14, rgb(255, 255, 255, 235));
    cloud(p, QPointF(40, 110), 10, rgb(255, 255, 255, 220));
    fillPath(p, hills(128, {{8, 0.018, 0.5}, {4, 0.05, 2.0}}), rgb(70, 150, 70));
    fillPath(p, hills(146, {{5, 0.03, 1.2}}), rgb(96, 176, 80));
    QLinearGradient water(0, 160, 0, H);
    water.setColorAt(0, rgb(120, 180, 220));
    water.setColorAt(1, rgb(70, 140, 200));
    // The strip of water reaches from y 162 to the bottom edge and is painted over the near hill.
    // The irises further down root at y 170, inside it.
    p.fillRect(QRectF(0, 162, W, 18), water);

    // The pole with its wheel and streamer.
    p.setPen(QPen(rgb(230, 230, 230), 3));
    p.drawLine(QPointF(44, 10), QPointF(44, 164));
    p.setPen(QPen(rgb(200, 160, 40), 1.5));
    p.setBrush(rgb(250, 210, 60));
    p.drawEllipse(QPointF(44, 8), 4, 4);
    QPainterPath fukinagashi;
    fukinagashi.moveTo(46, 16);
    fukinagashi.cubicTo(90, 12, 130, 22, 170, 18);
    fukinagashi.lineTo(170, 26);
    fukinagashi.cubicTo(130, 30, 90, 22, 46, 26);
    fukinagashi.closeSubpath();
    QLinearGradient stripes(46, 0, 170, 0);
    const QColor bands[] = {rgb(40, 80, 200), rgb(250, 250, 250), rgb(220, 40, 40), rgb(40, 160, 80), rgb(250, 210, 40)};
    for (int i = 0; i < 10; ++i) {
        // Two stops of the same colour hold a band flat, and the next band begins 0.001 later,
        // which gives a hard edge instead of a blend. The second stop cannot sit exactly on the
        // next band's start, since a stop set at the same position replaces the earlier one. Ten
        // bands over 124 pixels are 12.4 wide each, the five colours twice.
        stripes.setColorAt(i / 10.0, bands[i % 5]);
        stripes.setColorAt((i + 1) / 10.0 - 0.001, bands[i % 5]);
    }
    fillPath(p, fukinagashi, stripes);

    // Three carp: black, red and blue, each smaller, swimming in the wind.
    struct Carp {
        // y is the carp's middle line and length the distance from the mouth to the tail; height
        // and bend are derived from them, so a carp is resized by one number.
        double y, length;
        QColor body, belly;
    } carp[] = {{44, 120, rgb(40, 40, 56), rgb(230, 190, 60)},
                {76, 100, rgb(222, 48, 48), rgb(255, 220, 210)},
                {104, 80, rgb(40, 100, 210), rgb(210, 230, 255)}};
    int k = 0;
    for (const Carp& c : carp) {
        const double x0 = 46;
        const double x1 = x0 + c.length;
        // Half the height at the mouth: 19.2, 16 and 12.8 for the lengths 120, 100 and 80.
        const double h = c.length * 0.16;
        QPainterPath body;
        body.moveTo(x0, c.y - h);
        // The sine of the index, in radians, bends the backs differently: the control point moves
        // by 0, about 2.5 and about 2.7 pixels for the three fish, so they do not look like scaled
        // copies.
        body.cubicTo(x0 + c.length * 0.4, c.y - h * 1.3 + 3 * std::sin(k), x0 + c.length * 0.75, c.y - h * 0.5,
                     x1 - 10, c.y - h * 0.5);
        // The body is narrowest at x1 - 10. The two tips of the tail reach out to x1 + 4, and the
        // point between them at x1 - 4 makes the fork.
        body.lineTo(x1 + 4, c.y - h * 1.2);
        body.lineTo(x1 - 4, c.y);
        body.lineTo(x1 + 4, c.y + h * 1.1);
        body.lineTo(x1 - 10, c.y + h * 0.5);
        body.cubicTo(x0 + c.length * 0.75, c.y + h * 0.5, x0 + c.length * 0.4, c.y + h * 1.2, x0, c.y + h);
        body.closeSubpath();
        p.setPen(QPen(blend(c.body, Qt::black, 0.3), 1));
        p.setBrush(c.body);
        p.drawPath(body);
        // Scales.
        p.setPen(QPen(blend(c.body, Qt::white, 0.35), 1));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock, so 90 to
        // 270 degrees draws the left half of a circle, bulging towards the mouth. The scales begin
        // 22 pixels behind the mouth to leave the eye free and stop 14 before the tail.
        for (double x = x0 + 22; x < x1 - 14; x += 9)
            for (double y = c.y - h * 0.6; y <= c.y + h * 0.6; y += h * 0.6)
                p.drawArc(QRectF(x - 4, y - 4, 8, 8), 90 * 16, 180 * 16);
        // Mouth ring, eye.
        p.setPen(QPen(c.belly, 2.5));
        p.drawLine(QPointF(x0 + 1, c.y - h + 1), QPointF(x0 + 1, c.y + h - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x0 + 10, c.y - h * 0.25), h * 0.42, h * 0.42);
        p.setBrush(rgb(20, 20, 20));
        p.drawEllipse(QPointF(x0 + 10, c.y - h * 0.25), h * 0.2, h * 0.2);
        ++k;
    }
    // Irises along the water.
    Scatter s(5);
    for (int i = 0; i < 9; ++i) {
        // The plants stand 15 pixels apart from x 110 to 230, and up to 4 pixels of jitter breaks
        // the even row without letting neighbours change places.
        const double x = 110 + i * 15 + s.between(-4, 4);
        const double top = s.between(138, 148);
        p.setPen(QPen(rgb(40, 120, 60), 1.6));
        p.drawLine(QPointF(x, 170), QPointF(x, top));
        p.drawLine(QPointF(x - 3, 170), QPointF(x - 7, top + 10));
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(90, 60, 170));
        p.drawEllipse(QPointF(x - 3, top), 3.2, 5);
        p.drawEllipse(QPointF(x + 3, top), 3.2, 5);
        p.setBrush(rgb(130, 100, 210));
        p.drawEllipse(QPointF(x, top - 3), 2.4, 4);
        p.setBrush(rgb(250, 220, 60));
        p.drawEllipse(QPointF(x, top + 1), 1, 1.6);
    }
}

// June: hydrangeas in the rain by a red umbrella.
void june(QPainter& p)
{
    fillSky(p, {{0, rgb(120, 140, 160)}, {1, rgb(190, 204, 212)}});
    // Leaves behind the flowers.
    Scatter s(6);
    for (int i = 0; i < 40; ++i) {
        const QPointF at(s.between(-10, W + 10), s.between(100, H));
        // The leaf lies along the x axis with its root at the origin, so the turn of up to 60
        // degrees either way swings it about the root. Without restore() the next leaf would start
        // from this one's position and angle.
        p.save();
        p.translate(at);
        p.rotate(s.between(-60, 60));
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.cubicTo(10, -6, 22, -4, 28, 0);
        leaf.cubicTo(22, 6, 10, 6, 0, 0);
        fillPath(p, leaf, blend(rgb(40, 110, 60), rgb(80, 150, 80), s.next()));
        p.setPen(QPen(rgb(30, 80, 40), 0.6));
        p.drawLine(QPointF(0, 0), QPointF(26, 0));
        p.restore();
    }
    // Flower heads: many small four-petalled florets in a dome.
    struct Head {
        // c and r are the centre and radius of the flower head, a is the colour towards its foot
        // and b the one towards its top. The heads are painted in the order listed, so a later one
        // overlaps an earlier one.
        QPointF c;
        double r;
        QColor a, b;
    } heads[] = {{{40, 118}, 30, rgb(90, 110, 220), rgb(170, 150, 240)},
                 {{104, 132}, 34, rgb(150, 90, 200), rgb(230, 170, 230)},
                 {{176, 124}, 30, rgb(70, 140, 220), rgb(150, 210, 250)},
                 {{228, 150}, 26, rgb(220, 110, 170), rgb(250, 190, 220)},
                 {{140, 170}, 24, rgb(110, 100, 210), rgb(190, 180, 250)}};
    for (const Head& h : heads) {
        for (int i = 0; i < 70; ++i) {
            const double a = s.between(0, 2 * M_PI);
            // The square root spreads the florets evenly over the disc; a plain random distance
            // would crowd them in the middle. Half of them lie further out than about 0.71 of the
            // radius.
            const double d = std::sqrt(s.next()) * h.r;
            const QPointF f = h.c + QPointF(std::cos(a) * d, std::sin(a) * d * 0.85);
            // light falls from top to bottom of the head. Because the dome is flattened by 0.85,
            // it runs from about 0.93 down to 0.08. Weighted with 0.8, plus up to 0.2 at random,
            // it picks the mix of a and b.
            const double light = 1 - (f.y() - (h.c.y() - h.r)) / (2 * h.r);
            drawBlossom(p, f, 5, blend(h.a, h.b, std::clamp(light * 0.8 + 0.2 * s.next(), 0.0, 1.0)),
                        rgb(250, 250, 250), 4, s.between(0, 90), 0.05);
        }
    }
    // The umbrella.
    const QPointF top(190, 40);
    QPainterPath canopy;
    canopy.moveTo(top);
    canopy.cubicTo(top + QPointF(-40, 4), top + QPointF(-48, 26), top + QPointF(-46, 30));
    // Four scallops of 23 pixels span the hem from -46 to 46. Their control points lie 6 pixels
    // above the hem, so the cloth arches up between the ribs. The ribs drawn below end at -23, 0
    // and 23, exactly where two scallops meet.
    for (int i = 0; i < 4; ++i) {
        const double x0 = -46 + i * 23;
        canopy.quadTo(top + QPointF(x0 + 11.5, 24), top + QPointF(x0 + 23, 30));
    }
    canopy.cubicTo(top + QPointF(48, 26), top + QPointF(40, 4), top);
    QLinearGradient red(top.x() - 40, 0, top.x() + 40, 0);
    red.setColorAt(0, rgb(160, 20, 30));
    red.setColorAt(0.5, rgb(230, 50, 50));
    red.setColorAt(1, rgb(170, 20, 30));
    p.setPen(QPen(rgb(120, 10, 20), 1));
    p.setBrush(red);
    p.drawPath(canopy);
    p.setPen(QPen(rgb(120, 10, 20), 0.8));
    for (int i = 1; i < 4; ++i) p.drawLine(top, top + QPointF(-46 + i * 23, 30));
    p.setPen(QPen(rgb(90, 60, 40), 2));
    p.drawLine(top + QPointF(0, 0), top + QPointF(0, 66));
    // The hook is the lower half of an ellipse whose right end lies at (0, 66) from the top, where
    // the shaft stops.
    p.drawArc(QRectF(top.x() - 6, top.y() + 62, 6, 8), 180 * 16, 180 * 16);
    // A snail on a leaf.
    const QPointF sn(70, 160);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(210, 190, 150));
    p.drawEllipse(QRectF(sn.x() - 12, sn.y() - 2, 24, 6));
    p.setBrush(rgb(170, 110, 60));
    p.drawEllipse(sn + QPointF(2, -6), 8, 8);
    p.setPen(QPen(rgb(230, 190, 130), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(sn + QPointF(2, -6), 4, 4);
    p.setPen(QPen(rgb(210, 190, 150), 1));
    p.drawLine(sn + QPointF(-10, 0), sn + QPointF(-14, -8));
    p.drawLine(sn + QPointF(-8, 0), sn + QPointF(-9, -9));
    // Rain.
    for (int i = 0; i < 90; ++i) {
        // Streaks lean to the left as they fall, so they may start up to 20 pixels beyond the
        // right edge and 10 above the top. They are painted last and therefore pass in front of
        // the flowers and the umbrella.
        const QPointF at(s.between(0, W + 20), s.between(-10, H));
        p.setPen(QPen(rgb(235, 245, 255, 150), 1));
        p.drawLine(at, at + QPointF(-4, 12));
    }
}

// July: the Tanabata night: the Milky Way and a bamboo branch hung with wishes.
void july(QPainter& p)
{
    fillSky(p, {{0, rgb(8, 14, 50)}, {0.6, rgb(24, 40, 100)}, {1, rgb(50, 70, 130)}});
    Scatter s(7);
    // The Milky Way: a soft band of light across the sky and many small stars in it.
    p.save();
    // From here to restore() the origin is near the middle of the sky and the x axis runs along
    // the river of stars. The band reaches 200 pixels to either side, more than the 156 to the
    // farthest corner, so its ends do not show.
    p.translate(120, 80);
    p.rotate(-30);
    QLinearGradient band(0, -40, 0, 40);
    band.setColorAt(0, rgb(120, 140, 220, 0));
    band.setColorAt(0.5, rgb(190, 200, 255, 110));
    band.setColorAt(1, rgb(120, 140, 220, 0));
    p.fillRect(QRectF(-200, -40, 400, 80), band);
    for (int i = 0; i < 260; ++i) {
        // The sum of three random numbers, less its mean of 1.5, gathers around 0. Times 30 it
        // stays within 45 pixels of the middle line, with a typical distance of about 15, so the
        // stars thin out towards the edges as the light does.
        const double y = (s.next() + s.next() + s.next() - 1.5) * 30;
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(255, 255, 255, int(s.between(90, 230))));
        const double r = s.between(0.3, 0.9);
        p.drawEllipse(QPointF(s.between(-180, 180), y), r, r);
    }
    p.restore();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const double r = s.between(0.4, 1.3);
        p.setBrush(rgb(255, 250, 220, int(s.between(120, 255))));
        p.drawEllipse(QPointF(s.between(0, W), s.between(0, 120)), r, r);
    }
    // Vega and Altair on either side of the river.
    for (const QPointF star : {QPointF(62, 38), QPointF(176, 118)}) {
        // The glow has faded to alpha 0 at radius 9, the radius of the ellipse it fills, so the
        // star has no visible rim.
        QRadialGradient g(star, 9);
        g.setColorAt(0, rgb(255, 255, 255, 255));
        g.setColorAt(0.3, rgb(220, 230, 255, 160));
        g.setColorAt(1, rgb(200, 210, 255, 0));
        p.setBrush(g);
        p.drawEllipse(star, 9, 9);
    }
    // Roofs of the town, dark.
    QPainterPath town;
    town.moveTo(0, H);
    // Each row is the left edge, the height of the ridge and the width of a house, with the eaves
    // 6 pixels below the ridge. A house starts where the last one ends, from 0 + 30 = 30 up to 196
    // + 44 = 240; a changed width has to be balanced in the next rows to keep the walls joined.
    const double roofs[][3] = {{0, 152, 30}, {30, 146, 36}, {66, 156, 26}, {92, 142, 40}, {132, 150, 34},
                               {166, 158, 30}, {196, 148, 44}};
    for (const auto& r : roofs) {
        town.lineTo(r[0], r[1] + 6);
        town.lineTo(r[0] + r[2] * 0.5, r[1]);
        town.lineTo(r[0] + r[2], r[1] + 6);
    }
    town.lineTo(W, 154);
    town.lineTo(W, H);
    town.closeSubpath();
    fillPath(p, town, rgb(14, 18, 40));
    for (int i = 0; i < 9; ++i) {  // lit windows
        p.setBrush(rgb(255, 214, 120));
        p.drawRect(QRectF(s.between(6, 230), s.between(160, 172), 3, 3));
    }
    // Bamboo from the right with tanzaku.
    p.setPen(QPen(rgb(60, 120, 60), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(226, H), QPointF(206, 0));
    p.setPen(QPen(rgb(40, 90, 40), 1));
    // The stalk leans, with its middle at x 206 + 20 * y / H. The rings use the same term, so they
    // follow the lean from 2 pixels left of the middle to 3 right of it.
    for (double y = 20; y < H; y += 34) p.drawLine(QPointF(204 + 20 * y / H, y), QPointF(209 + 20 * y / H, y));
    const QPointF twigs[][2] = {{{211, 40}, {170, 60}}, {{214, 70}, {160, 100}}, {{218, 104}, {180, 130}},
                                {{209, 22}, {238, 40}}, {{216, 90}, {244, 110}}};
    for (const auto& t : twigs) {
        p.setPen(QPen(rgb(60, 120, 60), 1.5));
        p.drawLine(t[0], t[1]);
        for (int i = 0; i < 4; ++i) {  // leaves
            // The leaves sit at 0.3, 0.52, 0.74 and 0.96 of the way along the twig. Turns between
            // 20 and 160 degrees are clockwise from the right, so the tips hang downwards.
            const QPointF at = t[0] + (t[1] - t[0]) * (0.3 + i * 0.22);
            p.save();
            p.translate(at);
            p.rotate(s.between(20, 160));
            QPainterPath leaf;
            leaf.moveTo(0, 0);
            leaf.cubicTo(4, -3, 12, -2, 16, 0);
            leaf.cubicTo(12, 2, 4, 3, 0, 0);
            fillPath(p, leaf, rgb(70, 150, 70));
            p.restore();
        }
    }
    const QColor papers[] = {rgb(240, 80, 90), rgb(250, 210, 60), rgb(90, 170, 240), rgb(250, 150, 200), rgb(120, 210, 120),
                             rgb(200, 140, 240)};
    const QPointF hangs[] = {{180, 56}, {172, 92}, {190, 124}, {230, 36}, {236, 106}, {196, 66}};
    // papers and hangs are read with the same index, so both need an entry for each of the six
    // strips.
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(rgb(200, 200, 200), 0.6));
        p.drawLine(hangs[i], hangs[i] + QPointF(0, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(papers[i]);
        p.save();
        // The origin moves to the end of the 4-pixel thread, the middle of the paper's top edge,
        // so the strip swings from where it hangs.
        p.translate(hangs[i] + QPointF(0, 4));
        p.rotate(s.between(-8, 8));
        p.drawRect(QRectF(-3, 0, 6, 20));
        p.restore();
    }
}

// August: sunflowers before a summer sea, a great cloud over it.
void august(QPainter& p)
{
    fillSky(p, {{0, rgb(20, 110, 220)}, {1, rgb(130, 200, 250)}}, 100);
    cloud(p, QPointF(150, 60), 22, rgb(255, 255, 255));
    cloud(p, QPointF(130, 40), 16, rgb(250, 252, 255));
    cloud(p, QPointF(170, 34), 14, rgb(255, 255, 255));
    cloud(p, QPointF(44, 80), 8, rgb(255, 255, 255, 230));
    QLinearGradient sea(0, 96, 0, 140);
    sea.setColorAt(0, rgb(20, 80, 170));
    sea.setColorAt(1, rgb(60, 160, 210));
    // Sea and sky overlap: the sky is painted down to y 100 and the sea starts at 96, which makes
    // 96 the horizon. The sand, with its edge between 137 and 143, then covers the sea's lower
    // border at 146.
    p.fillRect(QRectF(0, 96, W, 50), sea);
    p.setPen(QPen(rgb(255, 255, 255, 160), 1));
    Scatter s(8);
    for (int i = 0; i < 30; ++i) {
        const QPointF at(s.between(0, W), s.between(100, 140));
        p.drawLine(at, at + QPointF(s.between(3, 9), 0));
    }
    // A white sail far out.
    QPainterPath sail;
    sail.moveTo(60, 86);
    sail.lineTo(60, 100);
    sail.lineTo(70, 100);
    sail.closeSubpath();
    fillPath(p, sail, rgb(255, 255, 255));
    p.fillRect(QRectF(54, 100, 20, 3), rgb(200, 80, 60));
    fillPath(p, hills(140, {{3, 0.05, 0.2}}), rgb(236, 214, 160));

    // Sunflowers: three large, some behind.
    auto sunflower = [&p, &s](QPointF c, double r) {
        // The stem comes first so that the flower head hides its upper end, and it is made H long
        // to run out of the picture wherever the flower stands. s is captured by reference, so the
        // flowers share one sequence and their order affects the seeds.
        p.setPen(QPen(rgb(60, 120, 40), r * 0.16));
        p.drawLine(c, c + QPointF(0, H));
        p.setPen(Qt::NoPen);
        for (int ring = 0; ring < 2; ++ring) {
            for (int i = 0; i < 18; ++i) {
                // The 18 petals of a ring are 20 degrees apart. The second, lighter ring is turned
                // by 10 degrees and fills the gaps of the first.
                const double a = qDegreesToRadians(i * 20.0 + ring * 10);
                p.save();
                p.translate(c);
                p.rotate(qRadiansToDegrees(a));
                QPainterPath petal;
                petal.moveTo(0, -r * 0.45);
                petal.cubicTo(r * 0.22, -r * 0.7, r * 0.12, -r * 0.95, 0, -r);
                petal.cubicTo(-r * 0.12, -r * 0.95, -r * 0.22, -r * 0.7, 0, -r * 0.45);
                fillPath(p, petal, ring ? rgb(255, 210, 20) : rgb(240, 170, 10));
                p.restore();
            }
        }
        QRadialGradient seed(c, r * 0.5);
        seed.setColorAt(0, rgb(90, 60, 20));
        seed.setColorAt(1, rgb(60, 36, 16));
        p.setBrush(seed);
        p.drawEllipse(c, r * 0.5, r * 0.5);
        p.setBrush(rgb(120, 80, 30));
        for (int i = 0; i < 30; ++i) {
            const double a = s.between(0, 2 * M_PI);
            const double d = std::sqrt(s.next()) * r * 0.42;
            p.drawEllipse(c + QPointF(std::cos(a) * d, std::sin(a) * d), 0.9, 0.9);
        }
    };
    // Painted from back to front: the small flowers at the sides first, then the larger ones,
    // whose stems and petals may cover them.
    sunflower(QPointF(20, 150), 16);
    sunflower(QPointF(226, 146), 18);
    sunflower(QPointF(64, 132), 22);
    sunflower(QPointF(186, 128), 24);
    sunflower(QPointF(122, 148), 26);
    // Leaves.
    for (const QPointF l : {QPointF(90, 166), QPointF(150, 172), QPointF(40, 174), QPointF(208, 172)}) {
        p.save();
        p.translate(l);
        p.rotate(s.between(-30, 30));
        QPainterPath leaf;
        leaf.moveTo(-16, 0);
        leaf.cubicTo(-6, -12, 10, -10, 16, 0);
        leaf.cubicTo(10, 10, -6, 10, -16, 0);
        fillPath(p, leaf, rgb(70, 140, 50));
        p.restore();
    }
}

// September: the harvest moon over pampas grass, moon-viewing dumplings on their stand.
void september(QPainter& p)
{
    fillSky(p, {{0, rgb(12, 20, 60)}, {0.7, rgb(40, 56, 110)}, {1, rgb(70, 80, 130)}});
    const QPointF moon(160, 62);
    QRadialGradient halo(moon, 70);
    halo.setColorAt(0, rgb(255, 240, 200, 120));
    halo.setColorAt(1, rgb(255, 240, 200, 0));
    p.fillRect(QRectF(0, 0, W, H), halo);
    // The gradient's centre lies up and left of the moon's, so the brightest spot is off the
    // middle and the disc looks round.
    QRadialGradient face(moon + QPointF(-8, -8), 40);
    face.setColorAt(0, rgb(255, 252, 226));
    face.setColorAt(1, rgb(250, 226, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawEllipse(moon, 32, 32);
    p.setBrush(rgb(230, 206, 140, 120));
    p.drawEllipse(moon + QPointF(-10, -6), 8, 6);
    p.drawEllipse(moon + QPointF(8, 8), 10, 7);
    p.drawEllipse(moon + QPointF(12, -12), 5, 4);
    Scatter s(9);
    for (int i = 0; i < 30; ++i) {
        p.setBrush(rgb(255, 255, 240, int(s.between(100, 220))));
        const double r = s.between(0.4, 1.0);
        p.drawEllipse(QPointF(s.between(0, W), s.between(0, 100)), r, r);
    }
    fillPath(p, hills(150, {{6, 0.02, 2.0}, {3, 0.06, 0.3}}), rgb(20, 30, 40));
    // The stand with dumplings.
    const QPointF st(66, 150);
    p.setBrush(rgb(170, 130, 80));
    p.drawRect(QRectF(st.x() - 24, st.y() - 4, 48, 6));
    p.drawRect(QRectF(st.x() - 14, st.y() + 2, 28, 14));
    p.setBrush(rgb(140, 100, 60));
    p.drawRect(QRectF(st.x() - 10, st.y() + 5, 20, 8));
    const double d = 7;
    for (int row = 0; row < 3; ++row) {
        const int n = 3 - row;
        for (int i = 0; i < n; ++i) {
            // The rows hold 3, 2 and 1 dumplings, centred on the stand: offsets -14, 0, 14, then
            // -7, 7, then 0. The lowest row touches the board at st.y() - 4. A row is 1.6 * 7 =
            // 11.2 above the last, less than the diameter of 14, so the balls nest in the gaps
            // below.
            const QPointF c(st.x() + (i - (n - 1) / 2.0) * d * 2, st.y() - 4 - d - row * d * 1.6);
            QRadialGradient g(c + QPointF(-2, -2), d);
            g.setColorAt(0, rgb(255, 255, 255));
            g.setColorAt(1, rgb(226, 222, 206));
            p.setBrush(g);
            p.drawEllipse(c, d, d);
        }
    }
    // Pampas grass: arching blades and silvery plumes.
    for (int i = 0; i < 14; ++i) {
        const double x = s.between(100, 250);
        const double lean = s.between(-30, 20);
        QPainterPath blade;
        blade.moveTo(x, H);
        blade.quadTo(x + lean * 0.3, 110, x + lean, s.between(70, 100));
        p.setPen(QPen(rgb(50, 60, 50), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(blade);
        // The height of the tip was a random number used only inside quadTo(); the end of the path
        // gives it back without storing it or drawing a new one.
        const QPointF tip = blade.currentPosition();
        for (int k = 0; k < 14; ++k) {
            // The sign of lean mirrors the plume, so it hangs over to the side the blade bends to.
            // The strokes start up to 22 pixels below the tip.
            const QPointF at = tip + QPointF(s.between(-2, 10) * (lean < 0 ? -1 : 1), s.between(0, 22));
            p.setPen(QPen(rgb(220, 210, 190, 200), 1.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at, at + QPointF(s.between(2, 6) * (lean < 0 ? -1 : 1), s.between(-2, 4)));
        }
    }
    // A rabbit looking up at the moon.
    const QPointF rb(26, 158);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(240, 240, 244));
    p.drawEllipse(rb, 10, 8);
    p.drawEllipse(rb + QPointF(8, -8), 6, 5.5);
    p.save();
    p.translate(rb + QPointF(8, -13));
    p.rotate(20);
    p.drawEllipse(QPointF(0, -7), 2.2, 7);
    // Turns add up within the same save(): 20 degrees for the first ear, then 20 - 30 = -10 for
    // the second.
    p.rotate(-30);
    p.drawEllipse(QPointF(-2, -7), 2.2, 7);
    p.restore();
    p.setBrush(rgb(220, 60, 80));
    p.drawEllipse(rb + QPointF(11, -9), 1.1, 1.1);
}

// October: maples ablaze at a mountain stream, a red bridge, leaves drifting down.
void october(QPainter& p)
{
    fillSky(p, {{0, rgb(90, 160, 230)}, {1, rgb(200, 226, 246)}}, 90);
    fillPath(p, hills(64, {{10, 0.02, 1.0}, {6, 0.05, 0.3}}), rgb(170, 110, 80));
    fillPath(p, hills(80, {{8, 0.025, 2.5}}), rgb(200, 90, 50));
    QLinearGradient stream(0, 120, 0, H);
    stream.setColorAt(0, rgb(110, 170, 200));
    stream.setColorAt(1, rgb(60, 120, 170));
    QPainterPath water;
    water.moveTo(80, 110);
    water.cubicTo(120, 130, 60, 150, 90, H);
    water.lineTo(170, H);
    water.cubicTo(130, 150, 170, 130, 130, 110);
    water.closeSubpath();
    // The bank is painted before the stream, which starts at y 110 and would otherwise be buried
    // under it. The bridge follows after both.
    fillPath(p, hills(104, {{4, 0.04, 0.0}}), rgb(150, 120, 70));
    fillPath(p, water, stream);
    // The bridge.
    QPainterPath arch;
    arch.moveTo(70, 122);
    arch.quadTo(110, 102, 150, 122);
    p.setPen(QPen(rgb(200, 40, 30), 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arch);
    p.setPen(QPen(rgb(200, 40, 30), 2));
    // The handrail is the arch itself moved up by 9 pixels. Equal fractions along the two curves
    // therefore lie exactly above each other, and the nine posts come out upright although the
    // arch is curved.
    QPainterPath rail = arch.translated(0, -9);
    p.drawPath(rail);
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        p.drawLine(arch.pointAtPercent(t), rail.pointAtPercent(t));
    }
    // Maple crowns: clusters of red, orange and gold.
    Scatter s(10);
    const QRectF crowns[] = {{-30, 40, 100, 90}, {150, 30, 110, 100}, {60, 60, 60, 40}};
    for (const QRectF& r : crowns) {
        for (int i = 0; i < 140; ++i) {
            const double x = s.between(r.left(), r.right());
            const double y = s.between(r.top(), r.bottom());
            const double dx = (x - r.center().x()) / (r.width() / 2);
            const double dy = (y - r.center().y()) / (r.height() / 2);
            if (dx * dx + dy * dy > 1) continue;
            // One number chooses both the range and the place in it: below 0.5 it runs from red to
            // orange, above from orange to gold, and each half is stretched to 0 to 1. 0.25 gives
            // (220, 55, 30), 0.75 gives (245, 155, 35).
            const double t = s.next();
            const QColor c = t < 0.5 ? blend(rgb(200, 30, 30), rgb(240, 80, 30), t * 2)
                                     : blend(rgb(240, 120, 30), rgb(250, 190, 40), (t - 0.5) * 2);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(QPointF(x, y), s.between(4, 8), s.between(3, 7));
        }
    }
    // Falling maple leaves: five points each.
    auto leaf = [&p](QPointF c, double r, double turn, const QColor& col) {
        QPainterPath path;
        for (int i = 0; i < 10; ++i) {
            const double a = qDegreesToRadians(turn + i * 36.0);
            // Ten corners at steps of 36 degrees alternate between r and 0.45 r, which makes a
            // star of five points. It repeats after 72 degrees, so the callers need no larger
            // turn.
            const double rr = i % 2 ? r * 0.45 : r;
            const QPointF v = c + QPointF(std::sin(a) * rr, -std::cos(a) * rr);
            if (i == 0) path.moveTo(v);
            else path.lineTo(v);
        }
        path.closeSubpath();
        fillPath(p, path, col);
    };
    for (int i = 0; i < 16; ++i)
        leaf(QPointF(s.between(0, W), s.between(100, H)), s.between(4, 7), s.between(0, 72),
             s.next() < 0.6 ? rgb(220, 40, 30) : rgb(250, 160, 30));
}

// November: an avenue of ginkgo trees in gold, the path covered in their leaves.
void november(QPainter& p)
{
    fillSky(p, {{0, rgb(60, 140, 220)}, {1, rgb(190, 220, 246)}}, 120);
    QPainterPath road;
    road.moveTo(100, 96);
    road.lineTo(140, 96);
    road.lineTo(250, H);
    road.lineTo(-10, H);
    road.closeSubpath();
    // No waves, so the ground has a flat horizon at y 96, level with the far end of the road.
    fillPath(p, hills(96, {}), rgb(214, 180, 70));
    QLinearGradient path(0, 96, 0, H);
    path.setColorAt(0, rgb(200, 190, 170));
    path.setColorAt(1, rgb(236, 200, 90));
    fillPath(p, road, path);
    Scatter s(11);
    // Trees along both sides, smaller towards the vanishing point.
    for (int side = 0; side < 2; ++side) {
        // Counts from the far trees to the near ones, so nearer crowns overlap those behind. The
        // farthest pair stands at x 94 and 146, 30 pixels high on y 100; the nearest at x 10 and
        // 230, 120 high on y 170.
        for (int i = 4; i >= 0; --i) {
            const double t = i / 4.0;  // 0 near, 1 far
            const double x = side == 0 ? 10 + t * 84 : 230 - t * 84;
            const double base = 170 - t * 70;
            const double h = 120 - t * 90;
            const double w = 50 - t * 36;
            p.setPen(QPen(rgb(90, 70, 50), 4 - t * 3));
            p.drawLine(QPointF(x, base), QPointF(x, base - h * 0.5));
            QPainterPath crown;
            crown.moveTo(x, base - h);
            crown.cubicTo(x + w * 0.7, base - h * 0.8, x + w * 0.6, base - h * 0.35, x, base - h * 0.32);
            crown.cubicTo(x - w * 0.6, base - h * 0.35, x - w * 0.7, base - h * 0.8, x, base - h);
            QLinearGradient gold(x - w / 2, 0, x + w / 2, 0);
            gold.setColorAt(0, rgb(250, 210, 40));
            gold.setColorAt(1, rgb(220, 160, 20));
            fillPath(p, crown, gold);
            // The number of dots shrinks with distance, from 30 on the nearest tree to 10 on the
            // farthest, as do their size and spread. The pen is still off from fillPath().
            for (int k = 0; k < int(30 - t * 20); ++k) {
                p.setBrush(blend(rgb(255, 230, 90), rgb(230, 170, 20), s.next()));
                const double a = s.between(0, 2 * M_PI);
                const double d = std::sqrt(s.next());
                p.drawEllipse(QPointF(x + std::cos(a) * d * w * 0.45, base - h * 0.64 + std::sin(a) * d * h * 0.3),
                              2.5 - t * 1.5, 2 - t * 1.2);
            }
        }
    }
    // Fan-shaped leaves on the ground and in the air.
    auto fan = [&p](QPointF c, double r, double turn, const QColor& col) {
        p.save();
        p.translate(c);
        p.rotate(turn);
        QPainterPath path;
        path.moveTo(0, 0);
        // The arc runs from 40 to 140 degrees, centred on straight up, and arcTo() joins it to the
        // origin with a line, which gives the wedge. The short stroke below the origin is the
        // stalk, so the leaf turns about the point where both meet.
        path.arcTo(QRectF(-r, -r, 2 * r, 2 * r), 40, 100);
        path.closeSubpath();
        fillPath(p, path, col);
        p.setPen(QPen(blend(col, Qt::black, 0.3), 0.6));
        p.drawLine(QPointF(0, 0), QPointF(0, r * 0.4));
        p.restore();
    };
    for (int i = 0; i < 60; ++i)
        fan(QPointF(s.between(0, W), s.between(120, H)), s.between(2.5, 5), s.between(0, 360),
            blend(rgb(250, 200, 30), rgb(230, 150, 10), s.next()));
    for (int i = 0; i < 10; ++i)
        fan(QPointF(s.between(20, 220), s.between(30, 110)), 3.5, s.between(0, 360), rgb(255, 214, 40));
}

// December: a snowy evening: a snowman by a house with warm windows, snow falling.
void december(QPainter& p)
{
    fillSky(p, {{0, rgb(20, 30, 70)}, {0.7, rgb(60, 70, 130)}, {1, rgb(110, 110, 160)}}, 130);
    fillPath(p, hills(128, {{5, 0.02, 1.0}}), rgb(220, 226, 246));
    fillPath(p, hills(146, {{4, 0.03, 2.4}}), rgb(244, 246, 255));
    // Fir trees.
    auto fir = [&p](QPointF base, double h) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            QPainterPath tier;
            // The tiers go from bottom to top, each smaller and painted over the one below. For h
            // 60 their feet lie 15, 30 and 45 above the base with half widths 25.2, 19.2 and 13.2.
            // A tier is 0.38 h high while the feet are 0.25 h apart, so they overlap.
            const double y = base.y() - h * (0.25 + 0.25 * i);
            const double w = h * (0.42 - 0.1 * i);
            tier.moveTo(base.x(), y - h * 0.38);
            tier.lineTo(base.x() + w, y);
            tier.lineTo(base.x() - w, y);
            tier.closeSubpath();
            fillPath(p, tier, rgb(30, 80, 70));
            QPainterPath snow;
            snow.moveTo(base.x(), y - h * 0.38);
            // At this height the tier is about 0.42 w wide to either side, so a snow cap of 0.4 w
            // stays just inside its edges. Widening one means checking the other.
            snow.lineTo(base.x() + w * 0.4, y - h * 0.22);
            snow.quadTo(base.x(), y - h * 0.18, base.x() - w * 0.4, y - h * 0.22);
            snow.closeSubpath();
            fillPath(p, snow, rgb(240, 244, 255));
        }
        p.fillRect(QRectF(base.x() - 2, base.y() - h * 0.25, 4, h * 0.25), rgb(80, 60, 50));
    };
    fir(QPointF(20, 140), 60);
    fir(QPointF(214, 136), 50);
    fir(QPointF(236, 146), 40);
    // The house.
    const QRectF wall(110, 96, 70, 46);
    p.fillRect(wall, rgb(150, 100, 80));
    QPainterPath roof;
    roof.moveTo(102, 100);
    roof.lineTo(145, 68);
    roof.lineTo(188, 100);
    roof.closeSubpath();
    fillPath(p, roof, rgb(250, 250, 255));
    p.setPen(QPen(rgb(200, 206, 230), 1));
    p.drawLine(QPointF(102, 100), QPointF(188, 100));
    for (const QRectF w : {QRectF(120, 106, 16, 14), QRectF(154, 106, 16, 14)}) {
        QRadialGradient light(w.center(), 16);
        light.setColorAt(0, rgb(255, 236, 160));
        light.setColorAt(1, rgb(250, 180, 80));
        p.setPen(QPen(rgb(90, 60, 50), 1.5));
        p.setBrush(light);
        p.drawRect(w);
        p.drawLine(QPointF(w.center().x(), w.top()), QPointF(w.center().x(), w.bottom()));
    }
    p.fillRect(QRectF(138, 124, 14, 18), rgb(100, 64, 50));
    // The chimney is painted over the roof. The slope falls from about y 82 to y 88 beneath it and
    // its foot is at 88, so no sky shows between them.
    p.fillRect(QRectF(164, 72, 8, 16), rgb(120, 80, 70));
    // Smoke from the chimney.
    for (int i = 0; i < 5; ++i) {
        p.setPen(Qt::NoPen);
        // The puffs grow, rise by 8 pixels and drift right, while their alpha falls from 120 to
        // 40.
        p.setBrush(rgb(200, 200, 220, 120 - i * 20));
        p.drawEllipse(QPointF(168 + i * 3, 66 - i * 8), 4 + i, 3 + i);
    }
    // The snowman with a red scarf.
    const QPointF sm(68, 150);
    // The snowman is placed by offsets from sm, the middle of its body. The head follows the body
    // and the scarf follows both, so it covers the line where the two balls meet.
    p.setPen(QPen(rgb(190, 196, 220), 1));
    p.setBrush(rgb(252, 252, 255));
    p.drawEllipse(sm, 18, 16);
    p.drawEllipse(sm + QPointF(0, -24), 12, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(220, 40, 50));
    p.drawRoundedRect(QRectF(sm.x() - 12, sm.y() - 15, 24, 5), 2, 2);
    p.drawRect(QRectF(sm.x() + 4, sm.y() - 14, 5, 12));
    p.setBrush(rgb(40, 40, 50));
    p.drawEllipse(sm + QPointF(-4, -27), 1.5, 1.5);
    p.drawEllipse(sm + QPointF(4, -27), 1.5, 1.5);
    for (int i = 0; i < 3; ++i) p.drawEllipse(sm + QPointF(0, -4 + i * 7), 1.6, 1.6);
    p.setBrush(rgb(250, 140, 40));
    QPainterPath nose;
    nose.moveTo(sm + QPointF(0, -24));
    nose.lineTo(sm + QPointF(9, -22));
    nose.lineTo(sm + QPointF(0, -21.5));
    fillPath(p, nose, rgb(250, 140, 40));
    p.setBrush(rgb(60, 80, 160));  // a bucket for a hat
    QPainterPath hat;
    hat.moveTo(sm + QPointF(-8, -33));
    hat.lineTo(sm + QPointF(8, -33));
    hat.lineTo(sm + QPointF(6, -43));
    hat.lineTo(sm + QPointF(-6, -43));
    hat.closeSubpath();
    fillPath(p, hat, rgb(60, 80, 160));
    p.setPen(QPen(rgb(100, 70, 50), 1.6));
    p.drawLine(sm + QPointF(-16, -4), sm + QPointF(-30, -14));
    p.drawLine(sm + QPointF(16, -4), sm + QPointF(30, -16));
    // Snow.
    Scatter s(12);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const double r = s.between(0.6, 2.0);
        // Size and opacity vary together from flake to flake, which gives the snowfall some depth.
        // It comes last so that it also falls in front of the house.
        p.setBrush(rgb(255, 255, 255, int(s.between(160, 255))));
        p.drawEllipse(QPointF(s.between(0, W), s.between(0, H)), r, r);
    }
}

QImage monthPicture(const std::function<void(QPainter&)>& draw)
{
    // Runs one scene on a fresh opaque canvas and finishes it. The white fill gives any spot a
    // scene leaves bare a defined colour. The painter lives in its own block so that painting has
    // ended before the pixels are read and changed below.
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The frame is drawn with the same painter afterwards, so a scene has to undo its shifts
        // and turns; the scenes do that by pairing save() with restore().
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
        // The mask drops the top byte, which carries no colour in this format. Lime becomes (0,
        // 254, 0), a difference nobody sees. This has to stay the last step: blending in a scene
        // or in the translucent frame could produce the colour again.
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
    // The page is laid out on a 32-unit grid and k scales it: 1 for the tray icon, 2 for the
    // 64-pixel picture, where the page measures 56 x 52.
    const double k = size / 32.0;
    const QRectF page(2 * k, 4 * k, 28 * k, 26 * k);
    p.setPen(QPen(rgb(90, 90, 100), k));
    p.setBrush(rgb(255, 255, 255));
    p.drawRoundedRect(page, 3 * k, 3 * k);
    QPainterPath rounded;
    // The inset of half a pen width keeps the red inside the page's outline. Intersecting with a
    // plain rectangle then gives the band rounded corners at the top and a straight lower edge.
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
    // The callback gets the part below the red band, for size 32 the area from y 12 to 30. It
    // draws in real pixels, not in grid units, and starts with the pen switched off.
    decorate(p, QRectF(page.left(), page.top() + 8 * k, page.width(), page.height() - 8 * k));
    return img;
}

QImage trayIcon()
{
    return calendarPage(32, [](QPainter& p, const QRectF& body) {
        // The days as dots, Sunday red, Saturday blue, one day ringed.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) {
                // The columns lie at x 6, 11, 16, 21 and 26 and the rows at y 16, 21.5 and 27 of
                // the 32-pixel icon.
                const QPointF at(body.left() + 4 + c * 5, body.top() + 4 + r * 5.5);
                p.setBrush(c == 0 ? rgb(220, 50, 50) : c == 4 ? rgb(50, 80, 220) : rgb(70, 70, 80));
                p.drawRect(QRectF(at.x() - 1.5, at.y() - 1.5, 3, 3));
            }
        p.setPen(QPen(rgb(230, 60, 60), 1.4));
        p.setBrush(Qt::NoBrush);
        // The centre is that of the dot in column 2, row 1: 4 + 2 * 5 = 14 and 4 + 5.5 = 9.5. The
        // ring comes after the dots because its pen would outline them.
        p.drawEllipse(QPointF(body.left() + 14, body.top() + 9.5), 3.6, 3.6);
    });
}

QImage aboutPicture()
{
    // The page area is 56 x 36 here. The blossom reaches 15 pixels from a centre moved down by 1,
    // so it stays within the 18 pixels available above and below.
    return calendarPage(64, [](QPainter& p, const QRectF& body) {
        // A cherry blossom on the page.
        drawBlossom(p, body.center() + QPointF(0, 1), 15, rgb(250, 170, 196), rgb(230, 80, 120), 5, 0, 0.14);
    });
}

// --- Sounds ----------------------------------------------------------------------------------------

// A planned hour: three rising bell notes, gently.
kd::assets::Wave noticeChime()
{
    // The pitches form a C major chord. normalize() comes after the last note so that it sees the
    // finished mix.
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
    // The pips start at 0, 1 and 2 and the long tone at 3, so the beat stays even. 880 is twice
    // 440, which is the octave.
    for (int i = 0; i < 3; ++i) w.tone(i * 1.0, 440, 0.12, 0.6, 1.0, {0.15, 0.05});
    w.tone(3.0, 880, 1.6, 0.6, 1.2, {0.12, 0.04});
    w.normalize(0.7);
    return w;
}

}  // namespace

KD_ASSET_SET(calendar)
{
    // The position in the array decides the file number: entry 0 is saved with 1 and entry 11 with
    // 12, without a leading zero. The scenes therefore have to stay in calendar order.
    const std::function<void(QPainter&)> months[12] = {january, february, march,     april,   may,      june,
                                                       july,    august,   september, october, november, december};
    for (int m = 0; m < 12; ++m)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(kd::calapp::kMonthPicturePrefix)).arg(m + 1),
                    monthPicture(months[m]));
    out.picture(QLatin1String(kd::calapp::kTrayIconFile), trayIcon());
    out.picture(QLatin1String(kd::calapp::kAboutPictureFile), aboutPicture());
    // The sound names are written out here, while the picture names come from the constants in
    // kd::calapp.
    out.sound(QStringLiteral("sound.wav"), noticeChime());
    out.sound(QStringLiteral("ring.wav"), timeSignal());
}
