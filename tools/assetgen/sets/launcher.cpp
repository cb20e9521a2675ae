// The launcher's pictures and sounds: the round picture (205 x 190), the vertical bar (60 x 400)
// and the horizontal bar (400 x 60), each with a small drawing of every program under its click
// area and, in the bars, a clock strip for the time; the 16 x 16 tray icon; KdLaunch.png, the
// 64 x 64 icon that menus and the desktop show for the suite; the start, close, exit and layout
// sounds.
//
// Shapes are drawn with antialiasing on a transparent canvas, then every pixel is made either
// opaque or lime, so no half-tone fringe meets the key colour while the insides stay smooth.

#include "../AssetWriter.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

using kd::assets::canvas;
using kd::assets::keyed;

// Names the drawing that drawIcon makes. The switch there has no default, so a value added here
// without a case of its own would leave its place in the picture empty. Clock appears in the round
// picture alone; the two bars carry a clock strip in its stead. The order of the values has no
// effect, since the layouts refer to them by name.
enum class Icon { News, Sweeper, Fancy, Chaser, Calc, Clock, Calendar, Diary, Exit };

// Outline colour shared by the drawings here; a change shows in the icons, the clock hands and the
// stars alike.
const QColor kInk(60, 45, 40);

// Round caps and joins keep the corners of the small shapes from growing spikes when a thick line
// turns sharply.
QPen ink(double width = 1.5) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The sheet's size follows r, but the insets of the banner and the lines and the size of the arrow
// are fixed pixels, so they take a larger share of a small r. In the round picture's 65 x 60 place
// the sheet comes out 49.4 x 39.6.
void news(QPainter& p, const QRectF& r)
{
    // a rolled headline sheet with a red banner
    const QRectF sheet(r.x() + r.width() * 0.12, r.y() + r.height() * 0.16, r.width() * 0.76, r.height() * 0.66);
    p.setPen(ink());
    p.setBrush(QColor(250, 248, 236));
    p.drawRoundedRect(sheet, 3, 3);
    p.setBrush(QColor(214, 58, 50));
    p.drawRect(QRectF(sheet.x() + 3, sheet.y() + 3, sheet.width() - 6, sheet.height() * 0.2));
    p.setPen(QPen(QColor(120, 110, 100), 1.2));
    // Four text lines at 38, 53, 68 and 83 percent of the sheet's height, which keeps them under
    // the banner. The odd ones end 6 pixels earlier, so the right edge looks like ragged print.
    for (int i = 0; i < 4; ++i) {
        const double y = sheet.y() + sheet.height() * (0.38 + i * 0.15);
        p.drawLine(QPointF(sheet.x() + 5, y), QPointF(sheet.right() - 5 - (i % 2) * 6, y));
    }
    // the ticker's scroll arrow
    p.setPen(ink(1.2));
    p.setBrush(QColor(255, 200, 60));
    QPainterPath arrow;
    // The tip of an arrow pointing right: 2 pixels inside the sheet's right edge and just under
    // its bottom edge, so that the arrow straddles that edge.
    const double ax = sheet.right() - 2, ay = sheet.bottom() + r.height() * 0.02;
    arrow.moveTo(ax, ay);
    arrow.lineTo(ax - 9, ay - 5);
    arrow.lineTo(ax - 9, ay + 5);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

// Everything hangs on two points, the handle's top and the neck where the bristles begin. The
// handle goes first and the bristles then cover its lower end.
void sweeper(QPainter& p, const QRectF& r)
{
    // a broom leaning to the right
    const QPointF top(r.x() + r.width() * 0.72, r.y() + r.height() * 0.12);
    const QPointF neck(r.x() + r.width() * 0.45, r.y() + r.height() * 0.58);
    // The handle is one line drawn twice: 5 wide in ink, then 3 wide in brown, which leaves a 1
    // pixel outline on either side. In the other order the ink would hide the brown.
    p.setPen(QPen(kInk, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, neck);
    p.setPen(QPen(QColor(170, 110, 60), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, neck);
    QPainterPath brush;
    brush.moveTo(neck + QPointF(-4, -3));
    brush.lineTo(neck + QPointF(5, 3));
    brush.lineTo(QPointF(r.x() + r.width() * 0.52, r.bottom() - r.height() * 0.1));
    brush.lineTo(QPointF(r.x() + r.width() * 0.12, r.bottom() - r.height() * 0.22));
    brush.closeSubpath();
    p.setPen(ink());
    p.setBrush(QColor(240, 200, 70));
    p.drawPath(brush);
    p.setPen(QPen(QColor(190, 140, 40), 1));
    // Three strokes fan out from the neck to points at 24, 34 and 44 percent of the width. Their
    // ends sink from 17 to 11 percent above the bottom, following the slanting lower edge of the
    // bristles.
    for (int i = 1; i < 4; ++i) {
        const QPointF a = neck + QPointF(-3 + i * 2.0, -1 + i * 1.5);
        const QPointF b(r.x() + r.width() * (0.14 + i * 0.1), r.bottom() - r.height() * (0.2 - i * 0.03));
        p.drawLine(a, b);
    }
}

// The head that fancy and chaser share. All sizes are fractions of radius, so it scales freely.
// The look vector moves the pupils by a tenth of the radius per unit: at 1 a pupil reaches 0.1 +
// 0.12 = 0.22 of the radius, still inside the eye's 0.24. Longer vectors would push it over the
// rim. Pen and brush are left changed for the caller.
void face(QPainter& p, const QPointF& c, double radius, const QColor& fur, QPointF look)
{
    p.setPen(ink());
    p.setBrush(fur);
    p.drawEllipse(c, radius, radius);
    p.setBrush(Qt::white);
    const QPointF le = c + QPointF(-radius * 0.38, -radius * 0.12);
    const QPointF re = c + QPointF(radius * 0.38, -radius * 0.12);
    p.drawEllipse(le, radius * 0.24, radius * 0.28);
    p.drawEllipse(re, radius * 0.24, radius * 0.28);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(le + look * radius * 0.1, radius * 0.12, radius * 0.14);
    p.drawEllipse(re + look * radius * 0.1, radius * 0.12, radius * 0.14);
    p.setBrush(QColor(240, 130, 140));
    p.drawEllipse(c + QPointF(-radius * 0.6, radius * 0.3), radius * 0.14, radius * 0.09);
    p.drawEllipse(c + QPointF(radius * 0.6, radius * 0.3), radius * 0.14, radius * 0.09);
    p.setPen(ink(1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. From
    // 200 over 140 degrees is the lower part of the ellipse, which reads as a smile.
    p.drawArc(QRectF(c.x() - radius * 0.2, c.y() + radius * 0.15, radius * 0.4, radius * 0.3), 200 * 16, 140 * 16);
}

void fancy(QPainter& p, const QRectF& r)
{
    // the face-turning mascot: a round kitten glancing aside
    const QPointF c = r.center() + QPointF(0, r.height() * 0.06);
    // The shorter side rules, so the head stays round in a rectangle that is not square. In the 57
    // x 53 place the radius is 19.08; the centre lies 29.68 below the top and the ear tips 23.85
    // above the centre, so the ears keep nearly 6 pixels of room. Moving the centre down by 6
    // percent helps to make that room.
    const double radius = std::min(r.width(), r.height()) * 0.36;
    p.setPen(ink());
    p.setBrush(QColor(250, 190, 200));
    // The side factor mirrors one ear to the other. The ears must come before the face, whose disc
    // hides their inner corners.
    for (int side : {-1, 1}) {
        QPainterPath ear;
        ear.moveTo(c + QPointF(side * radius * 0.9, -radius * 0.3));
        ear.lineTo(c + QPointF(side * radius * 0.75, -radius * 1.25));
        ear.lineTo(c + QPointF(side * radius * 0.2, -radius * 0.85));
        ear.closeSubpath();
        p.drawPath(ear);
    }
    face(p, c, radius, QColor(250, 190, 200), QPointF(1, 0.2));
}

// Paws and ears are drawn before the face so that its disc covers their inner parts. The pupils
// look left, the way the puppy runs, and the speed lines therefore stand at the right edge, behind
// it.
void chaser(QPainter& p, const QRectF& r)
{
    // the walking mascot: a round puppy on the run
    const double radius = std::min(r.width(), r.height()) * 0.3;
    const QPointF c(r.x() + r.width() * 0.55, r.y() + r.height() * 0.45);
    p.setPen(ink());
    p.setBrush(QColor(225, 160, 90));
    p.drawEllipse(c + QPointF(-radius * 0.7, radius * 1.0), radius * 0.3, radius * 0.22);
    p.drawEllipse(c + QPointF(radius * 0.5, radius * 1.05), radius * 0.3, radius * 0.22);
    p.setBrush(QColor(190, 120, 60));
    p.drawEllipse(c + QPointF(-radius * 0.95, -radius * 0.35), radius * 0.3, radius * 0.5);
    p.drawEllipse(c + QPointF(radius * 0.95, -radius * 0.35), radius * 0.3, radius * 0.5);
    face(p, c, radius, QColor(240, 185, 110), QPointF(-1, 0));
    p.setPen(QPen(QColor(120, 120, 140), 1.3, Qt::SolidLine, Qt::RoundCap));
    // The lines stand at -0.4, 0.05 and 0.5 of the radius from the head's centre, and their length
    // is 8 percent of the width of r.
    for (int i = 0; i < 3; ++i) {
        const double y = c.y() - radius * 0.4 + i * radius * 0.45;
        p.drawLine(QPointF(r.right() - r.width() * 0.06, y), QPointF(r.right() - r.width() * 0.14, y));
    }
}

void calc(QPainter& p, const QRectF& r)
{
    const QRectF body = r.adjusted(r.width() * 0.16, r.height() * 0.08, -r.width() * 0.16, -r.height() * 0.08);
    p.setPen(ink());
    p.setBrush(QColor(110, 160, 215));
    p.drawRoundedRect(body, 3, 3);
    p.setBrush(QColor(200, 230, 190));
    // The keys are placed from the bottom of this display, so its height moves the whole key
    // block.
    const QRectF display(body.x() + 2.5, body.y() + 2.5, body.width() - 5, body.height() * 0.24);
    p.drawRect(display);
    p.setPen(Qt::NoPen);
    // Size of one key's cell, of which the key fills a little less. With r 33 wide the body is
    // 22.44 wide, a cell 5.81 and a key 4.21, which leaves gaps of 1.6 between the columns.
    const double kw = (body.width() - 5) / 3.0, kh = (body.height() * 0.68) / 3.0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // The last key, bottom right, is the one in orange.
            p.setBrush(row == 2 && col == 2 ? QColor(240, 120, 80) : QColor(245, 245, 250));
            p.drawRect(QRectF(body.x() + 2.5 + col * kw + 0.8, display.bottom() + 1.5 + row * kh + 0.6,
                              kw - 1.6, kh - 1.4));
        }
}

void clockFace(QPainter& p, const QRectF& r)
{
    const QPointF c = r.center();
    // The clock stays round, as its radius comes from the shorter side of r. The two discs that
    // follow leave a yellow rim one fifth of the radius wide.
    const double radius = std::min(r.width(), r.height()) * 0.42;
    p.setPen(ink(1.8));
    p.setBrush(QColor(255, 214, 110));
    p.drawEllipse(c, radius, radius);
    p.setBrush(QColor(255, 252, 240));
    p.drawEllipse(c, radius * 0.8, radius * 0.8);
    p.setPen(QPen(kInk, 1.2));
    for (int h = 0; h < 12; ++h) {
        // The angle runs clockwise from twelve: sin gives x and -cos gives y, because y grows
        // downward. For h = 3 this is 90 degrees, so the tick lies straight to the right.
        const double a = h * M_PI / 6;
        p.drawLine(c + QPointF(std::sin(a), -std::cos(a)) * radius * 0.68,
                   c + QPointF(std::sin(a), -std::cos(a)) * radius * 0.78);
    }
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The hands use the same angles as the ticks: the short one points at the 10 mark and the long
    // one at the 2 mark. The thin red hand goes straight down to 6 and is drawn last, on top of
    // both.
    p.drawLine(c, c + QPointF(std::sin(M_PI * 10 / 6), -std::cos(M_PI * 10 / 6)) * radius * 0.42);
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(std::sin(M_PI * 2 / 6), -std::cos(M_PI * 2 / 6)) * radius * 0.62);
    p.setPen(QPen(QColor(210, 50, 50), 1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, radius * 0.66));
}

void calendar(QPainter& p, const QRectF& r)
{
    const QRectF page = r.adjusted(r.width() * 0.12, r.height() * 0.14, -r.width() * 0.12, -r.height() * 0.1);
    p.setPen(ink());
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.setBrush(QColor(220, 70, 70));
    p.drawRect(QRectF(page.x(), page.y(), page.width(), page.height() * 0.26));
    p.setBrush(QColor(90, 90, 100));
    // Two binding rings centred on the page's top edge, so half of each stands out above it.
    for (double fx : {0.28, 0.72}) p.drawEllipse(QPointF(page.x() + page.width() * fx, page.y()), 2.2, 3.5);
    p.setPen(Qt::NoPen);
    // Fifteen day marks in five columns, the first red and the last blue. The rows start at 32
    // percent of the page, below the 26 percent heading, and the last marks end at about 95
    // percent, so they stay on the page.
    const double cw = page.width() / 5.0, ch = page.height() * 0.7 / 3.0;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            p.setBrush(col == 0 ? QColor(230, 90, 90) : col == 4 ? QColor(80, 120, 210) : QColor(150, 150, 150));
            p.drawRect(QRectF(page.x() + col * cw + cw * 0.3, page.y() + page.height() * 0.32 + row * ch + ch * 0.25,
                              cw * 0.4, ch * 0.45));
        }
}

void diary(QPainter& p, const QRectF& r)
{
    const QRectF book = r.adjusted(r.width() * 0.16, r.height() * 0.1, -r.width() * 0.16, -r.height() * 0.1);
    p.setPen(ink());
    p.setBrush(QColor(250, 246, 230));
    // Pushed right and down so that, once the cover is drawn over it, the pages show just along
    // the right and bottom edges. This has to come before the cover.
    p.drawRoundedRect(book.adjusted(3, 2, 2, 2), 2, 2);  // the pages
    p.setBrush(QColor(120, 170, 90));
    p.drawRoundedRect(book, 3, 3);
    p.setBrush(QColor(255, 250, 220));
    p.drawRoundedRect(QRectF(book.x() + book.width() * 0.22, book.y() + book.height() * 0.2,
                             book.width() * 0.6, book.height() * 0.24), 2, 2);
    p.setPen(QPen(kInk, 1));
    const double ly = book.y() + book.height() * 0.32;
    p.drawLine(QPointF(book.x() + book.width() * 0.3, ly), QPointF(book.x() + book.width() * 0.74, ly));
    // a heart on the cover and the bookmark ribbon
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 80, 110));
    const QPointF h(book.x() + book.width() * 0.52, book.y() + book.height() * 0.66);
    QPainterPath heart;
    // Starts at the lower tip, climbs the left lobe to the notch and comes back down the right
    // lobe. The control points are mirror images about h; changing one side alone makes the heart
    // lopsided. Its size is in pixels and does not follow r.
    heart.moveTo(h + QPointF(0, 4));
    heart.cubicTo(h + QPointF(-7, -1), h + QPointF(-3, -7), h + QPointF(0, -3));
    heart.cubicTo(h + QPointF(3, -7), h + QPointF(7, -1), h + QPointF(0, 4));
    p.drawPath(heart);
    p.setBrush(QColor(220, 60, 60));
    // The ribbon overlaps the cover by 1 pixel and hangs 5 below it, so no gap opens between the
    // two.
    p.drawRect(QRectF(book.right() - book.width() * 0.28, book.bottom() - 1, 3, 6));
}

