// The winter months' pictures: January, February and December.

#include "Scenery.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kd::assets::calendar {

// January: the first sunrise of the year over a snowy Fuji, a pine branch in front.
void january(QPainter& p)
{
    fillSky(p, {{0, rgb(38, 52, 110)}, {0.45, rgb(122, 100, 160)}, {0.75, rgb(246, 168, 120)}, {1, rgb(255, 214, 150)}}, 150);
    QRadialGradient glow(QPointF(168, 112), 70);
    glow.setColorAt(0, rgb(255, 236, 180, 220));
    // The last stop is transparent, and the gradient keeps it beyond its radius of 70. Filling the
    // whole picture therefore changes nothing outside the glow.
    glow.setColorAt(1, rgb(255, 200, 140, 0));
    p.fillRect(QRectF(0, 0, W, H), glow);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(232, 52, 40));
    // Painted before the mountain, whose right slope passes near y = 113 at x = 168 and hides the
    // lower part of the disc.
    p.drawEllipse(QPointF(168, 108), 17, 17);

    QPainterPath fuji;
    // The outline starts 10 left of the picture, runs over the flat summit from 104 to 126 and
    // ends below the picture's fields. It is left open, as filling closes it with a straight line.
    fuji.moveTo(-10, 168);
    fuji.cubicTo(40, 150, 84, 92, 104, 62);
    fuji.lineTo(126, 62);
    fuji.cubicTo(146, 92, 196, 150, 250, 166);
    fuji.lineTo(250, 190);
    fuji.lineTo(-10, 190);
    const QLinearGradient rock = downward(60, 170, rgb(70, 80, 140), rgb(40, 46, 92));
    fillPath(p, fuji, rock);
    QPainterPath snow;
    // The summit edge repeats the mountain's own, (104, 62) to (126, 62). If one moves, the other
    // must too, or rock shows above the snow.
    snow.moveTo(104, 62);
    snow.lineTo(126, 62);
    snow.cubicTo(134, 74, 140, 84, 148, 96);
    // the snow line's ragged edge, right to left
    for (const QPointF edge : {QPointF(140, 92), QPointF(134, 100), QPointF(126, 90), QPointF(118, 101),
                               QPointF(110, 90), QPointF(100, 99), QPointF(93, 92), QPointF(84, 96)})
        snow.lineTo(edge);
    // Back up the left side to the starting point, which closes the cap.
    snow.cubicTo(92, 84, 98, 74, 104, 62);
    QLinearGradient white(90, 60, 140, 100);
    white.setColorAt(0, rgb(255, 255, 255));
    white.setColorAt(1, rgb(214, 212, 236));
    fillPath(p, snow, white);

    // Snowy fields in front.
    fillPath(p, hills(160, {{4, 0.03, 0.5}}), rgb(236, 236, 248));
    fillPath(p, hills(172, {{3, 0.05, 2.0}}), rgb(250, 250, 255));

    // The golden mist of the new year, and before it a pine branch from the left edge, below the
    // date's place.
    dateMist(p, rgb(252, 236, 186));
    // Starts at x = -4, so the cut end of the branch is outside the picture.
    branch(p, {{-4, 46}, {24, 56}, {48, 54}, {70, 64}}, 5, rgb(92, 60, 40));
    // Forks from (24, 56), the second point of the branch above.
    branch(p, {{24, 56}, {36, 38}, {54, 30}}, 3, rgb(92, 60, 40));
    Scatter s(1);
    // The tufts sit close to the two branches, for example (52, 32) by the upper tip (54, 30).
    const QPointF tufts[] = {{14, 50}, {34, 42}, {52, 32}, {48, 56}, {68, 64}, {28, 58}};
    for (const QPointF& t : tufts) {
        for (int i = 0; i < 22; ++i) {
            const double a = qDegreesToRadians(s.between(0, 360));
            const double len = s.between(7, 12);
            p.setPen(QPen(blend(rgb(24, 96, 56), rgb(60, 140, 80), s.next()), 1.2, Qt::SolidLine, Qt::RoundCap));
            // Needles go out in all directions, but their height is cut to 0.7. A tuft of the
            // longest needles is 24 wide and about 17 high.
            p.drawLine(t, t + QPointF(std::cos(a) * len, std::sin(a) * len * 0.7));
        }
    }
    // Two cranes far away.
    p.setPen(QPen(rgb(40, 36, 60), 1.2));
    for (const QPointF c : {QPointF(60, 84), QPointF(74, 78)}) {
        // Two strokes from one point make a shallow V. Their slopes differ a little, so the wings
        // are not quite even.
        p.drawLine(c, c + QPointF(-6, -3));
        p.drawLine(c, c + QPointF(6, -4));
    }
}

