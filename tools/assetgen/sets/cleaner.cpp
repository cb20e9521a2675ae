// The cleaner's pictures and sound: ハキラ, a cheerful young cleaner in a polka-dot kerchief and
// apron with her broom (113 x 154, white as the key colour), her portrait for the about box
// (64 x 64), her 16 x 16 tray icon, the sound of the trash being emptied, and seven wallpapers of
// the seasons and the sky (1920 x 1080 JPEG, below wall/).
//
// The character is drawn smooth on a transparent canvas and then keyed: every pixel is either
// opaque or exactly white, so no grey fringe is left around her.

#include "../AssetWriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using kd::assets::Wave;

// The palette of the character. The tray icon is a separate drawing but takes its ink, skin, hair
// and kerchief from here, so a change shows in both.
const QColor kInk(72, 52, 48);
const QColor kSkin(255, 226, 200);
const QColor kHair(122, 78, 46);
const QColor kKerchief(232, 92, 112);
const QColor kDress(120, 172, 228);
const QColor kApron(253, 250, 242);
const QColor kWood(170, 112, 62);
const QColor kStraw(240, 200, 90);

// Round caps and joins keep the thin outlines soft at corners and open ends.
QPen ink(double width = 1.3) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

QImage canvas(QSize size)
{
    QImage img(size, QImage::Format_ARGB32);
    // A new QImage holds whatever was in memory, so it must be cleared before anything is drawn on
    // it.
    img.fill(Qt::transparent);
    return img;
}