void exitButton(QPainter& p, const QRectF& r)
{
    const QPointF c = r.center();
    const double radius = std::min(r.width(), r.height()) * 0.42;
    p.setPen(ink(1.3));
    // The bright centre sits up and to the left of the button's middle, which makes the disc look
    // domed. The gradient's radius of 1.4 lets the dark red gather at the far side.
    QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.4);
    g.setColorAt(0, QColor(255, 140, 130));
    g.setColorAt(1, QColor(200, 40, 40));
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(Qt::white, std::max(1.6, radius * 0.25), Qt::SolidLine, Qt::RoundCap));
    const double d = radius * 0.42;
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

void drawIcon(QPainter& p, Icon icon, const QRectF& r)
{
    // The drawing functions leave their own pen and brush behind. Saving and restoring here lets
    // the icons be drawn in any order without one colouring the next. No clip is set, so a drawing
    // may reach past r.
    p.save();
    switch (icon) {
    case Icon::News: news(p, r); break;
    case Icon::Sweeper: sweeper(p, r); break;
    case Icon::Fancy: fancy(p, r); break;
    case Icon::Chaser: chaser(p, r); break;
    case Icon::Calc: calc(p, r); break;
    case Icon::Clock: clockFace(p, r); break;
    case Icon::Calendar: calendar(p, r); break;
    case Icon::Diary: diary(p, r); break;
    case Icon::Exit: exitButton(p, r); break;
    }
    p.restore();
}

