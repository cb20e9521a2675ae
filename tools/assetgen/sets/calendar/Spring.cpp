// The spring months' pictures: March, April and May.

#include "Scenery.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kd::assets::calendar {

// March: a field of rape blossom under a soft sky, a peach branch over it, butterflies.
void march(QPainter& p)
{
    fillSky(p, {{0, rgb(150, 200, 236)}, {0.7, rgb(220, 236, 246)}, {1, rgb(236, 244, 240)}}, 110);
    cloud(p, QPointF(60, 30), 12, rgb(255, 255, 255, 220));
    cloud(p, QPointF(190, 48), 9, rgb(255, 255, 255, 200));
    fillPath(p, hills(96, {{6, 0.02, 0.0}, {3, 0.06, 1.3}}), rgb(150, 190, 120));
    fillPath(p, hills(110, {{4, 0.03, 2.0}}), rgb(112, 166, 80));
    const QLinearGradient field = downward(110, H, rgb(236, 220, 60), rgb(250, 232, 70));
    fillPath(p, hills(116, {{3, 0.04, 0.4}}), field);
    Scatter s(3);
    for (int i = 0; i < 260; ++i) {
        // Random heights from 116 down to the bottom edge give depth 0 to 1, and everything about
        // a plant grows with it: stem width 0.6 to 1.6, stem length 3 to 11, flower radii 1.2 by
        // 1.0 up to 3.8 by 3.0. The far edge therefore looks small and the foreground large.
        const double y = s.between(116, H);
        const double depth = (y - 116) / (H - 116);
        const QPointF at(s.between(0, W), y);
        p.setPen(QPen(rgb(80, 140, 50), 0.6 + depth));
        p.drawLine(at, at + QPointF(0, 3 + depth * 8));
        // The stem's pen is still set here and would outline the flower, so it is dropped again
        // for each plant.
        p.setPen(Qt::NoPen);
        p.setBrush(blend(rgb(255, 214, 0), rgb(255, 240, 90), s.next()));
        p.drawEllipse(at, 1.2 + depth * 2.6, 1.0 + depth * 2.0);
    }
    // Peach branch from the top right.
    branch(p, {{250, 4}, {214, 18}, {182, 30}, {150, 52}, {132, 60}}, 6, rgb(96, 58, 48));
    // Starts at (214, 18), a point of the main branch, so that the twig forks from it.
    branch(p, {{214, 18}, {208, 46}, {196, 62}}, 3, rgb(96, 58, 48));
    // Placed by hand to sit on the wood: (196, 62) is the twig's tip, and (152, 48) lies beside
    // the branch point (150, 52).
    const QPointF peach[] = {{136, 58}, {152, 48}, {170, 38}, {188, 28}, {206, 46}, {196, 62}, {226, 12}, {160, 62}};
    // Five petals repeat after 360 / 5 = 72 degrees, so a turn of 0 to 72 covers the distinct
    // positions. The numbers come from the same s as the field, and another draw in that loop
    // would change these flowers.
    for (const QPointF& f : peach) drawBlossom(p, f, s.between(7, 9), rgb(250, 160, 190), rgb(240, 80, 110), 5, s.between(0, 72), 0.1);
    // Butterflies.
    for (const QPointF b : {QPointF(70, 84), QPointF(104, 70)}) {
        // Needed for the second butterfly, since the first leaves the body's pen set.
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(255, 250, 236));
        p.drawEllipse(b + QPointF(-4, -3), 4, 3.2);
        p.drawEllipse(b + QPointF(4, -3), 4, 3.2);
        p.drawEllipse(b + QPointF(-3, 2), 2.6, 2.2);
        p.drawEllipse(b + QPointF(3, 2), 2.6, 2.2);
        p.setPen(QPen(rgb(80, 70, 60), 1.0));
        // Drawn last to cover the join of the wings. The lower pair leaves a gap of 2 * (3 - 2.6)
        // = 0.8 in the middle, just under the pen's width of 1.
        p.drawLine(b + QPointF(0, -4), b + QPointF(0, 4));
    }
}

