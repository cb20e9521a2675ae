// The cleaner's seven wallpapers: a blue sky, cherry blossom, a meadow, a sunset sea, a starry
// night, autumn leaves and winter snow.

#include "Cleaner.h"

#include "Drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kd::assets::cleaner {

namespace {

// Paints seven 1920 x 1080 pictures from code and returns them in one vector. Each picture
// function gives wallpaper() two sky colours, a seed and a lambda; wallpaper() lays down the
// gradient, then the lambda paints over it from back to front, so the order of its steps decides
// what hides what. The shape helpers share that one painter: petal and mapleLeaf put it back as
// they found it, while the others leave their pen or brush set for whatever is drawn next.
// Placement comes from the picture's own dice, so an added or removed throw changes what later
// shapes in that picture receive.
constexpr int kW = 1920;
constexpr int kH = 1080;

// Fills path with brush, without an outline.
void fill(QPainter& p, const QPainterPath& path, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
}

// A wallpaper: a sky from top to bottom colour, then what draw adds with a smooth painter and the
// wallpaper's own dice.
QImage wallpaper(const QColor& top, const QColor& bottom, quint32 seed,
                 const std::function<void(QPainter&, Scatter&)>& draw)
{
    // RGB32 has no transparency and the constructor leaves the pixels undefined, so the gradient
    // below has to cover the whole rectangle before anything is blended onto it.
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, kH);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    // Switched on after the sky, which is a plain pixel-aligned rectangle; the curved shapes from
    // draw are what need it.
    p.setRenderHint(QPainter::Antialiasing);
    Scatter dice(seed);
    draw(p, dice);
    return img;
}

// count round dots of the colour at random places of area, of random size and see-through.
void sprinkle(QPainter& p, Scatter& dice, int count, const QRectF& area, QColor colour, int alphaLow,
              double radiusLow, double radiusHigh)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // The colour is the function's own copy, so changing its alpha leaves the caller's
        // untouched. The brush has to be set again for each dot because the painter keeps the
        // colour as it was when set.
        colour.setAlpha(int(dice.between(alphaLow, 255)));
        p.setBrush(colour);
        const double r = dice.between(radiusLow, radiusHigh);
        // The area bounds the centres, not the dots: one of radius 6 placed on the border reaches
        // 6 pixels beyond it.
        p.drawEllipse(QPointF(dice.between(area.left(), area.right()), dice.between(area.top(), area.bottom())), r, r);
    }
}

// Joins four ellipses whose offsets and radii are all multiples of size, so the shape stays the
// same at any scale. With size 100 it reaches 130 left and 140 right of c, 110 above it and 55
// below.
void cloud(QPainter& p, QPointF c, double size, int alpha)
{
    QPainterPath path;
    path.addEllipse(c, size * 1.3, size * 0.55);
    path.addEllipse(c + QPointF(-size * 0.55, -size * 0.25), size * 0.6, size * 0.5);
    path.addEllipse(c + QPointF(size * 0.3, -size * 0.45), size * 0.75, size * 0.65);
    path.addEllipse(c + QPointF(size * 0.9, -size * 0.1), size * 0.5, size * 0.4);
    // The path's default odd-even rule would leave holes where two puffs overlap.
    path.setFillRule(Qt::WindingFill);  // the puffs as one cloud, painted once where they overlap
    fill(p, path, QColor(255, 255, 255, alpha));
}

// Closes a sine ridge down to the bottom edge of the picture. The crest stays between base -
// height and base, and waves counts half periods across the width: base 760, height 180 and waves
// 2.2 give a ridge between y 580 and 760 with 1.1 full swings. The phase, in radians, shifts the
// ridge sideways.
void hills(QPainter& p, double base, double height, double waves, double phase, const QColor& a,
           const QColor& b)
{
    QPainterPath path;
    path.moveTo(0, kH);
    // The step must divide kW so that the last sample falls on the right edge: 1920 / 16 is 120
    // steps.
    for (int x = 0; x <= kW; x += 16) {
        const double y = base - height * (0.5 + 0.5 * std::sin(x / double(kW) * waves * M_PI + phase));
        path.lineTo(x, y);
    }
    path.lineTo(kW, kH);
    path.closeSubpath();
    // Runs from the highest possible crest to the bottom of the picture, so a shows near the ridge
    // and b at the lower edge, whatever the base.
    QLinearGradient g(0, base - height, 0, kH);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    fill(p, path, g);
}