// A small generator of our own, so every build draws the same pictures.
class Dice {
public:
    explicit Dice(quint32 seed) : s_(seed) {}
    double next()  // 0 <= x < 1
    {
        // A linear congruential generator. The overflow of the 32-bit number is the modulus and is
        // wanted. With these constants it runs through all 2^32 states before it repeats, so any
        // seed will do, 0 included.
        s_ = s_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, so the upper 24 are used. Dividing by
        // 2^24 gives steps that a double holds exactly, and a result below 1.
        return (s_ >> 8) / double(1 << 24);
    }
    // lo is possible but hi is not. Cut to an int, in(170, 235) gives 170 to 234.
    double in(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    quint32 s_;
};

// --- ハキラ -----------------------------------------------------------------------------------

void broom(QPainter& p)
{
    // handle, binding and bristles, leaning against her right side
    const QPointF top(104, 42), foot(88, 128);
    // The handle is drawn twice: ink at 5.2, then wood at 3 on top, which leaves an outline of 1.1
    // on both sides.
    p.setPen(QPen(kInk, 5.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, foot);
    p.setPen(QPen(kWood, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top, foot);
    QPainterPath bristles;
    bristles.moveTo(82, 127);
    bristles.lineTo(95, 129);
    bristles.quadTo(104, 140, 110, 151);
    bristles.lineTo(70, 151);
    bristles.quadTo(75, 139, 82, 127);
    p.setPen(ink());
    p.setBrush(kStraw);
    p.drawPath(bristles);
    p.setPen(QPen(QColor(196, 150, 50), 0.9));
    // Five lines that spread downwards, as the bristles do: 12 apart in all at the top, 36 at the
    // bottom. The third, t = 0.5, goes from (89, 130) to (91, 149).
    for (int i = 1; i < 6; ++i) {
        const double t = i / 6.0;
        p.drawLine(QPointF(83 + 12 * t, 130), QPointF(73 + 36 * t, 149));
    }
    p.setPen(ink(1));
    p.setBrush(QColor(214, 70, 80));
    // The binding comes last, as it hides the end of the handle at (88, 128) and the neck of the
    // bristles.
    p.drawRoundedRect(QRectF(81, 124, 15, 6), 2, 2);
}

void legs(QPainter& p)
{
    p.setPen(ink());
    p.setBrush(kSkin);
    // The legs start at 124, above the hem, and body() paints the dress over their upper ends.
    p.drawRoundedRect(QRectF(45.5, 124, 7, 20), 2, 2);
    p.drawRoundedRect(QRectF(59.5, 124, 7, 20), 2, 2);
    p.setBrush(QColor(200, 80, 70));
    p.drawEllipse(QPointF(48.5, 146), 6.5, 3.8);
    p.drawEllipse(QPointF(63.5, 146), 6.5, 3.8);
}

void body(QPainter& p)
{
    // dress
    QPainterPath dress;
    // The dress is symmetrical about x = 56, the middle line of the body and the head: 42 and 70
    // at the neck, 28 and 84 at the hem. Keep that line when changing a shape.
    dress.moveTo(42, 80);
    dress.lineTo(70, 80);
    dress.quadTo(76, 100, 84, 126);
    dress.quadTo(56, 133, 28, 126);
    dress.quadTo(36, 100, 42, 80);
    p.setPen(ink());
    p.setBrush(kDress);
    p.drawPath(dress);
    // collar
    p.setBrush(QColor(250, 250, 252));
    QPainterPath collar;
    collar.moveTo(46, 80);
    collar.quadTo(51, 89, 56, 82);
    collar.quadTo(61, 89, 66, 80);
    collar.closeSubpath();
    p.drawPath(collar);
    // apron with its bib, straps and a pocket with a heart
    QPainterPath apron;
    // The bib goes down to y = 96, where the skirt of the apron widens. The pink band drawn
    // afterwards at 96.5 covers that corner.
    apron.moveTo(47, 88);
    apron.lineTo(65, 88);
    apron.lineTo(66, 96);
    apron.quadTo(72, 110, 75, 123);
    apron.quadTo(56, 129, 37, 123);
    apron.quadTo(40, 110, 46, 96);
    apron.closeSubpath();
    p.setBrush(kApron);
    p.drawPath(apron);
    p.setPen(QPen(QColor(236, 150, 160), 1.6));
    p.drawLine(QPointF(45, 96.5), QPointF(67, 96.5));
    p.setPen(ink(1));
    p.setBrush(QColor(255, 236, 238));
    p.drawRoundedRect(QRectF(50, 104, 12, 10), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 90, 110));
    QPainterPath heart;
    // Two mirrored curves, from the point at (56, 112) up to the dip at (56, 107) and back. The
    // heart stays within the pocket, which reaches from 104 to 114.
    heart.moveTo(56, 112);
    heart.cubicTo(50, 108, 53, 104, 56, 107);
    heart.cubicTo(59, 104, 62, 108, 56, 112);
    p.drawPath(heart);
}

// A sleeve from the shoulder out along one curve to the wrist and back along another.
void sleeve(QPainter& p, QPointF shoulder, QPointF outBend, QPointF wristOut, QPointF wristIn, QPointF inBend,
            QPointF armpit)
{
    // Pen and brush are the caller's. The points must go round the sleeve in order, since swapping
    // the two at the wrist would cross its sides. Closing the path draws the seam from armpit to
    // shoulder.
    QPainterPath path(shoulder);
    path.quadTo(outBend, wristOut);
    path.lineTo(wristIn);
    path.quadTo(inBend, armpit);
    path.closeSubpath();
    p.drawPath(path);
}

void arms(QPainter& p)
{
    // left arm hangs, right arm reaches for the broom
    p.setPen(ink());
    p.setBrush(kDress);
    sleeve(p, {43, 82}, {33, 92}, {30, 104}, {37, 106}, {40, 96}, {46, 90});
    sleeve(p, {69, 82}, {82, 88}, {91, 97}, {87, 103}, {78, 96}, {67, 91});
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(33.5, 107.5), 4.5, 4.5);
    // The hand lies on the broom's handle, which passes x = 93 at this height. If the broom is
    // moved, the hand and its sleeve must follow.
    p.drawEllipse(QPointF(92.5, 100.5), 5, 4.6);
}

void head(QPainter& p)
{
    p.setPen(ink());
    // hair behind the face, a short bob
    p.setBrush(kHair);
    QPainterPath hair;
    hair.addEllipse(QPointF(56, 52), 32, 29);
    hair.addRoundedRect(QRectF(23, 50, 14, 32), 6, 6);
    hair.addRoundedRect(QRectF(75, 50, 14, 32), 6, 6);
    // The cap of hair and the two side locks overlap. With the winding rule the overlaps count as
    // inside, not as holes, and simplified() merges the three shapes, so the pen draws one outline
    // and no lines across the hair.
    hair.setFillRule(Qt::WindingFill);
    p.drawPath(hair.simplified());
    // neck and face
    p.setBrush(kSkin);
    p.drawRect(QRectF(51.5, 72, 9, 10));
    // The face is painted after the neck and covers its upper edge. The neck itself goes down to
    // 82, over the collar.
    p.drawEllipse(QPointF(56, 56), 24, 22.5);
    // bangs under the kerchief
    p.setBrush(kHair);
    QPainterPath bangs;
    // The upper curve follows the forehead, and the way back makes the points of the fringe. The
    // kerchief is painted next and covers the upper part.
    bangs.moveTo(31, 52);
    bangs.quadTo(33, 38, 56, 37);
    bangs.quadTo(79, 38, 81, 52);
    bangs.quadTo(76, 45, 70, 47);
    bangs.quadTo(66, 42, 60, 48);
    bangs.quadTo(55, 42, 49, 48);
    bangs.quadTo(44, 43, 39, 47);
    bangs.quadTo(34, 46, 31, 52);
    p.drawPath(bangs);
    // the polka-dot kerchief and its knot
    QPainterPath kerchief;
    kerchief.moveTo(25, 46);
    kerchief.cubicTo(24, 14, 88, 14, 87, 46);
    kerchief.quadTo(72, 36, 56, 36);
    kerchief.quadTo(40, 36, 25, 46);
    p.setBrush(kKerchief);
    p.drawPath(kerchief);
    // Two triangles in one path, the ends of the knot on the right side of the head. They take the
    // kerchief's brush and pen.
    QPainterPath knot;
    knot.moveTo(84, 30);
    knot.lineTo(97, 22);
    knot.lineTo(95, 34);
    knot.closeSubpath();
    knot.moveTo(86, 34);
    knot.lineTo(99, 38);
    knot.lineTo(90, 44);
    knot.closeSubpath();
    p.drawPath(knot);
    p.save();
    // The clip keeps dots near the hem from spilling onto the hair. It must be undone by the
    // restore below, or the eyes and mouth, which lie outside the kerchief, would not appear.
    p.setClipPath(kerchief);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 238, 240));
    const QPointF dots[] = {{36, 36}, {46, 28}, {58, 25}, {70, 29}, {79, 37}, {52, 34}, {64, 34}, {40, 43}};
    for (const QPointF& d : dots) p.drawEllipse(d, 2.3, 2.3);
    p.restore();

    // eyes with their shine, lashes
    for (double x : {46.0, 66.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 42, 32));
        p.drawEllipse(QPointF(x, 58), 4.2, 5.6);
        p.setBrush(QColor(130, 80, 50));
        p.drawEllipse(QPointF(x, 60), 2.6, 2.8);
        // The shine is on the left in both eyes, as from a single light, while the lids are
        // mirrored.
        p.setBrush(QColor(255, 255, 248));
        p.drawEllipse(QPointF(x - 1.4, 56), 1.6, 1.8);
        // the upper lid, with a little flick at the outer corner
        const double out = x < 56 ? -1 : 1;
        // out is -1 for the left eye and 1 for the right, and points away from the nose. The right
        // lid runs from 61.4 over 70.6 to the flick at 72, the left one from 50.6 over 41.4 to 40.
        QPainterPath lid;
        lid.moveTo(x - 4.6 * out, 56);
        lid.quadTo(x, 50.2, x + 4.6 * out, 55.4);
        lid.lineTo(x + 6 * out, 53.8);
        p.setPen(ink(1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(lid);
    }
    // cheeks and a happy open mouth
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 150, 160, 150));
    p.drawEllipse(QPointF(39, 66), 4.5, 2.6);
    p.drawEllipse(QPointF(73, 66), 4.5, 2.6);
    QPainterPath mouth;
    // Two curves between the same corners: the upper lip sags a little and the lower one a lot,
    // and the space between is the open mouth.
    mouth.moveTo(51.5, 67);
    mouth.quadTo(56, 68.5, 60.5, 67);
    mouth.quadTo(56, 75, 51.5, 67);
    p.setPen(ink(1));
    p.setBrush(QColor(226, 88, 96));
    p.drawPath(mouth);
}