// A small five-pointed star, the launcher's own mark.
void star(QPainter& p, const QPointF& c, double outer, const QColor& fill)
{
    QPainterPath path;
    // Ten corners, 36 degrees apart, alternate between the outer radius and 45 percent of it. The
    // walk begins at -90 degrees, straight up, so one point of the star faces the top.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? outer * 0.45 : outer;
        const QPointF pt = c + QPointF(std::cos(a), std::sin(a)) * rr;
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    p.setPen(ink(1.2));
    p.setBrush(fill);
    p.drawPath(path);
}

// One entry of a layout: which drawing goes where, in the pixels of the finished picture, without
// scaling.
struct Placed {
    Icon icon;
    QRectF rect;
};

// The launcher's mark: a pale disc round c lit from light (relative to c) with a soft sky
// gradient of the given spread, its rim and a white ring inside it, and two stars on it.
struct Mark {
    // Marks are filled by position in braces, so the order of the fields matters: a swap of two of
    // the same type would compile and draw a different mark.
    QPointF c, light;
    double spread;
    // Horizontal and vertical radii, not widths and heights: drawMark hands them to drawEllipse as
    // radii. A disc of 72 by 68 is thus 144 x 136 pixels.
    QSizeF disc, ring;
    QPointF star;  // the yellow star's centre, relative to c, and its size
    double starSize;
    QPointF smallStar;  // the pink one's
    double smallStarSize;
};