QImage blueSky()
{
    // Centres may lie up to 100 pixels outside the left and right edges, so some clouds are cut
    // off by the border instead of all of them floating whole inside it.
    return wallpaper(QColor(92, 160, 232), QColor(206, 232, 250), 11, [](QPainter& p, Scatter& dice) {
        for (int i = 0; i < 14; ++i)
            cloud(p, QPointF(dice.between(-100, kW + 100), dice.between(100, 820)), dice.between(60, 150),
                  int(dice.between(170, 235)));
    });
}

// Draws two mirrored curves between the points size above and size below c, so the petal is twice
// size long and turns around its middle. The angle is in degrees, clockwise. Restoring undoes the
// pen and brush that fill sets as well as the rotation.
void petal(QPainter& p, QPointF c, double size, double angle, const QColor& colour)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    QPainterPath path;
    path.moveTo(0, -size);
    path.cubicTo(size * 0.9, -size * 0.6, size * 0.6, size * 0.7, 0, size);
    path.cubicTo(-size * 0.6, size * 0.7, -size * 0.9, -size * 0.6, 0, -size);
    fill(p, path, colour);
    p.restore();
}

void blossom(QPainter& p, QPointF c, double size, double turn)
{
    for (int i = 0; i < 5; ++i) {
        const double a = turn + i * 72;
        // Sine and negative cosine make 0 degrees point up and turn clockwise, matching the
        // rotation inside petal, so each petal lies along its own spoke. The offset equals the
        // petal's half length, which puts its inner tip on c: with size 40 both are 22, and the
        // petal runs from the centre to 44 pixels out.
        const QPointF off(std::sin(a * M_PI / 180) * size * 0.55, -std::cos(a * M_PI / 180) * size * 0.55);
        petal(p, c + off, size * 0.55, a, QColor(255, 196, 214));
    }
    p.setBrush(QColor(240, 120, 150));
    p.drawEllipse(c, size * 0.16, size * 0.16);
}