void hakira(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The order is from back to front: the broom behind her, the legs under the skirt, the head
    // over the collar. The arms come last so that her hand closes over the broom's handle. The
    // coordinates are those of the 113 x 154 picture.
    broom(p);
    legs(p);
    body(p);
    head(p);
    arms(p);
}

QImage characterPicture()
{
    QImage img = canvas(QSize(113, 154));
    QPainter p(&img);
    hakira(p);
    // The painter has to let go of the image before its pixels are worked on.
    p.end();
    // None of the fills in the drawing is exactly white: the apron, the collar and the shine in
    // the eyes are all a little off it. Keep new colours that way, or parts of her would have the
    // key colour.
    return kd::assets::keyed(img, qRgb(255, 255, 255));
}

QImage portrait()
{
    QImage img = canvas(QSize(64, 64));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // a soft round backdrop, then her upper half
    QRadialGradient g(QPointF(32, 30), 32);
    g.setColorAt(0, QColor(255, 248, 220));
    g.setColorAt(1, QColor(200, 228, 250));
    p.setPen(QPen(QColor(120, 160, 210), 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, 62, 62));
    QPainterPath round;
    // The clip is a little smaller than the ring. Its radius of 30.2 stays just within the ring's
    // inner edge (31 less half the pen, 30.25), so the figure does not paint over the ring.
    round.addEllipse(QRectF(1.8, 1.8, 60.4, 60.4));
    p.setClipPath(round);
    // The later call acts first: her coordinates are moved by (-13, -12) and then scaled by 0.744.
    // The portrait thus shows x 13 to 99 and y 12 to 98 of the full figure, and the middle of her
    // face, (56, 56), lands at about (32, 33). Swapping the two lines would shift her by whole
    // pixels of the portrait instead.
    p.scale(64.0 / 86, 64.0 / 86);
    p.translate(-13, -12);
    hakira(p);
    return img;
}