void drawMark(QPainter& p, const Mark& m)
{
    // Beyond the spread the gradient goes on in its last colour, so a spread smaller than the disc
    // gives an even rim, not a hard edge.
    QRadialGradient g(m.c + m.light, m.spread);
    g.setColorAt(0, QColor(255, 253, 240));
    g.setColorAt(1, QColor(190, 225, 245));
    p.setPen(QPen(QColor(90, 130, 180), 3));
    p.setBrush(g);
    // The 3 wide pen is centred on the outline and adds 1.5 pixels outside the given radius. Leave
    // that much room: in the 64 pixel icon a radius of 29.5 reaches 31 of the 32 available.
    p.drawEllipse(m.c, m.disc.width(), m.disc.height());
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m.c, m.ring.width(), m.ring.height());
    star(p, m.c + m.star, m.starSize, QColor(255, 215, 80));
    star(p, m.c + m.smallStar, m.smallStarSize, QColor(255, 170, 200));
}

// The mark goes down first and the program drawings around and over it; the exit button lies
// wholly on its disc. Later entries of the list cover earlier ones where their places touch.
QImage roundPicture()
{
    QImage img = canvas(QSize(205, 190));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // the launcher's mark in the middle
    drawMark(p, {{104, 100}, {-20, -25}, 95, {72, 68}, {62, 58}, {-6, -8}, 17, {14, 10}, 7});
    const Placed icons[] = {
        {Icon::Sweeper, {8, 24, 57, 57}},   {Icon::Fancy, {0, 85, 57, 53}},
        {Icon::Chaser, {24, 137, 57, 49}},  {Icon::Calc, {88, 156, 33, 33}},
        {Icon::Clock, {137, 137, 45, 45}},  {Icon::Calendar, {158, 85, 46, 48}},
        {Icon::Diary, {132, 21, 65, 64}},   {Icon::News, {68, 0, 65, 60}},
        {Icon::Exit, {116, 120, 21, 21}},
    };
    for (const Placed& i : icons) drawIcon(p, i.icon, i.rect);
    // Painting has to be finished before the image is handed on to keyed.
    p.end();
    return keyed(img);
}

