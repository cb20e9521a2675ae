// The autumn months' pictures: September, October and November.

#include "Scenery.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kd::assets::calendar {

// September: the harvest moon over pampas grass, moon-viewing dumplings on their stand.
void september(QPainter& p)
{
    fillSky(p, {{0, rgb(12, 20, 60)}, {0.7, rgb(40, 56, 110)}, {1, rgb(70, 80, 130)}});
    const QPointF moon(160, 62);
    QRadialGradient halo(moon, 70);
    halo.setColorAt(0, rgb(255, 240, 200, 120));
    halo.setColorAt(1, rgb(255, 240, 200, 0));
    // The gradient keeps its last colour beyond its radius of 70, and that stop has alpha 0, so
    // filling the whole picture tints only the glow around the moon.
    p.fillRect(QRectF(0, 0, W, H), halo);
    // The light centre sits up and to the left of the disc's own, so the face shades towards its
    // lower right rim. That rim is about 43 from the gradient's centre, past its radius of 40, and
    // takes the plain end colour.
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
    // The stars rely on the pen having been switched off for the moon, and come before the mist so
    // that it veils those behind the date.
    for (int i = 0; i < 30; ++i) {
        p.setBrush(rgb(255, 255, 240, int(s.between(100, 220))));
        const double r = s.between(0.4, 1.0);
        p.drawEllipse(QPointF(s.between(0, W), s.between(0, 100)), r, r);
    }
    // Moonlit mist drifting over the top of the sky.
    dateMist(p, rgb(242, 238, 216));
    fillPath(p, hills(150, {{6, 0.02, 2.0}, {3, 0.06, 0.3}}), rgb(20, 30, 40));
    // The stand with dumplings.
    const QPointF st(66, 150);
    p.setBrush(rgb(170, 130, 80));
    p.drawRect(QRectF(st.x() - 24, st.y() - 4, 48, 6));
    p.drawRect(QRectF(st.x() - 14, st.y() + 2, 28, 14));
    p.setBrush(rgb(140, 100, 60));
    p.drawRect(QRectF(st.x() - 10, st.y() + 5, 20, 8));
    const double d = 7;
    // The rows hold 3, 2 and 1 dumplings, centred by offsets of -14, 0, 14, then -7, 7, then 0.
    // The lowest centres lie at y 139, so with radius 7 they rest on the board's top at 146. Rows
    // rise by 11.2, less than a diameter, so each settles into the gaps below.
    for (int row = 0; row < 3; ++row) {
        const int n = 3 - row;
        for (int i = 0; i < n; ++i) {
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
        // The control point takes only 0.3 of the lean, so the blade leaves the ground steeply and
        // bends over mostly near its tip.
        blade.quadTo(x + lean * 0.3, 110, x + lean, s.between(70, 100));
        p.setPen(QPen(rgb(50, 60, 50), 1.2));
        // Qt fills even an open path, so a brush left from the dumplings would turn the first
        // blade into a solid sliver.
        p.setBrush(Qt::NoBrush);
        p.drawPath(blade);
        const QPointF tip = blade.currentPosition();
        for (int k = 0; k < 14; ++k) {
            // The sign mirrors the plume to the side the blade leans to: its hairs start from 2
            // behind the tip to 10 ahead of it, and up to 22 below.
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
    // Rotations add up, so this ear stands at 20 - 30 = -10 degrees. Both ears have their lower
    // end at the height of the translated origin and tilt about that point; the restore below
    // returns to picture coordinates for the eye.
    p.rotate(-30);
    p.drawEllipse(QPointF(-2, -7), 2.2, 7);
    p.restore();
    p.setBrush(rgb(220, 60, 80));
    p.drawEllipse(rb + QPointF(11, -9), 1.1, 1.1);
}

// October: maples ablaze at a mountain stream, a red bridge, leaves drifting down.
void october(QPainter& p)
{
    // The sky stops at 90. The far hills' edge lies no lower than 64 + 10 + 6 = 80, so they cover
    // everything beneath; raising either ripple or the base needs a deeper sky.
    fillSky(p, {{0, rgb(90, 160, 230)}, {1, rgb(200, 226, 246)}}, 90);
    fillPath(p, hills(64, {{10, 0.02, 1.0}, {6, 0.05, 0.3}}), rgb(170, 110, 80));
    fillPath(p, hills(80, {{8, 0.025, 2.5}}), rgb(200, 90, 50));
    const QLinearGradient stream = downward(120, H, rgb(110, 170, 200), rgb(60, 120, 170));
    QPainterPath water;
    water.moveTo(80, 110);
    water.cubicTo(120, 130, 60, 150, 90, H);
    water.lineTo(170, H);
    water.cubicTo(130, 150, 170, 130, 130, 110);
    water.closeSubpath();
    // The ground goes down before the water, whose flat upper end at y 110 must lie inside it: the
    // ground's edge stays between 100 and 108.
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
    QPainterPath rail = arch.translated(0, -9);
    p.drawPath(rail);
    for (int i = 0; i <= 8; ++i) {
        // The rail is a shifted copy of the arch, so equal fractions of both paths lie exactly
        // above each other and the nine posts stand upright, 9 pixels tall.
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
            // Points are drawn from the whole box and those outside its inscribed ellipse are
            // dropped, which rounds the crown. In the first box, centred on (20, 85), the point
            // (60, 121) gives 0.64 + 0.64 = 1.28 and is skipped, so fewer than 140 dabs remain.
            if (dx * dx + dy * dy > 1) continue;
            const double t = s.next();
            // Each half of t is stretched to a full blend of its own: 0.25 becomes 0.5, midway
            // between the two reds, while values from 0.5 up run from orange to gold.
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
        // Ten corners 36 degrees apart alternate between the full radius and 0.45 of it, making
        // the points and the notches. The negated cosine puts angle 0 at the top, as y grows
        // downwards.
        for (int i = 0; i < 10; ++i) {
            const double a = qDegreesToRadians(turn + i * 36.0);
            const double rr = i % 2 ? r * 0.45 : r;
            const QPointF v = c + QPointF(std::sin(a) * rr, -std::cos(a) * rr);
            if (i == 0) path.moveTo(v);
            else path.lineTo(v);
        }
        path.closeSubpath();
        fillPath(p, path, col);
    };
    // The star looks the same after 72 degrees, so turns from 0 to 72 cover all its positions.
    for (int i = 0; i < 16; ++i)
        leaf(QPointF(s.between(0, W), s.between(100, H)), s.between(4, 7), s.between(0, 72),
             s.next() < 0.6 ? rgb(220, 40, 30) : rgb(250, 160, 30));
}

// November: an avenue of ginkgo trees in gold, the path covered in their leaves.
void november(QPainter& p)
{
    fillSky(p, {{0, rgb(60, 140, 220)}, {1, rgb(190, 220, 246)}}, 120);
    const QPainterPath road = polygon({{100, 96}, {140, 96}, {250, H}, {-10, H}});
    // With no ripples the edge is a level horizon at 96, where the road also begins; it hides the
    // lower part of the sky, which was filled down to 120.
    fillPath(p, hills(96, {}), rgb(214, 180, 70));
    const QLinearGradient path = downward(96, H, rgb(200, 190, 170), rgb(236, 200, 90));
    fillPath(p, road, path);
    Scatter s(11);
    // Trees along both sides, smaller towards the vanishing point.
    for (int side = 0; side < 2; ++side) {
        // Counting down paints the far trees first, so that nearer ones overlap them. On the left,
        // the far tree stands at x 94, base 100, height 30; the near one at x 10, base 170, height
        // 120. The right side mirrors this about x 120.
        for (int i = 4; i >= 0; --i) {
            const double t = i / 4.0;  // 0 near, 1 far
            const double x = side == 0 ? 10 + t * 84 : 230 - t * 84;
            const double base = 170 - t * 70;
            const double h = 120 - t * 90;
            const double w = 50 - t * 36;
            p.setPen(QPen(rgb(90, 70, 50), 4 - t * 3));
            // The trunk runs up to half the height while the crown starts at 0.32 of it, so the
            // crown, painted next, hides the trunk's end.
            p.drawLine(QPointF(x, base), QPointF(x, base - h * 0.5));
            QPainterPath crown;
            crown.moveTo(x, base - h);
            crown.cubicTo(x + w * 0.7, base - h * 0.8, x + w * 0.6, base - h * 0.35, x, base - h * 0.32);
            crown.cubicTo(x - w * 0.6, base - h * 0.35, x - w * 0.7, base - h * 0.8, x, base - h);
            QLinearGradient gold(x - w / 2, 0, x + w / 2, 0);
            gold.setColorAt(0, rgb(250, 210, 40));
            gold.setColorAt(1, rgb(220, 160, 20));
            fillPath(p, crown, gold);
            // Far trees get fewer and smaller dabs, 10 against 30 on the nearest. They have no
            // outline because fillPath has just switched the pen off.
            for (int k = 0; k < int(30 - t * 20); ++k) {
                p.setBrush(blend(rgb(255, 230, 90), rgb(230, 170, 20), s.next()));
                const double a = s.between(0, 2 * M_PI);
                // The square root spreads the dabs evenly over the ellipse; a plain random radius
                // would crowd them at its centre.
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
        // Qt measures these angles anticlockwise from three o'clock, so the arc from 40 to 140
        // degrees is centred straight up. The leaf's point is at the origin and the stalk runs
        // down from it, which lets the rotation turn both together about c.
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

}  // namespace kd::assets::calendar