QImage trayIcon()
{
    // Drawn with far fewer shapes than the figure, which would blur at this size. The icon is not
    // keyed and keeps its soft, half transparent edges.
    QImage img = canvas(QSize(16, 16));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(kHair);
    p.drawEllipse(QRectF(1, 2, 14, 13));
    p.setBrush(kSkin);
    p.drawEllipse(QRectF(2.5, 5, 11, 10));
    QPainterPath kerchief;
    kerchief.moveTo(1, 8);
    // The control points lie above the picture, but the curve itself gets no higher than about
    // 0.9, so the kerchief is not cut off.
    kerchief.cubicTo(0.5, -1.5, 15.5, -1.5, 15, 8);
    kerchief.quadTo(8, 5, 1, 8);
    p.setBrush(kKerchief);
    p.drawPath(kerchief);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 42, 32));
    p.drawEllipse(QRectF(5, 9, 1.8, 2.4));
    p.drawEllipse(QRectF(9.2, 9, 1.8, 2.4));
    p.setBrush(QColor(226, 88, 96));
    p.drawEllipse(QRectF(7.2, 12.2, 1.6, 1.2));
    p.setBrush(QColor(255, 238, 240));
    p.drawEllipse(QRectF(4.4, 3.2, 1.6, 1.6));
    p.drawEllipse(QRectF(9.6, 2.6, 1.6, 1.6));
    return img;
}

// --- The emptying sound -----------------------------------------------------------------------

Wave emptyingSound()
{
    // Two brisk sweeps of the broom (noise through a moving low-pass), then a small bright chime.
    Wave w;
    auto& s = w.samples();
    const int rate = w.sampleRate();
    // 1.1 seconds of silence to mix into. The second sweep ends at 0.02 + 0.26 + 0.24 = 0.52
    // seconds, well inside it. Longer or later sweeps need a longer buffer, as the loop does not
    // check the index.
    s.resize(std::size_t(rate * 1.1), 0.0f);
    Dice dice(7);
    for (int sweep = 0; sweep < 2; ++sweep) {
        // The sweeps start at 0.02 and 0.28 seconds and last 0.24, with a short pause between
        // them.
        const int first = int(rate * (0.02 + sweep * 0.26));
        const int count = int(rate * 0.24);
        double low = 0;
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / count;
            // The squared sine is 0 at both ends and rises gently, so a sweep starts and stops
            // without a click.
            const double envelope = std::sin(M_PI * t) * std::sin(M_PI * t);
            // The share of each new noise value that the filter takes in: 0.05 at the ends, 0.4 in
            // the middle. The sound opens up and closes again like a stroke of the broom. It has
            // to stay below 1 for the filter to smooth.
            const double cutoff = 0.05 + 0.35 * std::sin(M_PI * t);
            // The noise lies between -1 and 1 and low moves part of the way towards it, so low
            // stays in that range too, and a sweep adds no more than 0.55.
            low += cutoff * ((dice.next() * 2 - 1) - low);
            s[std::size_t(first + i)] += float(0.55 * envelope * low);
        }
    }
    w.tone(0.56, 1567.98, 0.5, 0.25, 0.12, {0.3, 0.1});
    w.tone(0.64, 2093.0, 0.45, 0.22, 0.12, {0.2});
    // Comes after the sweeps and both tones have been mixed, so that it works on the sum.
    w.normalize(0.7);
    return w;
}