// April: a great cherry tree in full bloom, petals on the wind.
void april(QPainter& p)
{
    fillSky(p, {{0, rgb(120, 180, 236)}, {1, rgb(214, 234, 250)}}, 140);
    fillPath(p, hills(132, {{5, 0.02, 1.0}}), rgb(150, 196, 110));
    QPainterPath path;
    // A pale strip that narrows with distance: 40 wide at the bottom edge (90 to 130) and 18 high
    // where it ends at x = 250.
    path.moveTo(90, H);
    path.cubicTo(120, 150, 160, 140, 250, 138);
    path.lineTo(250, 156);
    path.cubicTo(170, 158, 140, 168, 130, H);
    path.closeSubpath();
    fillPath(p, path, rgb(226, 206, 170));

    // Trunk and limbs.
    const QColor bark = rgb(84, 58, 52);
    branch(p, {{70, H}, {74, 140}, {66, 110}, {60, 86}}, 14, bark);
    // The limbs start close to the trunk's own line, so their ends disappear in its width of 14.
    branch(p, {{72, 128}, {100, 100}, {134, 84}, {170, 76}}, 8, bark);
    branch(p, {{68, 112}, {40, 90}, {16, 78}}, 7, bark);
    branch(p, {{62, 92}, {70, 60}, {96, 40}}, 6, bark);
    // The canopy: many soft pink clusters, lighter on top.
    Scatter s(4);
    // Three overlapping boxes, as left, top, width and height. The clusters fill the ellipse
    // inside each box, not its corners.
    const QRectF crown[] = {{-20, 10, 140, 90}, {50, 20, 150, 80}, {110, 40, 110, 60}};
    for (int layer = 0; layer < 3; ++layer) {
        for (int i = 0; i < 90; ++i) {
            const QRectF& r = crown[i % 3];
            const double x = s.between(r.left(), r.right());
            const double y = s.between(r.top(), r.bottom());
            const double dx = (x - r.center().x()) / (r.width() / 2);
            const double dy = (y - r.center().y()) / (r.height() / 2);
            // The offsets are scaled so that the ellipse's rim is at 1. In the first box, centre
            // (50, 55), the point (110, 90) gives 0.73 + 0.60 and is dropped. About a fifth of the
            // 90 tries per layer go this way, so 90 is an upper limit.
            if (dx * dx + dy * dy > 1) continue;
            // The weight runs 0 to 0.4 in the first layer, 0.3 to 0.7 in the second and 0.6 to 1
            // in the last, which is painted on top. More layers or a larger step would take it
            // past 1.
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
        // The petal is drawn round the origin, so it turns about its own centre. Without save and
        // restore the moves would add up from petal to petal. Half a turn is enough, as an ellipse
        // then looks the same again.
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
    const QLinearGradient water = downward(160, H, rgb(120, 180, 220), rgb(70, 140, 200));
    p.fillRect(QRectF(0, 162, W, 18), water);

    // The pole with its wheel and streamer.
    p.setPen(QPen(rgb(230, 230, 230), 3));
    // The pole's right edge is at 45.5, and the streamer and carp start at x = 46, right beside
    // it.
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
        // Two stops of one colour make a flat band, here 12.4 wide, and the five colours go round
        // twice. Band 3 runs from 0.3 to 0.399 and band 4 starts at 0.4. The 0.001 matters: a stop
        // set at the same place replaces the earlier one, and the bands would melt into each
        // other.
        stripes.setColorAt(i / 10.0, bands[i % 5]);
        stripes.setColorAt((i + 1) / 10.0 - 0.001, bands[i % 5]);
    }
    fillPath(p, fukinagashi, stripes);

    // Three carp: black, red and blue, each smaller, swimming in the wind.
    struct Carp {
        double y, length;
        QColor body, belly;
    } carp[] = {{44, 120, rgb(40, 40, 56), rgb(230, 190, 60)},
                {76, 100, rgb(222, 48, 48), rgb(255, 220, 210)},
                {104, 80, rgb(40, 100, 210), rgb(210, 230, 255)}};
    int k = 0;
    for (const Carp& c : carp) {
        const double x0 = 46;
        const double x1 = x0 + c.length;
        const double h = c.length * 0.16;
        QPainterPath body;
        body.moveTo(x0, c.y - h);
        // k is used as an angle in radians and lowers the back's bend by 0, 2.5 and 2.7, so that
        // the three fish are not exact copies.
        body.cubicTo(x0 + c.length * 0.4, c.y - h * 1.3 + 3 * std::sin(k), x0 + c.length * 0.75, c.y - h * 0.5,
                     x1 - 10, c.y - h * 0.5);
        // The tail: two tips 4 beyond x1, a notch 4 before it, and a narrow root of half height
        // 0.5 h at x1 - 10.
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
        // Columns of scales start at 22, where their arcs just clear the eye (on the largest fish
        // it ends at about 18), and stop before the tail's root. Angles count in sixteenths of a
        // degree, anticlockwise from three o'clock, so 90 and 180 draw the left half of the
        // circle.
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
        // Steps of 15 with a shift of up to 4 either way keep neighbouring stems at least 7 apart.
        const double x = 110 + i * 15 + s.between(-4, 4);
        const double top = s.between(138, 148);
        p.setPen(QPen(rgb(40, 120, 60), 1.6));
        // The feet stand at 170, inside the water strip that starts at 162. The flower is painted
        // after the stem and hides its upper end.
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

}  // namespace kd::assets::calendar