// February: a plum branch in bloom against a pale snowy sky, a bush warbler on it.
void february(QPainter& p)
{
    fillSky(p, {{0, rgb(196, 214, 236)}, {1, rgb(240, 236, 242)}});
    fillPath(p, hills(150, {{6, 0.025, 1.0}, {3, 0.07, 0.2}}), rgb(252, 252, 255));
    // The farther hills are painted after the nearer ones, so the nearer shape is cut out of them
    // first. The numbers in the second hills call must stay the same as in the line above, or the
    // two ranges overlap or leave a strip of sky between them.
    fillPath(p, hills(138, {{8, 0.02, 3.0}}).subtracted(hills(150, {{6, 0.025, 1.0}, {3, 0.07, 0.2}})),
             rgb(214, 222, 238));

    const QColor bark = rgb(70, 44, 40);
    // The main bough, from the right edge to the upper left. Its points (160, 110), (122, 84) and
    // (200, 122) are where the three thinner branches below begin. Moving one of them means moving
    // its branch as well.
    branch(p, {{250, 150}, {200, 122}, {160, 110}, {122, 84}, {90, 72}, {50, 48}}, 9, bark);
    branch(p, {{160, 110}, {150, 70}, {162, 36}}, 5, bark);
    branch(p, {{122, 84}, {96, 100}, {70, 118}, {40, 122}}, 4, bark);
    branch(p, {{200, 122}, {214, 86}, {206, 58}}, 4, bark);
    const QPointF flowers[] = {{52, 48}, {72, 62}, {92, 70}, {108, 86}, {150, 66}, {162, 38}, {156, 88},
                               {96, 100}, {66, 118}, {42, 120}, {210, 84}, {206, 58}, {184, 116}, {128, 80}};
    Scatter s(2);
    for (const QPointF& f : flowers) {
        // One number per flower decides its colour, about three in ten white. It is drawn in a
        // statement of its own, ahead of those for place and size.
        const bool white = s.next() < 0.3;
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
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(128, 140, 60));
    // The body is 24 wide and 16 high. The head overlaps it, and without a pen the two merge into
    // one shape. The bird faces left, with the tail on the other side.
    p.drawEllipse(b, 12, 8);
    p.drawEllipse(b + QPointF(-11, -6), 6.5, 6);
    const QPainterPath tail = polygon({b + QPointF(9, 2), b + QPointF(24, 8), b + QPointF(22, 12)});
    fillPath(p, tail, rgb(108, 118, 50));
    p.setBrush(rgb(200, 196, 140));
    // The pale belly comes after the body and the tail, as it lies on top of them.
    p.drawEllipse(b + QPointF(-2, 4), 8, 4);
    p.setBrush(rgb(30, 30, 30));
    p.drawEllipse(b + QPointF(-13, -7), 1.4, 1.4);
    QPainterPath beak;
    beak.moveTo(b + QPointF(-17, -6));
    beak.lineTo(b + QPointF(-22, -5));
    beak.lineTo(b + QPointF(-17, -4));
    // The beak has just three points and no closing line. The fill closes it.
    fillPath(p, beak, rgb(90, 70, 40));

    for (int i = 0; i < 40; ++i) {  // falling snow
        const double r = s.between(0.8, 2.0);
        // The flakes come last and so fall in front of the bird and the branches as well.
        p.setBrush(rgb(255, 255, 255, 220));
        p.drawEllipse(QPointF(s.between(0, W), s.between(0, H)), r, r);
    }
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
        // Three tiers from the bottom up, each narrower than the one before. For h = 60 and a base
        // at 140 their lower edges are at 125, 110 and 95, and w, half the width, is 25.2, 19.2
        // and 13.2. A tier is 0.38 h high but the step is 0.25 h, so each one covers the tip below
        // it.
        for (int i = 0; i < 3; ++i) {
            QPainterPath tier;
            const double y = base.y() - h * (0.25 + 0.25 * i);
            const double w = h * (0.42 - 0.1 * i);
            tier.moveTo(base.x(), y - h * 0.38);
            tier.lineTo(base.x() + w, y);
            tier.lineTo(base.x() - w, y);
            tier.closeSubpath();
            fillPath(p, tier, rgb(30, 80, 70));
            QPainterPath snow;
            snow.moveTo(base.x(), y - h * 0.38);
            // At 0.22 h above its lower edge the tier is 0.42 w wide to each side, so snow of 0.4
            // w stays just inside the green.
            snow.lineTo(base.x() + w * 0.4, y - h * 0.22);
            snow.quadTo(base.x(), y - h * 0.18, base.x() - w * 0.4, y - h * 0.22);
            snow.closeSubpath();
            fillPath(p, snow, rgb(240, 244, 255));
        }
        // The trunk fills the space from the ground to the lowest tier. Its width of 4 does not
        // grow with the tree.
        p.fillRect(QRectF(base.x() - 2, base.y() - h * 0.25, 4, h * 0.25), rgb(80, 60, 50));
    };
    fir(QPointF(20, 140), 60);
    fir(QPointF(214, 136), 50);
    fir(QPointF(236, 146), 40);
    // The house.
    const QRectF wall(110, 96, 70, 46);
    p.fillRect(wall, rgb(150, 100, 80));
    // The roof sticks out 8 beyond the wall on both sides (102 and 188 against 110 and 180) and
    // comes down 4 over its top edge, so no sky shows between them.
    const QPainterPath roof = polygon({{102, 100}, {145, 68}, {188, 100}});
    fillPath(p, roof, rgb(250, 250, 255));
    p.setPen(QPen(rgb(200, 206, 230), 1));
    p.drawLine(QPointF(102, 100), QPointF(188, 100));
    for (const QRectF w : {QRectF(120, 106, 16, 14), QRectF(154, 106, 16, 14)}) {
        // The corners are 10.6 from the centre, and the gradient reaches 16. The window therefore
        // stops well short of the darker colour, even in its corners.
        QRadialGradient light(w.center(), 16);
        light.setColorAt(0, rgb(255, 236, 160));
        light.setColorAt(1, rgb(250, 180, 80));
        p.setPen(QPen(rgb(90, 60, 50), 1.5));
        p.setBrush(light);
        p.drawRect(w);
        p.drawLine(QPointF(w.center().x(), w.top()), QPointF(w.center().x(), w.bottom()));
    }
    // The door ends at 142, the foot of the wall (96 + 46), and fits between the windows, which
    // end at 136 and start again at 154.
    p.fillRect(QRectF(138, 124, 14, 18), rgb(100, 64, 50));
    // Painted over the roof, whose slope falls from about 82 to 88 between x = 164 and 172. The
    // bottom at 88 thus meets the roof without a gap.
    p.fillRect(QRectF(164, 72, 8, 16), rgb(120, 80, 70));
    // Smoke from the chimney.
    for (int i = 0; i < 5; ++i) {
        p.setPen(Qt::NoPen);
        // Each puff is fainter, larger, higher and farther right than the last, with alpha 120,
        // 100, 80, 60 and 40. From the seventh puff on the alpha would be below zero.
        p.setBrush(rgb(200, 200, 220, 120 - i * 20));
        p.drawEllipse(QPointF(168 + i * 3, 66 - i * 8), 4 + i, 3 + i);
    }
    // The snowman with a red scarf.
    const QPointF sm(68, 150);
    p.setPen(QPen(rgb(190, 196, 220), 1));
    p.setBrush(rgb(252, 252, 255));
    // sm is the middle of the body, and the other parts are measured from it, so the snowman moves
    // as a whole. The body's top is at -16 and the head's lower edge at -13.
    p.drawEllipse(sm, 18, 16);
    p.drawEllipse(sm + QPointF(0, -24), 12, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(220, 40, 50));
    // The scarf covers -15 to -10, and with it the place where head and body meet.
    p.drawRoundedRect(QRectF(sm.x() - 12, sm.y() - 15, 24, 5), 2, 2);
    p.drawRect(QRectF(sm.x() + 4, sm.y() - 14, 5, 12));
    p.setBrush(rgb(40, 40, 50));
    p.drawEllipse(sm + QPointF(-4, -27), 1.5, 1.5);
    p.drawEllipse(sm + QPointF(4, -27), 1.5, 1.5);
    // Buttons at -4, 3 and 10, inside the body's half height of 16.
    for (int i = 0; i < 3; ++i) p.drawEllipse(sm + QPointF(0, -4 + i * 7), 1.6, 1.6);
    p.setBrush(rgb(250, 140, 40));
    QPainterPath nose;
    nose.moveTo(sm + QPointF(0, -24));
    nose.lineTo(sm + QPointF(9, -22));
    nose.lineTo(sm + QPointF(0, -21.5));
    fillPath(p, nose, rgb(250, 140, 40));
    p.setBrush(rgb(60, 80, 160));  // a bucket for a hat
    // The rim is 16 wide and the upper end 12. It sits at -33, 2 below the top of the head, so the
    // hat looks put on and does not float.
    const QPainterPath hat =
        polygon({sm + QPointF(-8, -33), sm + QPointF(8, -33), sm + QPointF(6, -43), sm + QPointF(-6, -43)});
    fillPath(p, hat, rgb(60, 80, 160));
    p.setPen(QPen(rgb(100, 70, 50), 1.6));
    // The arms start at 16 from the middle, inside the body's edge, which is about 17.4 out at
    // that height.
    p.drawLine(sm + QPointF(-16, -4), sm + QPointF(-30, -14));
    p.drawLine(sm + QPointF(16, -4), sm + QPointF(30, -16));
    dateMist(p, rgb(230, 236, 250));
    // Snow, falling in front of the mist too.
    Scatter s(12);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const double r = s.between(0.6, 2.0);
        // Brightness and size are chosen separately, so a small flake can be bright and a large
        // one faint.
        p.setBrush(rgb(255, 255, 255, int(s.between(160, 255))));
        p.drawEllipse(QPointF(s.between(0, W), s.between(0, H)), r, r);
    }
}

}  // namespace kd::assets::calendar