// --- Wallpapers -------------------------------------------------------------------------------

constexpr int kW = 1920;
// The scenes below place many things in plain pixels, such as the sun at (1280, 640). Another size
// would mean placing these again.
constexpr int kH = 1080;

// Fills path with brush, without an outline.
void fill(QPainter& p, const QPainterPath& path, const QBrush& brush)
{
    // The pen and brush stay set after the call. What a caller draws next has no outline unless it
    // sets a pen.
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
}

// A wallpaper: a sky from top to bottom colour, then what draw adds with a smooth painter and the
// wallpaper's own dice.
QImage wallpaper(const QColor& top, const QColor& bottom, quint32 seed,
                 const std::function<void(QPainter&, Dice&)>& draw)
{
    // No alpha channel is needed, and the sky below covers the whole image, so it is not cleared
    // first.
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, kH);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // Each wallpaper starts its own dice from its own seed, so a change in one scene leaves the
    // others as they were. Within a scene, one more draw changes whatever is drawn after it.
    Dice dice(seed);
    draw(p, dice);
    return img;
}

// count round dots of the colour at random places of area, of random size and see-through.
void sprinkle(QPainter& p, Dice& dice, int count, const QRectF& area, QColor colour, int alphaLow,
              double radiusLow, double radiusHigh)
{
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // The colour is a copy, so its alpha can be changed for each dot without touching the
        // caller's.
        colour.setAlpha(int(dice.in(alphaLow, 255)));
        p.setBrush(colour);
        const double r = dice.in(radiusLow, radiusHigh);
        p.drawEllipse(QPointF(dice.in(area.left(), area.right()), dice.in(area.top(), area.bottom())), r, r);
    }
}

void cloud(QPainter& p, QPointF c, double size, int alpha)
{
    QPainterPath path;
    // Four puffs, measured in size. Together they reach from 1.3 left to 1.4 right of c, and from
    // 1.1 above to 0.55 below it: at size 100 a cloud is 270 wide and 165 high.
    path.addEllipse(c, size * 1.3, size * 0.55);
    path.addEllipse(c + QPointF(-size * 0.55, -size * 0.25), size * 0.6, size * 0.5);
    path.addEllipse(c + QPointF(size * 0.3, -size * 0.45), size * 0.75, size * 0.65);
    path.addEllipse(c + QPointF(size * 0.9, -size * 0.1), size * 0.5, size * 0.4);
    path.setFillRule(Qt::WindingFill);  // the puffs as one cloud, painted once where they overlap
    fill(p, path, QColor(255, 255, 255, alpha));
}

void hills(QPainter& p, double base, double height, double waves, double phase, const QColor& a,
           const QColor& b)
{
    QPainterPath path;
    path.moveTo(0, kH);
    // 1920 is a multiple of 16, so the last point falls exactly on the right edge. With a width
    // that is not, the ridge would stop short of it.
    for (int x = 0; x <= kW; x += 16) {
        // The sine is brought to 0 to 1, so the ridge stays between base - height and base. waves
        // counts half periods across the picture: 2 gives one full wave. A base of 760 and a
        // height of 180 keep the ridge between 580 and 760.
        const double y = base - height * (0.5 + 0.5 * std::sin(x / double(kW) * waves * M_PI + phase));
        path.lineTo(x, y);
    }
    path.lineTo(kW, kH);
    path.closeSubpath();
    // The gradient starts at the highest point the ridge can reach, not at the ridge itself, so
    // valleys begin a little darker or lighter than crests.
    QLinearGradient g(0, base - height, 0, kH);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    fill(p, path, g);
}

QImage blueSky()
{
    // Centres up to 100 outside the sides let clouds run off the picture. As they are see-through,
    // the ones that overlap look denser there.
    return wallpaper(QColor(92, 160, 232), QColor(206, 232, 250), 11, [](QPainter& p, Dice& dice) {
        for (int i = 0; i < 14; ++i)
            cloud(p, QPointF(dice.in(-100, kW + 100), dice.in(100, 820)), dice.in(60, 150),
                  int(dice.in(170, 235)));
    });
}