void clockStrip(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(70, 80, 90), 1.2));
    // The colour runs from top to bottom whatever the strip's shape, so the strips of both bars
    // look alike.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(235, 245, 225));
    g.setColorAt(1, QColor(205, 225, 195));
    p.setBrush(g);
    p.drawRoundedRect(r, 3, 3);
}

// Both directions share the plate, its colours and the drawings; just the measures and places
// differ. A program added to one list needs an entry in the other too.
QImage barPicture(bool vertical)
{
    const QSize size = vertical ? QSize(60, 400) : QSize(400, 60);
    QImage img = canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2.5 wide border reaches 1.25 pixels outside this rectangle, so it starts at 0.25 and
    // ends at 59.75 of 60 across the bar. A smaller inset would let the picture's edge cut the
    // border.
    const QRectF plate = vertical ? QRectF(1.5, 1.5, 57, 397) : QRectF(1.5, 1.5, 397, 57);
    // Runs across the short side of the bar in both directions, giving the same rounded look lying
    // or standing.
    QLinearGradient g(plate.topLeft(), vertical ? plate.topRight() : plate.bottomLeft());
    g.setColorAt(0, QColor(200, 230, 250));
    g.setColorAt(1, QColor(150, 195, 235));
    p.setPen(QPen(QColor(80, 120, 170), 2.5));
    p.setBrush(g);
    p.drawRoundedRect(plate, 14, 14);
    if (vertical) {
        star(p, QPointF(30, 24), 16, QColor(255, 215, 80));
        clockStrip(p, QRectF(2.5, 352.5, 57, 22));
        // The places run from the bottom upward. The clock strip fills the rows between the
        // calculator, which ends at 350, and the exit button, which begins at 376.
        const Placed icons[] = {
            {Icon::Exit, {35, 376, 24, 24}},    {Icon::Calc, {13, 317, 33, 33}},
            {Icon::Calendar, {8, 272, 41, 41}}, {Icon::Diary, {8, 228, 41, 41}},
            {Icon::Chaser, {8, 190, 41, 36}},   {Icon::Fancy, {6, 146, 43, 40}},
            {Icon::Sweeper, {4, 96, 45, 49}},   {Icon::News, {4, 48, 48, 49}},
        };
        for (const Placed& i : icons) drawIcon(p, i.icon, i.rect);
    } else {
        star(p, QPointF(25, 22), 16, QColor(255, 215, 80));
        clockStrip(p, QRectF(2.5, 42.5, 46, 16));
        // Here the places run from right to left, and the strip sits under the star at the left
        // end, clear of the first drawing at 56.
        const Placed icons[] = {
            {Icon::Exit, {376, 36, 23, 23}},     {Icon::Calc, {340, 21, 33, 33}},
            {Icon::Calendar, {288, 16, 46, 41}}, {Icon::Diary, {245, 18, 40, 41}},
            {Icon::Chaser, {200, 24, 41, 36}},   {Icon::Fancy, {154, 20, 45, 40}},
            {Icon::Sweeper, {108, 14, 44, 46}},  {Icon::News, {56, 8, 49, 52}},
        };
        for (const Placed& i : icons) drawIcon(p, i.icon, i.rect);
    }
    p.end();
    return keyed(img);
}

