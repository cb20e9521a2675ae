// The summer months' pictures: June, July and August.

#include "Scenery.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kd::assets::calendar {

// June: hydrangeas in the rain by a red umbrella.
void june(QPainter& p)
{
    fillSky(p, {{0, rgb(120, 140, 160)}, {1, rgb(190, 204, 212)}});
    // Leaves behind the flowers.
    Scatter s(6);
    // The leaves may start up to 10 outside the left and right edges, so some are cut off there
    // and the row does not end visibly.
    for (int i = 0; i < 40; ++i) {
        const QPointF at(s.between(-10, W + 10), s.between(100, H));
        // Each leaf is drawn from the origin along the x axis and turns about its base. The saved
        // state keeps one leaf's place and angle from carrying over to the next.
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
        // c and r are the dome's centre and radius, and a and b the colours blended from its foot
        // to its top. The heads are painted in list order, so a later one covers an earlier one
        // where they meet.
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
            // The square root spreads the florets evenly over the disc: half of them fall within
            // 0.71 r, which is half the area. A plain random distance would crowd them in the
            // middle.
            const double d = std::sqrt(s.next()) * h.r;
            const QPointF f = h.c + QPointF(std::cos(a) * d, std::sin(a) * d * 0.85);
            // 1 at the height of the radius above the centre, 0 at the radius below. With the dome
            // flattened to 0.85 it runs from 0.925 to 0.075, so the weight for b is 0.74 to 0.94
            // at the top and 0.06 to 0.26 at the foot.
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
    // Four scallops of 23 make up the hem from -46 to 46. The control point at 24 lifts the middle
    // of each one to 27, 3 above its ends.
    for (int i = 0; i < 4; ++i) {
        const double x0 = -46 + i * 23;
        canopy.quadTo(top + QPointF(x0 + 11.5, 24), top + QPointF(x0 + 23, 30));
    }
    canopy.cubicTo(top + QPointF(48, 26), top + QPointF(40, 4), top);
    // Dark at both sides and bright in the middle makes the canopy look round. Beyond 40 from the
    // centre the end colours simply go on.
    QLinearGradient red(top.x() - 40, 0, top.x() + 40, 0);
    red.setColorAt(0, rgb(160, 20, 30));
    red.setColorAt(0.5, rgb(230, 50, 50));
    red.setColorAt(1, rgb(170, 20, 30));
    p.setPen(QPen(rgb(120, 10, 20), 1));
    p.setBrush(red);
    p.drawPath(canopy);
    p.setPen(QPen(rgb(120, 10, 20), 0.8));
    // Ribs from the tip to the three inner joints of the scallops, at -23, 0 and 23. These offsets
    // must follow the hem's.
    for (int i = 1; i < 4; ++i) p.drawLine(top, top + QPointF(-46 + i * 23, 30));
    p.setPen(QPen(rgb(90, 60, 40), 2));
    p.drawLine(top + QPointF(0, 0), top + QPointF(0, 66));
    // The hook is the lower half of a small oval. Its right end lies at 66 below the tip, exactly
    // where the shaft stops.
    p.drawArc(QRectF(top.x() - 6, top.y() + 62, 6, 8), 180 * 16, 180 * 16);
    // A snail on a leaf.
    const QPointF sn(70, 160);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(210, 190, 150));
    p.drawEllipse(QRectF(sn.x() - 12, sn.y() - 2, 24, 6));
    p.setBrush(rgb(170, 110, 60));
    // The shell sits on the flat foot, and the ring inside it stands for the spiral. The feelers
    // are on the left, so the snail looks that way.
    p.drawEllipse(sn + QPointF(2, -6), 8, 8);
    p.setPen(QPen(rgb(230, 190, 130), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(sn + QPointF(2, -6), 4, 4);
    p.setPen(QPen(rgb(210, 190, 150), 1));
    p.drawLine(sn + QPointF(-10, 0), sn + QPointF(-14, -8));
    p.drawLine(sn + QPointF(-8, 0), sn + QPointF(-9, -9));
    // Rain.
    for (int i = 0; i < 90; ++i) {
        // A streak runs 4 to the left and 12 down. Starting some of them right of the picture and
        // above it lets rain cross those edges too: one from y = -10 still reaches y = 2.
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
    // With the origin moved to the band's middle and the axes turned by -30 degrees, the gradient,
    // the strip and the stars can be written as if the band lay flat. It rises to the right.
    p.translate(120, 80);
    p.rotate(-30);
    QLinearGradient band(0, -40, 0, 40);
    // Both edges are fully transparent, so the strip has no visible border.
    band.setColorAt(0, rgb(120, 140, 220, 0));
    band.setColorAt(0.5, rgb(190, 200, 255, 110));
    band.setColorAt(1, rgb(120, 140, 220, 0));
    p.fillRect(QRectF(-200, -40, 400, 80), band);
    for (int i = 0; i < 260; ++i) {
        // The sum of three random numbers less 1.5 lies between -1.5 and 1.5 and is mostly near 0.
        // Times 30 this gathers the stars along the middle line, with a few as far out as 45.
        const double y = (s.next() + s.next() + s.next() - 1.5) * 30;
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(255, 255, 255, int(s.between(90, 230))));
        const double r = s.between(0.3, 0.9);
        p.drawEllipse(QPointF(s.between(-180, 180), y), r, r);
    }
    p.restore();
    // The restore above has also brought back the pen from before the band, so it is switched off
    // again.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const double r = s.between(0.4, 1.3);
        p.setBrush(rgb(255, 250, 220, int(s.between(120, 255))));
        p.drawEllipse(QPointF(s.between(0, W), s.between(0, 120)), r, r);
    }
    // Vega and Altair on either side of the river.
    for (const QPointF star : {QPointF(62, 38), QPointF(176, 118)}) {
        // The gradient and the circle share the radius 9, and the last stop is transparent, so the
        // glow fades out before its rim.
        QRadialGradient g(star, 9);
        g.setColorAt(0, rgb(255, 255, 255, 255));
        g.setColorAt(0.3, rgb(220, 230, 255, 160));
        g.setColorAt(1, rgb(200, 210, 255, 0));
        p.setBrush(g);
        p.drawEllipse(star, 9, 9);
    }
    // A bank of night mist high over the town, the stars veiled behind it.
    dateMist(p, rgb(226, 230, 248));
    // Roofs of the town, dark.
    QPainterPath town;
    town.moveTo(0, H);
    // Left edge, ridge height and width of each house. Left plus width is the next house's left (0
    // + 30, 30 + 36, 66 + 26 and so on), which keeps the skyline free of gaps.
    const double roofs[][3] = {{0, 152, 30}, {30, 146, 36}, {66, 156, 26}, {92, 142, 40}, {132, 150, 34},
                               {166, 158, 30}, {196, 148, 44}};
    for (const auto& r : roofs) {
        town.lineTo(r[0], r[1] + 6);
        // The ridge is half way across, and the eaves are 6 lower: {30, 146, 36} gives (30, 152),
        // (48, 146) and (66, 152).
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
    // The joints of the stalk, one every 34. The term 20 * y / H follows its slant from 206 to
    // 226, so the marks stay on it if H changes.
    for (double y = 20; y < H; y += 34) p.drawLine(QPointF(204 + 20 * y / H, y), QPointF(209 + 20 * y / H, y));
    // First the end at the stalk, then the tip: three twigs to the left, two to the right.
    const QPointF twigs[][2] = {{{211, 40}, {170, 60}}, {{214, 70}, {160, 100}}, {{218, 104}, {180, 130}},
                                {{209, 22}, {238, 40}}, {{216, 90}, {244, 110}}};
    for (const auto& t : twigs) {
        p.setPen(QPen(rgb(60, 120, 60), 1.5));
        p.drawLine(t[0], t[1]);
        for (int i = 0; i < 4; ++i) {  // leaves
            // Leaves at 0.3, 0.52, 0.74 and 0.96 of the twig. A fifth step would lie past its tip.
            const QPointF at = t[0] + (t[1] - t[0]) * (0.3 + i * 0.22);
            p.save();
            p.translate(at);
            // A leaf lies along the x axis and 90 degrees turns it straight down, so 20 to 160
            // makes them all droop.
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
    // The first five points lie on the five twigs in turn: at x = 180 the first twig is at about
    // 55, and its paper hangs from 56. Papers and points go together by index, and the loop below
    // counts six of both.
    const QPointF hangs[] = {{180, 56}, {172, 92}, {190, 124}, {230, 36}, {236, 106}, {196, 66}};
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(rgb(200, 200, 200), 0.6));
        p.drawLine(hangs[i], hangs[i] + QPointF(0, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(papers[i]);
        p.save();
        // The origin is the end of the thread, so the paper swings from its top edge and not about
        // its middle.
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
    // The colours end at 140 while the strip goes on to 146. The last 6 keep the lower colour.
    const QLinearGradient sea = downward(96, 140, rgb(20, 80, 170), rgb(60, 160, 210));
    p.fillRect(QRectF(0, 96, W, 50), sea);
    p.setPen(QPen(rgb(255, 255, 255, 160), 1));
    Scatter s(8);
    for (int i = 0; i < 30; ++i) {
        const QPointF at(s.between(0, W), s.between(100, 140));
        p.drawLine(at, at + QPointF(s.between(3, 9), 0));
    }
    // A white sail far out.
    const QPainterPath sail = polygon({{60, 86}, {60, 100}, {70, 100}});
    fillPath(p, sail, rgb(255, 255, 255));
    p.fillRect(QRectF(54, 100, 20, 3), rgb(200, 80, 60));
    fillPath(p, hills(140, {{3, 0.05, 0.2}}), rgb(236, 214, 160));

    // Sunflowers: three large, some behind.
    auto sunflower = [&p, &s](QPointF c, double r) {
        p.setPen(QPen(rgb(60, 120, 40), r * 0.16));
        // The stem drops by the picture's whole height, so it leaves the picture wherever the
        // flower stands. It comes first so that the head hides its upper end.
        p.drawLine(c, c + QPointF(0, H));
        p.setPen(Qt::NoPen);
        // The rings have petals every 20 degrees, and the second is turned by 10, half a step. Its
        // brighter petals lie over the gaps of the darker ring: 10, 30, 50 against 0, 20, 40.
        for (int ring = 0; ring < 2; ++ring) {
            for (int i = 0; i < 18; ++i) {
                const double a = qDegreesToRadians(i * 20.0 + ring * 10);
                p.save();
                p.translate(c);
                p.rotate(qRadiansToDegrees(a));
                QPainterPath petal;
                // The petals start at 0.45 r, just inside the seed disc of 0.5 r that is painted
                // over them, so no gap shows.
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
            // Seeds stay within 0.42 r to keep their dots on the disc. For the smallest flower, r
            // = 16, the outermost reaches 6.7 + 0.9 = 7.6 of 8.
            const double d = std::sqrt(s.next()) * r * 0.42;
            p.drawEllipse(c + QPointF(std::cos(a) * d, std::sin(a) * d), 0.9, 0.9);
        }
    };
    // Each call takes sixty numbers from s for its seeds, so adding or dropping a flower also
    // changes the angles of the leaves below.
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
        // The leaf reaches 16 to either side of the origin and so tilts about its middle.
        leaf.moveTo(-16, 0);
        leaf.cubicTo(-6, -12, 10, -10, 16, 0);
        leaf.cubicTo(10, 10, -6, 10, -16, 0);
        fillPath(p, leaf, rgb(70, 140, 50));
        p.restore();
    }
}

}  // namespace kd::assets::calendar