void petal(QPainter& p, QPointF c, double size, double angle, const QColor& colour)
{
    p.save();
    p.translate(c);
    p.rotate(angle);
    QPainterPath path;
    // The petal stands upright round the origin, from -size to size, so angle turns it clockwise
    // about its middle.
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
        // a is in degrees, clockwise from straight up, which is how petal() turns. At 90 the
        // centre moves right and the tip points right as well. A petal is as long to each side as
        // its centre is away from c, so the inner ends meet in c and the outer ones reach 1.1 of
        // size.
        const QPointF off(std::sin(a * M_PI / 180) * size * 0.55, -std::cos(a * M_PI / 180) * size * 0.55);
        petal(p, c + off, size * 0.55, a, QColor(255, 196, 214));
    }
    p.setBrush(QColor(240, 120, 150));
    p.drawEllipse(c, size * 0.16, size * 0.16);
}

void branch(QPainter& p, const QPainterPath& path, double width)
{
    // Without this the curve would be filled with the last brush, as if its two ends were joined.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(104, 70, 62), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QImage sakura()
{
    return wallpaper(QColor(255, 234, 241), QColor(224, 238, 255), 23, [](QPainter& p, Dice& dice) {
        // two branches reaching in from the top corners, heavy with blossoms; petals drifting
        const QPointF branches[][4] = {{{-60, 90}, {260, 130}, {520, 250}, {860, 210}},
                                       {{360, 170}, {420, 260}, {470, 330}, {560, 420}},
                                       {{kW + 60, 40}, {1700, 110}, {1560, 120}, {1380, 250}},
                                       {{1640, 90}, {1640, 200}, {1600, 280}, {1560, 360}}};
        // One width for each branch above, by index. The second, thinner branch starts at (360,
        // 170), which lies on the first one's curve.
        const double widths[] = {34, 16, 28, 12};
        for (int i = 0; i < 4; ++i) {
            QPainterPath path(branches[i][0]);
            path.cubicTo(branches[i][1], branches[i][2], branches[i][3]);
            branch(p, path, widths[i]);
        }
        // Picked by hand along the four branches, so they must be moved when a branch is. Each of
        // the 17 spots gets four blossoms, shifted by up to 55 across and 45 down, 68 in all.
        const QPointF spots[] = {{120, 110},  {240, 140},  {360, 175},  {470, 215},  {600, 240},  {720, 228},
                                 {850, 210},  {430, 260},  {500, 350},  {560, 420},  {1800, 60},  {1700, 100},
                                 {1560, 150}, {1440, 210}, {1380, 250}, {1630, 220}, {1570, 350}};
        for (const QPointF& spot : spots)
            for (int i = 0; i < 4; ++i)
                blossom(p, spot + QPointF(dice.in(-55, 55), dice.in(-45, 45)), dice.in(34, 58), dice.in(0, 72));
        // Drawn after the blossoms, so some of the loose petals pass in front of them.
        for (int i = 0; i < 110; ++i)
            petal(p, QPointF(dice.in(0, kW), dice.in(0, kH)), dice.in(9, 18), dice.in(0, 360),
                  QColor(255, 178, 200, int(dice.in(150, 230))));
    });
}

QImage meadow()
{
    return wallpaper(QColor(120, 186, 240), QColor(232, 244, 252), 31, [](QPainter& p, Dice& dice) {
        for (int i = 0; i < 6; ++i) cloud(p, QPointF(dice.in(0, kW), dice.in(80, 360)), dice.in(50, 110), 220);
        // From far to near: each range has a lower base than the one before and is painted over
        // it, so the order of these three calls matters.
        hills(p, 760, 180, 2.2, 0.4, QColor(150, 206, 110), QColor(110, 176, 80));
        hills(p, 880, 150, 3.1, 2.0, QColor(120, 190, 90), QColor(76, 150, 64));
        hills(p, 1010, 120, 1.7, 4.0, QColor(96, 170, 76), QColor(60, 128, 52));
        // little flowers in the near grass
        const QColor colours[] = {QColor(255, 250, 240), QColor(255, 220, 90), QColor(255, 170, 200)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 160; ++i) {
            const QPointF c(dice.in(0, kW), dice.in(960, kH));
            p.setBrush(colours[i % 3]);
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * M_PI / 5;
                // Five circles at a distance of 5 are 5.9 apart and 7.2 wide, so the petals touch
                // and make a closed ring.
                p.drawEllipse(c + QPointF(std::cos(a) * 5, std::sin(a) * 5), 3.6, 3.6);
            }
            p.setBrush(QColor(250, 190, 60));
            p.drawEllipse(c, 2.6, 2.6);
        }
    });
}