void branch(QPainter& p, const QPainterPath& path, double width)
{
    // Drawing a path also fills it, even an open curve, so a brush left over from earlier would
    // colour the area between the branch and the straight line joining its ends.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(104, 70, 62), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QImage sakura()
{
    return wallpaper(QColor(255, 234, 241), QColor(224, 238, 255), 23, [](QPainter& p, Scatter& dice) {
        // two branches reaching in from the top corners, heavy with blossoms; petals drifting
        const QPointF branches[][4] = {{{-60, 90}, {260, 130}, {520, 250}, {860, 210}},
                                       {{360, 170}, {420, 260}, {470, 330}, {560, 420}},
                                       {{kW + 60, 40}, {1700, 110}, {1560, 120}, {1380, 250}},
                                       {{1640, 90}, {1640, 200}, {1600, 280}, {1560, 360}}};
        // Matched to the branches by index, so both tables need an entry for each of the four
        // rounds below. The thinner second and fourth are twigs; the second starts at (360, 170),
        // close to the curve of the first.
        const double widths[] = {34, 16, 28, 12};
        for (int i = 0; i < 4; ++i) {
            // The first and last points of a row lie on the branch; the two between only pull the
            // curve towards them.
            QPainterPath path(branches[i][0]);
            path.cubicTo(branches[i][1], branches[i][2], branches[i][3]);
            branch(p, path, widths[i]);
        }
        // Chosen by hand to follow the branches, for example (560, 420) and (1380, 250), which are
        // branch ends. Moving a branch means moving its spots too. The 17 spots get four blossoms
        // each, 68 in all.
        const QPointF spots[] = {{120, 110},  {240, 140},  {360, 175},  {470, 215},  {600, 240},  {720, 228},
                                 {850, 210},  {430, 260},  {500, 350},  {560, 420},  {1800, 60},  {1700, 100},
                                 {1560, 150}, {1440, 210}, {1380, 250}, {1630, 220}, {1570, 350}};
        for (const QPointF& spot : spots)
            for (int i = 0; i < 4; ++i)
                blossom(p, spot + QPointF(dice.between(-55, 55), dice.between(-45, 45)), dice.between(34, 58),
                        dice.between(0, 72));
        // Painted last, so the loose petals drift in front of the branches and blossoms.
        for (int i = 0; i < 110; ++i)
            petal(p, QPointF(dice.between(0, kW), dice.between(0, kH)), dice.between(9, 18), dice.between(0, 360),
                  QColor(255, 178, 200, int(dice.between(150, 230))));
    });
}

QImage meadow()
{
    return wallpaper(QColor(120, 186, 240), QColor(232, 244, 252), 31, [](QPainter& p, Scatter& dice) {
        for (int i = 0; i < 6; ++i)
            cloud(p, QPointF(dice.between(0, kW), dice.between(80, 360)), dice.between(50, 110), 220);
        // The ridges go from far to near, each lower than the one before: y 580 to 760, 730 to
        // 880, then 890 to 1010. Each fills down to the bottom edge, so in another order a far
        // hill would bury the nearer ones.
        hills(p, 760, 180, 2.2, 0.4, QColor(150, 206, 110), QColor(110, 176, 80));
        hills(p, 880, 150, 3.1, 2.0, QColor(120, 190, 90), QColor(76, 150, 64));
        hills(p, 1010, 120, 1.7, 4.0, QColor(96, 170, 76), QColor(60, 128, 52));
        // little flowers in the near grass
        const QColor colours[] = {QColor(255, 250, 240), QColor(255, 220, 90), QColor(255, 170, 200)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 160; ++i) {
            const QPointF c(dice.between(0, kW), dice.between(960, kH));
            p.setBrush(colours[i % 3]);
            for (int k = 0; k < 5; ++k) {
                // Five dots of radius 3.6 sit 72 degrees apart on a circle of radius 5. Neighbours
                // are about 5.9 pixels apart, less than their diameter of 7.2, so they merge into
                // one flower.
                const double a = k * 2 * M_PI / 5;
                p.drawEllipse(c + QPointF(std::cos(a) * 5, std::sin(a) * 5), 3.6, 3.6);
            }
            p.setBrush(QColor(250, 190, 60));
            p.drawEllipse(c, 2.6, 2.6);
        }
    });
}

QImage sunsetSea()
{
    // The sky and sea rectangles below cover the whole gradient that these two colours produce, so
    // the look is changed at their own colour stops, not here.
    return wallpaper(QColor(86, 70, 150), QColor(48, 60, 120), 41, [](QPainter& p, Scatter& dice) {
        QLinearGradient sky(0, 0, 0, 700);
        sky.setColorAt(0, QColor(86, 70, 150));
        sky.setColorAt(0.55, QColor(240, 130, 120));
        sky.setColorAt(1, QColor(255, 200, 120));
        p.fillRect(QRect(0, 0, kW, 700), sky);
        QRadialGradient sun(QPointF(1280, 640), 260);
        sun.setColorAt(0, QColor(255, 250, 210, 255));
        sun.setColorAt(0.3, QColor(255, 220, 140, 230));
        // Fully transparent exactly at the radius of the ellipse it fills, so the glow ends
        // without a visible rim.
        sun.setColorAt(1, QColor(255, 200, 120, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        p.drawEllipse(QPointF(1280, 640), 260, 260);
        p.setBrush(QColor(255, 244, 200));
        // The disc reaches down to y 740 but the sea is painted after it from y 700, which makes
        // the sun sink behind the horizon.
        p.drawEllipse(QPointF(1280, 660), 80, 80);
        QLinearGradient sea(0, 700, 0, kH);
        sea.setColorAt(0, QColor(226, 128, 110));
        sea.setColorAt(1, QColor(48, 60, 120));
        p.fillRect(QRect(0, 700, kW, kH - 700), sea);
        // glitter on the water under the sun
        for (int i = 0; i < 90; ++i) {
            const double y = dice.between(712, kH);
            // Widens the glitter towards the viewer: the possible shift from the sun's x is about
            // 12 pixels at y 712 and about 211 at the bottom edge.
            const double spread = (y - 690) * 0.9;
            const double x = 1280 + dice.between(-spread, spread) * 0.6;
            // Fades with the distance from the horizon, from alpha 214 at y 712 to 49 at y 1080,
            // so it stays within the valid range.
            p.setBrush(QColor(255, 236, 190, int(220 - (y - 700) * 0.45)));
            p.drawRoundedRect(QRectF(x - 30, y, dice.between(30, 90), 4), 2, 2);
        }
    });
}

void star(QPainter& p, QPointF c, double r, const QColor& colour)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, beginning straight up because y grows downwards. Even ones
        // are tips at r, odd ones the notches at 0.42 r.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? r * 0.42 : r;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    fill(p, path, colour);
}

QImage starryNight()
{
    return wallpaper(QColor(14, 22, 60), QColor(48, 70, 130), 53, [](QPainter& p, Scatter& dice) {
        sprinkle(p, dice, 420, QRectF(0, 0, kW, 820), QColor(255, 255, 240), 90, 0.8, 2.4);
        for (int i = 0; i < 12; ++i)
            star(p, QPointF(dice.between(0, kW), dice.between(40, 700)), dice.between(8, 16), QColor(255, 240, 170));
        // a crescent moon in its glow
        QRadialGradient glow(QPointF(1480, 260), 240);
        glow.setColorAt(0, QColor(255, 250, 210, 90));
        // Same colour as the centre with only the alpha gone, so the fade brings in no other tint,
        // and it ends exactly at the halo's radius.
        glow.setColorAt(1, QColor(255, 250, 210, 0));
        QPainterPath halo;
        halo.addEllipse(QPointF(1480, 260), 240, 240);
        fill(p, halo, glow);
        QPainterPath moon;
        moon.addEllipse(QPointF(1480, 260), 110, 110);
        QPainterPath bite;
        bite.addEllipse(QPointF(1535, 220), 100, 100);
        // Cutting the second circle out, instead of painting it over in a sky colour, keeps the
        // gradient, stars and glow visible in the opening. The centres are 68 pixels apart, so the
        // crescent is 110 + 68 - 100 = 78 pixels at its thickest, at the lower left.
        fill(p, moon.subtracted(bite), QColor(255, 242, 180));
        hills(p, 1000, 90, 2.5, 1.0, QColor(30, 42, 80), QColor(18, 26, 54));
    });
}

void mapleLeaf(QPainter& p, QPointF c, double size, double angle, const QColor& colour)
{
    // Five pointed lobes with small teeth, the stem in the notch between the lower two.
    p.save();
    p.translate(c);
    p.rotate(angle);
    QPainterPath leaf;
    // Two degrees a step, so the tips every 72 degrees and the notches between them fall exactly
    // on samples (36 and 18 steps). A count that misses them would blunt the points.
    const int steps = 180;
    for (int i = 0; i <= steps; ++i) {
        const double t = i * 2 * M_PI / steps;  // 0: straight up
        // This is 1 at the five tips, where the sine is zero, and 0 halfway between them. The
        // absolute value gives the tips their sharp corner. With size 100 the radius is 42 + 56 +
        // 7 = 105 at a tip and 42 in a notch.
        const double lobes = 1 - std::pow(std::fabs(std::sin(2.5 * t)), 0.8);
        const double teeth = 0.07 * std::fabs(std::cos(12.5 * t));
        const double r = size * (0.42 + 0.56 * lobes + teeth);
        const QPointF pt(std::sin(t) * r, -std::cos(t) * r);
        if (i == 0) leaf.moveTo(pt);
        else leaf.lineTo(pt);
    }
    leaf.closeSubpath();
    fill(p, leaf, colour);
    QColor vein = colour.darker(125);
    // The lower limit takes effect for sizes below about 22, where the vein would become thinner
    // than a pixel.
    p.setPen(QPen(vein, std::max(1.0, size * 0.045), Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 5; ++k) {
        const double t = k * 2 * M_PI / 5;
        p.drawLine(QPointF(0, 0), QPointF(std::sin(t) * size * 0.7, -std::cos(t) * size * 0.7));
    }
    // Straight down is a notch, where the edge is only 0.42 size from the centre, so about a third
    // of size sticks out as the stem.
    p.drawLine(QPointF(0, 0), QPointF(0, size * 0.75));
    p.restore();
}

QImage autumn()
{
    return wallpaper(QColor(255, 236, 196), QColor(248, 196, 150), 67, [](QPainter& p, Scatter& dice) {
        const QColor colours[] = {QColor(226, 80, 50), QColor(240, 140, 40), QColor(250, 196, 60),
                                  QColor(196, 60, 60)};
        for (int i = 0; i < 80; ++i) {
            // A copy, so that the random alpha does not alter the table used by later leaves.
            QColor c = colours[i % 4];
            c.setAlpha(int(dice.between(170, 255)));
            mapleLeaf(p, QPointF(dice.between(-40, kW + 40), dice.between(-40, kH + 40)), dice.between(30, 80),
                      dice.between(-60, 60), c);
        }
    });
}

// Six arms 60 degrees apart, each with two twigs that leave it at 0.6 of its length, 0.5 radians
// (about 29 degrees) to either side. The pen grows with r but does not go below 1.5, which applies
// to flakes with r under 12.5.
void snowflake(QPainter& p, QPointF c, double r, int alpha)
{
    p.setPen(QPen(QColor(255, 255, 255, alpha), std::max(1.5, r * 0.12), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        const QPointF tip = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        p.drawLine(c, tip);
        const QPointF mid = c + QPointF(std::cos(a) * r * 0.6, std::sin(a) * r * 0.6);
        for (double side : {-0.5, 0.5}) {
            const double b = a + side;
            p.drawLine(mid, mid + QPointF(std::cos(b) * r * 0.3, std::sin(b) * r * 0.3));
        }
    }
}

QImage winter()
{
    return wallpaper(QColor(170, 200, 236), QColor(236, 244, 252), 79, [](QPainter& p, Scatter& dice) {
        hills(p, 860, 160, 1.8, 0.8, QColor(250, 252, 255), QColor(214, 228, 244));
        hills(p, 980, 110, 2.6, 2.6, QColor(255, 255, 255), QColor(222, 234, 248));
        // Dots and flakes follow the hills so that the snow falls in front of them.
        sprinkle(p, dice, 220, QRectF(0, 0, kW, kH), QColor(255, 255, 255), 150, 2, 6);
        for (int i = 0; i < 24; ++i)
            snowflake(p, QPointF(dice.between(0, kW), dice.between(0, 900)), dice.between(14, 34),
                      int(dice.between(170, 240)));
    });
}

}  // namespace

std::vector<QImage> wallpapers()
{
    // The calls run from left to right and their results keep that order, so a new picture put in
    // the middle moves the later ones to another index. Copying the images into the vector is
    // cheap, as QImage shares its pixels.
    return {blueSky(), sakura(), meadow(), sunsetSea(), starryNight(), autumn(), winter()};
}

}  // namespace kd::assets::cleaner