QImage trayIcon()
{
    QImage img = canvas(QSize(16, 16));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 120, 170), 1));
    p.setBrush(QColor(190, 225, 245));
    // The half pixel inset with a pen 1 wide makes the rim touch all four edges of the 16 pixel
    // square without being cut.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    // Centred half a pixel low because a star reaches less far down than up: it spans about 2 to
    // 13.8 and so looks centred. This picture does not pass through keyed, unlike the three large
    // ones.
    star(p, QPointF(8, 8.5), 6.5, QColor(255, 215, 80));
    return img;
}

// The suite's icon: the launcher's mark alone, on transparency.
QImage appIcon()
{
    QImage img(64, 64, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The same mark as in the round picture, with its measures set anew for 64 pixels and not
    // scaled down, so the outlines keep their full width.
    drawMark(p, {{32, 32}, {-9, -11}, 40, {29.5, 29.5}, {24, 24}, {-3, -2}, 19, {14, 14}, 8});
    return img;
}

}  // namespace

KD_ASSET_SET(launcher)
{
    // The numbers in the names tell the shapes apart: 1 is round, 2 the vertical bar, 3 the
    // horizontal one. Swapping the arguments would swap the bars under their names.
    out.picture("launch1.png", roundPicture());
    out.picture("launch2.png", barPicture(true));
    out.picture("launch3.png", barPicture(false));
    out.picture("launch16.png", trayIcon());
    out.picture("KdLaunch.png", appIcon());

    using kd::assets::Wave;
    // Shared by the start and close sounds, so that the two keep the same colour of tone.
    const std::vector<double> soft = {0.3, 0.1};
    {
        Wave start;  // a quick rising pair: off it goes
        start.tone(0.0, 659.25, 0.18, 0.5, 0.12, soft);
        start.tone(0.08, 987.77, 0.3, 0.5, 0.15, soft);
        // Comes after the last tone so that it works on the finished mix; a tone added later would
        // be left out of the levelling.
        start.normalize(0.7);
        out.sound("snd1.wav", start);
    }
    {
        Wave close;  // the same pair falling: put away
        // Begins on the upper note of the start sound, 987.77, and goes down to 587.33.
        close.tone(0.0, 987.77, 0.18, 0.5, 0.12, soft);
        close.tone(0.08, 587.33, 0.32, 0.5, 0.16, soft);
        close.normalize(0.7);
        out.sound("snd2.wav", close);
    }
    {
        Wave exit;  // a small falling chime to close the day
        const double notes[] = {1046.5, 783.99, 659.25, 523.25};
        // The notes begin at 0, 0.16, 0.32 and 0.48, each lower than the one before.
        for (int i = 0; i < 4; ++i) exit.bell(i * 0.16, notes[i], 0.9, 0.35);
        exit.normalize(0.7);
        out.sound("snd3.wav", exit);
    }
    {
        Wave layout;  // a sparkle while the picture changes
        const double notes[] = {1318.5, 1567.98, 2093.0};
        // Three rising notes only 0.05 apart, close enough to be heard as one shimmer.
        for (int i = 0; i < 3; ++i) layout.tone(i * 0.05, notes[i], 0.22, 0.4, 0.08, {0.2});
        layout.normalize(0.6);
        out.sound("snd4.wav", layout);
    }
}