QImage sunsetSea()
{
    return wallpaper(QColor(86, 70, 150), QColor(48, 60, 120), 41, [](QPainter& p, Dice& dice) {
        // This sky and the sea further down cover the picture completely, the one to y = 700 and
        // the other from there on. Nothing remains of the two colours given to wallpaper(), so
        // changes belong here.
        QLinearGradient sky(0, 0, 0, 700);
        sky.setColorAt(0, QColor(86, 70, 150));
        sky.setColorAt(0.55, QColor(240, 130, 120));
        sky.setColorAt(1, QColor(255, 200, 120));
        p.fillRect(QRect(0, 0, kW, 700), sky);
        QRadialGradient sun(QPointF(1280, 640), 260);
        sun.setColorAt(0, QColor(255, 250, 210, 255));
        sun.setColorAt(0.3, QColor(255, 220, 140, 230));
        sun.setColorAt(1, QColor(255, 200, 120, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(sun);
        p.drawEllipse(QPointF(1280, 640), 260, 260);
        p.setBrush(QColor(255, 244, 200));
        // The sun reaches down to 740, but the sea is painted afterwards from 700 on and hides the
        // lower part. The sun therefore stands in the horizon, as long as this order is kept.
        p.drawEllipse(QPointF(1280, 660), 80, 80);
        QLinearGradient sea(0, 700, 0, kH);
        sea.setColorAt(0, QColor(226, 128, 110));
        sea.setColorAt(1, QColor(48, 60, 120));
        p.fillRect(QRect(0, 700, kW, kH - 700), sea);
        // glitter on the water under the sun
        for (int i = 0; i < 90; ++i) {
            const double y = dice.in(712, kH);
            // The glitter widens towards the viewer: x strays by about 12 from the sun's middle at
            // y = 712, and by about 210 at the bottom edge.
            const double spread = (y - 690) * 0.9;
            const double x = 1280 + dice.in(-spread, spread) * 0.6;
            // It also fades on the way, from alpha 214 at the horizon to 49 at the bottom. A
            // steeper factor than about 0.57 would make it negative there.
            p.setBrush(QColor(255, 236, 190, int(220 - (y - 700) * 0.45)));
            p.drawRoundedRect(QRectF(x - 30, y, dice.in(30, 90), 4), 2, 2);
        }
    });
}

void star(QPainter& p, QPointF c, double r, const QColor& colour)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, starting straight up. The even ones lie on r and the odd
        // ones at 0.42 r, which gives five points.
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
    return wallpaper(QColor(14, 22, 60), QColor(48, 70, 130), 53, [](QPainter& p, Dice& dice) {
        sprinkle(p, dice, 420, QRectF(0, 0, kW, 820), QColor(255, 255, 240), 90, 0.8, 2.4);
        for (int i = 0; i < 12; ++i)
            star(p, QPointF(dice.in(0, kW), dice.in(40, 700)), dice.in(8, 16), QColor(255, 240, 170));
        // a crescent moon in its glow
        QRadialGradient glow(QPointF(1480, 260), 240);
        glow.setColorAt(0, QColor(255, 250, 210, 90));
        glow.setColorAt(1, QColor(255, 250, 210, 0));
        QPainterPath halo;
        halo.addEllipse(QPointF(1480, 260), 240, 240);
        // The halo is as large as its gradient, which ends transparent, so it has no visible rim.
        // It lies over the stars already drawn and brightens the sky round the moon.
        fill(p, halo, glow);
        QPainterPath moon;
        moon.addEllipse(QPointF(1480, 260), 110, 110);
        QPainterPath bite;
        bite.addEllipse(QPointF(1535, 220), 100, 100);
        // The bite is cut out of the shape and not painted in a sky colour, so the glow and the
        // stars still show through it. Its centre is to the upper right of the moon's, which
        // leaves a crescent on the lower left, 78 thick at its widest.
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
    const int steps = 180;
    // One point every 2 degrees, fine enough for the teeth. The last falls on the first again and
    // closes the outline.
    for (int i = 0; i <= steps; ++i) {
        const double t = i * 2 * M_PI / steps;  // 0: straight up
        // The sine is 0 at every 72 degrees from the top, where lobes is 1 and a tip stands. Half
        // way between it is 0. One such notch is at 180 degrees, straight down, where the stem
        // goes. The power below 1 makes the tips sharper.
        const double lobes = 1 - std::pow(std::fabs(std::sin(2.5 * t)), 0.8);
        // A small ripple that peaks every 14.4 degrees, five times to a lobe, the lobe's tip
        // included.
        const double teeth = 0.07 * std::fabs(std::cos(12.5 * t));
        // The radius goes from 0.42 of size in the notches to 1.05 at the tips, so a leaf is
        // slightly larger than size says.
        const double r = size * (0.42 + 0.56 * lobes + teeth);
        const QPointF pt(std::sin(t) * r, -std::cos(t) * r);
        if (i == 0) leaf.moveTo(pt);
        else leaf.lineTo(pt);
    }
    leaf.closeSubpath();
    fill(p, leaf, colour);
    QColor vein = colour.darker(125);
    p.setPen(QPen(vein, std::max(1.0, size * 0.045), Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 5; ++k) {
        const double t = k * 2 * M_PI / 5;
        // The same angles as the tips. At 0.7 the veins end well inside the lobes.
        p.drawLine(QPointF(0, 0), QPointF(std::sin(t) * size * 0.7, -std::cos(t) * size * 0.7));
    }
    // The stem is longer than the notch is deep (0.75 against 0.42), so it sticks out of the leaf
    // by about a third of size.
    p.drawLine(QPointF(0, 0), QPointF(0, size * 0.75));
    p.restore();
}

QImage autumn()
{
    return wallpaper(QColor(255, 236, 196), QColor(248, 196, 150), 67, [](QPainter& p, Dice& dice) {
        const QColor colours[] = {QColor(226, 80, 50), QColor(240, 140, 40), QColor(250, 196, 60),
                                  QColor(196, 60, 60)};
        for (int i = 0; i < 80; ++i) {
            QColor c = colours[i % 4];
            // c is a copy, so the four base colours stay opaque for the next leaves.
            c.setAlpha(int(dice.in(170, 255)));
            mapleLeaf(p, QPointF(dice.in(-40, kW + 40), dice.in(-40, kH + 40)), dice.in(30, 80),
                      dice.in(-60, 60), c);
        }
    });
}

void snowflake(QPainter& p, QPointF c, double r, int alpha)
{
    // The line grows with the flake, 1.7 at r = 14 and 4.1 at r = 34. The lower limit takes effect
    // below r = 12.5.
    p.setPen(QPen(QColor(255, 255, 255, alpha), std::max(1.5, r * 0.12), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        const QPointF tip = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        p.drawLine(c, tip);
        const QPointF mid = c + QPointF(std::cos(a) * r * 0.6, std::sin(a) * r * 0.6);
        // Two twigs leave each arm at 0.6 r, turned by half a radian, about 29 degrees, to either
        // side. They reach 0.86 r along the arm, so its tip stays free.
        for (double side : {-0.5, 0.5}) {
            const double b = a + side;
            p.drawLine(mid, mid + QPointF(std::cos(b) * r * 0.3, std::sin(b) * r * 0.3));
        }
    }
}

QImage winter()
{
    return wallpaper(QColor(170, 200, 236), QColor(236, 244, 252), 79, [](QPainter& p, Dice& dice) {
        hills(p, 860, 160, 1.8, 0.8, QColor(250, 252, 255), QColor(214, 228, 244));
        hills(p, 980, 110, 2.6, 2.6, QColor(255, 255, 255), QColor(222, 234, 248));
        // The dots and then the flakes are painted over both ranges, so the snow falls in front of
        // the hills.
        sprinkle(p, dice, 220, QRectF(0, 0, kW, kH), QColor(255, 255, 255), 150, 2, 6);
        for (int i = 0; i < 24; ++i)
            snowflake(p, QPointF(dice.in(0, kW), dice.in(0, 900)), dice.in(14, 34), int(dice.in(170, 240)));
    });
}

}  // namespace

KD_ASSET_SET(cleaner)
{
    out.picture("chara.png", characterPicture());
    out.picture("about.png", portrait());
    out.picture("tray16.png", trayIcon());
    out.sound("gomibako.wav", emptyingSound());

    // The place in this list is the file's number: blueSky() becomes paper01.jpg and winter()
    // paper07.jpg. Add new ones at the end to keep the others' names, and raise the count in the
    // loop. All seven are in memory together, about 8 MB each.
    const QImage walls[] = {blueSky(), sakura(), meadow(), sunsetSea(), starryNight(), autumn(), winter()};
    for (int i = 0; i < 7; ++i) out.picture(QStringLiteral("wall/paper%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')), walls[i]);
}
