// The two desktop mascots, drawn as one pair of toddlers in animal-eared hoods:
//
//   ポテリ (KdFancy, 105 x 105): a sitting girl in a pink kitten hood and a yellow romper, who
//       looks around, blinks, is lifted up and plays with three toy cars: a small red hatchback,
//       a green bus and a mint box car.
//   コロミ (KdChaser, 90 x 90): a toddler in an orange puppy hood and a sky-blue romper, who walks
//       (left, left and up, and the mirror images), dangles when lifted, plays when stopped and
//       takes a pacifier or a chewy candy.
//
// Both share one head, one face and one way of drawing limbs, so that they look like brother and
// sister. Figures are drawn smooth on a transparent canvas and then cut hard: every pixel is
// either fully opaque or fully transparent, so no half-tone fringe is left against the window's
// white key colour, and no pixel inside a figure is pure white (white is see-through there).
//
// Sounds "000.wav" ... "007.wav" are the walker's voice and effects: a small formant synthesizer
// makes the baby babble, plain tones the rest.

#include "../AssetWriter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

// --- Colours --------------------------------------------------------------------------------

const QColor kInk(78, 54, 46);
// Also paints the hands, the lid of a sleepy eye and a candy-filled cheek, so these match the face
// by sharing the one value.
const QColor kSkin(255, 226, 204);
// Partly transparent, so the blush mixes with the skin under it. The skin is opaque, so the mixed
// pixels are opaque too and survive cut.
const QColor kCheek(255, 140, 150, 120);
const QColor kHair(132, 82, 52);
// Kept below pure white, as is kShine, because white is the window's key colour. cut would lower
// an exact 255, 255, 255 to 254 in any case.
const QColor kSclera(250, 250, 246);
const QColor kIris(72, 44, 38);
const QColor kShine(253, 253, 250);
const QColor kMouth(176, 62, 72);
const QColor kTongue(244, 128, 136);
const QColor kTear(150, 205, 250);

// Stands for the character as a whole too: hoodMark, trayIcon and aboutPicture choose their
// colours, marks and measures by it. Those tests ask for Kitten and treat anything else as the
// puppy, so a third kind would need a look at each of them.
enum class Ears { Kitten, Puppy };

// The colours that tell the two toddlers apart; the shapes are shared code. Values are filled in
// by position, and six of them have the same type, so a swapped pair compiles without complaint.
struct Character {
    Ears ears;
    // earInner fills the small inner triangle of a kitten ear but the whole of a puppy ear.
    // hoodShade serves for the shadow inside the hood's opening, the seam at its back and the rim
    // of the about picture.
    QColor hood, hoodShade, earInner;
    // suitShade is the darker cloth: a shadow low on the kitten's romper, and the far arm and leg
    // of the walking puppy.
    QColor suit, suitShade, feet;
};

// The socks repeat the hood's pink; change both values together to keep them matched.
const Character kPoteri{Ears::Kitten,
                        QColor(248, 164, 184), QColor(226, 126, 152), QColor(255, 208, 218),
                        QColor(255, 214, 98), QColor(236, 182, 60), QColor(248, 164, 184)};
// The ears are the darkest brown of the three, so they stand out where they hang over the hood.
const Character kKoromi{Ears::Puppy,
                        QColor(240, 172, 98), QColor(206, 128, 66), QColor(190, 112, 58),
                        QColor(150, 202, 242), QColor(112, 168, 220), QColor(252, 206, 84)};

// Round joins suit the sharp corners of ears and hearts. The default of 1.6 equals the outline
// that limb leaves on each side, so limbs and bodies look drawn with one pen.
QPen ink(double width = 1.6)
{
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// --- Canvas ---------------------------------------------------------------------------------

QImage canvas(int size)
{
    // A new QImage holds undefined pixels, so the fill is needed. The alpha channel is what cut
    // later uses to tell figure from background.
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// The first hint smooths shapes, the second smooths images that are drawn scaled. Both belong to
// the painter, so each new painter has to be set up again.
void smooth(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Every pixel fully opaque or fully transparent; no opaque pixel pure white.
QImage cut(const QImage& drawn)
{
    // The loop reads pixels as 32 bit QRgb with plain, not premultiplied, colours, and this
    // conversion guarantees that layout. It works on a copy, so the drawing passed in stays as it
    // was.
    QImage out = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // The threshold lies a little above half: alpha 139 vanishes, 140 becomes solid. An
            // ink edge pixel at alpha 150 thus turns into full ink, since its colour is stored
            // unmixed, and one at 120 disappears. Raising the value thins the outlines, lowering
            // it thickens them.
            if (qAlpha(c) < 140) {
                line[x] = 0;
                continue;
            }
            int r = qRed(c), g = qGreen(c), b = qBlue(c);
            // Changes pure white alone; a pixel of 255, 255, 254 passes as it is.
            if (r == 255 && g == 255 && b == 255) r = g = b = 254;
            line[x] = qRgba(r, g, b, 255);
        }
    }
    return out;
}

// Flips left and right but not top and bottom, so the feet stay on the ground. Marks on one side,
// such as the spots on the hood, change sides with the figure.
QImage mirrored(const QImage& img) { return img.mirrored(true, false); }

// --- Limbs ----------------------------------------------------------------------------------

// A rounded limb from a to b: an ink outline around a stripe of colour.
void limb(QPainter& p, QPointF a, QPointF b, double width, const QColor& colour)
{
    // The ink line is 3.2 wider than the coloured one, leaving 1.6 of outline on each side and
    // round the ends. Both ends are closed by that outline, so a limb drawn over a body shows a
    // rounded joint. Draw it before the body to hide the joint. The pen and the empty brush stay
    // set afterwards.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, width + 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// The outlined ellipse most parts are made of. It turns about its own centre, clockwise for
// positive angles, and puts back the painter's pen, brush and transform, so it can be called in
// the middle of other drawing. limb and the car wheels do not restore theirs.
void blob(QPainter& p, QPointF c, double rx, double ry, const QColor& fill, double rotate = 0,
          double line = 1.6)
{
    p.save();
    p.translate(c);
    p.rotate(rotate);
    p.setPen(ink(line));
    p.setBrush(fill);
    p.drawEllipse(QPointF(0, 0), rx, ry);
    p.restore();
}

// Drawn after the limb that leads to it, so the skin covers the round end of the sleeve.
void hand(QPainter& p, QPointF c, double r) { blob(p, c, r, r, kSkin, 0, 1.4); }

// --- Head and face --------------------------------------------------------------------------

enum class Eyes { Open, Closed, Happy, Wide, Squeeze, Sleepy, Teary };
// mouth has no default branch, so a value without a case there gives a face with no mouth.
// Pacifier and the two Chew values draw more than lips: the toy over the mouth, or a full cheek on
// the picture's left or right.
enum class Mouth { Smile, Grin, O, Cry, Pacifier, ChewLeft, ChewRight, Yawn, Flat, Cat };

// What head needs to know to draw one expression. A default Face looks straight ahead with open
// eyes and a smile, so poses set just what differs.
struct Face {
    QPointF turn;     // where the face is turned, -1..1 (x to the right, y down)
    // Added to turn before it reaches the eyes, so the eyes follow the head even when this stays
    // at zero.
    QPointF gaze;     // where the eyes look besides
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    // Leaves just the hood's back, its ears and a bit of cheek. Eyes, mouth, tears and sweat are
    // then ignored, and of turn only x counts.
    bool back = false;    // seen from behind
    // Has no effect together with Eyes::Happy.
    bool tears = false;
    bool sweat = false;
};

// head calls this twice, before and after painting the hood, and each kind answers to one of the
// calls: kitten ears to the first, so the hood covers their base, puppy ears to the second, so
// they lie over it. Leaving out either call would cost one character its ears.
void ears(QPainter& p, const Character& ch, QPointF c, double r, QPointF turn, bool front)
{
    // Both ears slide the same way as the head turns: a full turn moves them 0.12 of the radius,
    // about 3.5 pixels at a radius of 29. It is added after the mirroring by side, otherwise the
    // ears would move apart.
    const double shift = turn.x() * r * 0.12;
    if (ch.ears == Ears::Kitten) {
        if (front) return;  // kitten ears stand behind the hood's rim
        for (int side : {-1, 1}) {
            QPainterPath ear;
            ear.moveTo(c + QPointF(side * r * 0.86 + shift, -r * 0.3));
            ear.lineTo(c + QPointF(side * r * 0.78 + shift, -r * 1.2));
            ear.lineTo(c + QPointF(side * r * 0.16 + shift, -r * 0.86));
            ear.closeSubpath();
            p.setPen(ink());
            p.setBrush(ch.hood);
            p.drawPath(ear);
            QPainterPath inner;
            // The inner triangle has no outline and keeps clear of the outer one on all sides, so
            // the ear's ink stays whole.
            inner.moveTo(c + QPointF(side * r * 0.74 + shift, -r * 0.52));
            inner.lineTo(c + QPointF(side * r * 0.72 + shift, -r * 1.02));
            inner.lineTo(c + QPointF(side * r * 0.36 + shift, -r * 0.8));
            inner.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(ch.earInner);
            p.drawPath(inner);
        }
        return;
    }
    if (!front) return;  // puppy ears hang over the hood's sides
    for (int side : {-1, 1}) {
        // Positive for the ear on the side the head turns to, negative for the other. At turn 1
        // the right ear sits at 0.9 + 0.12 = 1.02 radii from the centre and the left one at 0.78 -
        // 0.12 = 0.66, so the far ear draws in toward the head.
        const double hide = side * turn.x();  // the far ear slips behind
        const QPointF at = c + QPointF(side * r * (0.9 - 0.12 * std::max(0.0, -hide)) + shift,
                                       r * 0.02);
        // The opposite angles make the lower ends swing outward on both sides.
        blob(p, at, r * 0.27, r * 0.52, ch.earInner, side * -14);
    }
}

// Closed, Happy and Squeeze are single strokes and return early; the other kinds share the full
// eye below the switch. In the Squeeze case gaze is not a direction: head passes the eye's side in
// x, -1 or 1. All sizes derive from the head's radius r, so the eye fits any head.
void eye(QPainter& p, QPointF e, double r, Eyes kind, QPointF gaze)
{
    const double rx = r * 0.165, ry = r * 0.205;
    switch (kind) {
    // The middle control point lies below the ends, so the lid curves down like a sleeping eye.
    // Happy puts it above the ends and gets the laughing arch.
    case Eyes::Closed: {
        QPainterPath arc;
        arc.moveTo(e + QPointF(-rx, -ry * 0.1));
        arc.quadTo(e + QPointF(0, ry * 0.75), e + QPointF(rx, -ry * 0.1));
        p.setPen(ink(1.7));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        return;
    }
    case Eyes::Happy: {
        QPainterPath arc;
        arc.moveTo(e + QPointF(-rx, ry * 0.35));
        arc.quadTo(e + QPointF(0, -ry * 0.9), e + QPointF(rx, ry * 0.35));
        p.setPen(ink(1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        return;
    }
    case Eyes::Squeeze: {
        // > and <, pointing inward: held tight shut
        const double side = gaze.x();  // -1 for the left eye, +1 for the right
        QPainterPath v;
        v.moveTo(e + QPointF(-side * rx, -ry * 0.6));
        v.lineTo(e + QPointF(side * rx * 0.8, 0));
        v.lineTo(e + QPointF(-side * rx, ry * 0.6));
        p.setPen(ink(1.8));
        p.setBrush(Qt::NoBrush);
        p.drawPath(v);
        return;
    }
    // Open, Wide, Sleepy and Teary arrive here and go on to the full eye.
    default:
        break;
    }
    // A startled eye is 12 percent larger while its iris shrinks from 0.8 to 0.62, so white shows
    // all round the iris.
    const double grow = kind == Eyes::Wide ? 1.12 : 1.0;
    const double iris = kind == Eyes::Wide ? 0.62 : 0.8;
    const QRectF white(e.x() - rx * grow, e.y() - ry * grow, 2 * rx * grow, 2 * ry * grow);
    p.setPen(ink(1.3));
    p.setBrush(kSclera);
    p.drawEllipse(white);
    p.save();
    QPainterPath clip;
    clip.addEllipse(white);
    // Keeps the iris inside the white. For look(1, 0) the turn of 1 and the gaze of 0.8 add up to
    // 1.8, which moves the iris by 0.576 of rx; with its own 0.8 it would reach 1.376, well past
    // the rim.
    p.setClipPath(clip);
    const QPointF ic = e + QPointF(gaze.x() * rx * 0.32, gaze.y() * ry * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(kIris);
    p.drawEllipse(ic, rx * iris, ry * iris);
    p.setBrush(QColor(40, 24, 22));
    p.drawEllipse(ic + QPointF(0, ry * 0.08), rx * iris * 0.5, ry * iris * 0.5);
    p.setBrush(kShine);
    // Larger highlights are what makes an eye look wet. Highlights move with the iris, not with
    // the white.
    const double big = kind == Eyes::Teary ? 0.42 : 0.3;
    p.drawEllipse(ic + QPointF(-rx * 0.3, -ry * 0.34), rx * big, rx * big);
    p.drawEllipse(ic + QPointF(rx * 0.32, ry * 0.3), rx * 0.14, rx * 0.14);
    if (kind == Eyes::Sleepy) {
        // the upper lid half down
        p.setBrush(kSkin);
        // The lid is a plain rectangle of skin; the clip still in force trims it to the eye's
        // round shape. The extra pixel at the sides and top avoids a sliver of white at the edge.
        p.drawRect(QRectF(white.x() - 1, white.y() - 1, white.width() + 2, white.height() * 0.52 + 1));
    }
    p.restore();
    // The lid's edge is drawn after the clip is gone, so that the line keeps its full width and
    // round ends at the corners of the eye.
    if (kind == Eyes::Sleepy) {
        p.setPen(ink(1.6));
        p.drawLine(QPointF(white.left(), white.top() + white.height() * 0.52),
                   QPointF(white.right(), white.top() + white.height() * 0.52));
    }
}

// Draws round the anchor m with sizes in fractions of the head's radius r. The painter's pen and
// brush are left as the last shape set them.
void mouth(QPainter& p, QPointF m, double r, Mouth kind, const Character& ch)
{
    // QPainter fills open curves too, as if their ends were joined. Without this a smile would be
    // filled with the colour of whatever was drawn before.
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case Mouth::Smile: {
        QPainterPath s;
        s.moveTo(m + QPointF(-r * 0.13, -r * 0.02));
        s.quadTo(m + QPointF(0, r * 0.13), m + QPointF(r * 0.13, -r * 0.02));
        p.setPen(ink(1.6));
        p.drawPath(s);
        break;
    }
    case Mouth::Cat: {  // a small "w"
        QPainterPath s;
        s.moveTo(m + QPointF(-r * 0.15, -r * 0.02));
        s.quadTo(m + QPointF(-r * 0.075, r * 0.1), m + QPointF(0, -r * 0.01));
        s.quadTo(m + QPointF(r * 0.075, r * 0.1), m + QPointF(r * 0.15, -r * 0.02));
        p.setPen(ink(1.5));
        p.drawPath(s);
        break;
    }
    case Mouth::Flat:
        p.setPen(ink(1.6));
        p.drawLine(m + QPointF(-r * 0.07, r * 0.02), m + QPointF(r * 0.07, r * 0.02));
        break;
    case Mouth::Grin:
    case Mouth::Cry: {
        // Grin and Cry are one shape with different measures: crying is wider, deeper, and has an
        // upper lip that arches up, where the grin's sags a little.
        const double w = kind == Mouth::Cry ? 0.19 : 0.16, h = kind == Mouth::Cry ? 0.24 : 0.19;
        QPainterPath open;
        open.moveTo(m + QPointF(-r * w, -r * 0.04));
        open.quadTo(m + QPointF(0, kind == Mouth::Cry ? -r * 0.1 : r * 0.01), m + QPointF(r * w, -r * 0.04));
        open.quadTo(m + QPointF(r * w * 0.9, r * h), m + QPointF(0, r * h));
        open.quadTo(m + QPointF(-r * w * 0.9, r * h), m + QPointF(-r * w, -r * 0.04));
        p.setPen(ink(1.5));
        p.setBrush(kMouth);
        p.drawPath(open);
        p.save();
        // The tongue is an ellipse centred near the lower lip, so about half of it would hang out
        // of the mouth without this clip.
        p.setClipPath(open);
        p.setPen(Qt::NoPen);
        p.setBrush(kTongue);
        p.drawEllipse(m + QPointF(0, r * h * 0.95), r * w * 0.62, r * h * 0.45);
        p.restore();
        break;
    }
    case Mouth::O:
    case Mouth::Yawn:
        p.setPen(ink(1.4));
        p.setBrush(kMouth);
        if (kind == Mouth::O)
            p.drawEllipse(m + QPointF(0, r * 0.04), r * 0.075, r * 0.09);
        else
            p.drawEllipse(m + QPointF(0, r * 0.08), r * 0.1, r * 0.16);
        break;
    case Mouth::Pacifier: {
        // ring below, shield over the mouth, a knob in the middle
        p.setPen(QPen(QColor(246, 132, 170), r * 0.07));
        p.setBrush(Qt::NoBrush);
        // The ring goes first because the shield has to cover its upper part; the ring then seems
        // to hang from behind the shield.
        p.drawEllipse(m + QPointF(0, r * 0.2), r * 0.11, r * 0.1);
        blob(p, m + QPointF(0, r * 0.04), r * 0.22, r * 0.13, QColor(140, 200, 246), 0, 1.4);
        blob(p, m + QPointF(0, r * 0.05), r * 0.07, r * 0.06, QColor(246, 132, 170), 0, 1.2);
        break;
    }
    case Mouth::ChewLeft:
    case Mouth::ChewRight: {
        const double side = kind == Mouth::ChewLeft ? -1 : 1;
        // a round cheek full of candy
        p.setPen(Qt::NoPen);
        p.setBrush(kSkin);
        // Lies over the edge of the lips' area, with its own outline, so the cheek seems to bulge.
        // The lips are drawn after it as a small wave.
        blob(p, m + QPointF(side * r * 0.36, -r * 0.06), r * 0.2, r * 0.17, kSkin, 0, 1.3);
        p.setPen(Qt::NoPen);
        p.setBrush(kCheek);
        p.drawEllipse(m + QPointF(side * r * 0.38, -r * 0.08), r * 0.12, r * 0.08);
        QPainterPath s;
        s.moveTo(m + QPointF(-r * 0.1, 0));
        s.quadTo(m + QPointF(-r * 0.04, r * 0.06), m + QPointF(0, 0));
        s.quadTo(m + QPointF(r * 0.04, -r * 0.06), m + QPointF(r * 0.1, 0));
        p.setPen(ink(1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(s);
        break;
    }
    }
    Q_UNUSED(ch);
}

// The head: hood with ears, the face in its opening (or the hood's back).
void head(QPainter& p, const Character& ch, QPointF c, double r, const Face& f)
{
    // Painting order decides what hides what: back ears, hood, opening with shade and skin, hair
    // and cheeks, the rim again, eyes, mouth, front ears, and at last the sweat drop. Callers add
    // hoodMark after this, on top of the hood.
    ears(p, ch, c, r, f.turn, false);
    p.setPen(ink(1.8));
    p.setBrush(ch.hood);
    // The head is slightly flat, 0.95 of its width in height. The clips and the second rim further
    // down repeat these radii and have to change with them.
    p.drawEllipse(c, r, r * 0.95);

    if (f.back) {
        // the back of the hood: a seam, a cheek peeping out on the turned side
        p.setPen(QPen(ch.hoodShade, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath seam;
        // The seam bends away from the turned side. For a turn of -0.6 and a radius of 24 its ends
        // lie 2.9 pixels to the right and its middle is pulled toward 5, as on a ball that has
        // rolled left.
        seam.moveTo(c + QPointF(-f.turn.x() * r * 0.2, -r * 0.9));
        seam.quadTo(c + QPointF(-f.turn.x() * r * 0.35, 0), c + QPointF(-f.turn.x() * r * 0.2, r * 0.9));
        p.drawPath(seam);
        // A turn of exactly 0 counts as right, so one cheek shows even when the back is seen
        // straight on.
        const double side = f.turn.x() < 0 ? -1 : 1;
        p.save();
        QPainterPath hoodClip;
        // The cheek is centred almost on the hood's edge and would stick out by 0.14 of the
        // radius. The clip lets it pass the edge by 2 pixels, enough for a small bulge.
        hoodClip.addEllipse(c, r + 2, r * 0.95 + 2);
        p.setClipPath(hoodClip);
        blob(p, c + QPointF(side * r * 0.98, r * 0.28), r * 0.16, r * 0.34, kSkin, 0, 1.4);
        p.restore();
        ears(p, ch, c, r, f.turn, true);
        return;
    }

    // The face moves inside the hood as the head turns. It rests 0.12 of the radius below the
    // hood's centre, so the hood shows more above the forehead than under the chin.
    const QPointF fc = c + QPointF(f.turn.x() * r * 0.2, r * 0.12 + f.turn.y() * r * 0.14);
    const double frx = r * 0.76, fry = r * 0.68;
    // the opening stays inside the hood however far the face turns
    p.save();
    QPainterPath hood;
    // Needed for strong turns: with a radius of 29 and a turn of 1 the shaded opening would reach
    // 29.6 pixels from the centre, beyond the hood itself. The 1.2 taken off keeps skin and shade
    // away from the rim's ink.
    hood.addEllipse(c, r - 1.2, r * 0.95 - 1.2);
    p.setClipPath(hood);
    // the hood's shade inside the opening
    p.setPen(Qt::NoPen);
    p.setBrush(ch.hoodShade);
    // A little larger than the face that follows and moved up, so it remains visible as a dark
    // ring, widest at the top.
    p.drawEllipse(fc + QPointF(0, -r * 0.04), frx + r * 0.06, fry + r * 0.05);
    QPainterPath face;
    face.addEllipse(fc, frx, fry);
    p.setPen(ink(1.5));
    p.setBrush(kSkin);
    p.drawPath(face);

    p.save();
    // Intersecting keeps the hood's clip in force. A plain setClipPath would replace it, and hair
    // and cheeks could then run over the hood's edge when the face is turned.
    p.setClipPath(face, Qt::IntersectClip);
    // fringe: three soft locks along the top of the opening
    QPainterPath hair;
    const double top = fc.y() - fry, hairLine = fc.y() - fry * 0.42 + f.turn.y() * r * 0.04;
    // The hair's outer corners lie 2 pixels outside the face, so the outline along the top and
    // sides falls outside the clip and just the lower edge shows its ink.
    hair.moveTo(fc.x() - frx - 2, top - 2);
    hair.lineTo(fc.x() + frx + 2, top - 2);
    hair.lineTo(fc.x() + frx + 2, hairLine - r * 0.1);
    // Counts down because the path has arrived at the right end and must go back to the left. Each
    // curve spans a third of the opening's width and hangs 0.12 of the radius at its control point
    // between ends that lie higher.
    for (int i = 2; i >= 0; --i) {
        const double x0 = fc.x() - frx + (i + 1) * (2 * frx / 3) + f.turn.x() * r * 0.05;
        const double x1 = x0 - 2 * frx / 3;
        hair.quadTo(QPointF((x0 + x1) / 2, hairLine + r * 0.12), QPointF(x1, hairLine - r * 0.06));
    }
    hair.closeSubpath();
    p.setPen(ink(1.3));
    p.setBrush(kHair);
    p.drawPath(hair);
    // cheeks
    p.setPen(Qt::NoPen);
    // Still inside both clips, so on a turned head the farther blush is cut off by the edge of the
    // face and does not spill onto the hood.
    p.setBrush(kCheek);
    for (int side : {-1, 1})
        p.drawEllipse(fc + QPointF(side * r * 0.47 + f.turn.x() * r * 0.1, r * 0.26), r * 0.14, r * 0.085);
    // The first restore drops the face clip, the second the hood clip. Eyes, tears and ears come
    // later and need to draw without either.
    p.restore();
    p.restore();
    p.setPen(ink(1.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r * 0.95);

    // May go beyond 1: look sets gaze to 0.8 of turn, so the sum is 1.8 times the turn. eye copes
    // with that by clipping the iris.
    const QPointF gaze = f.turn + f.gaze;
    for (int side : {-1, 1}) {
        // Features slide by different amounts on a turn, on top of the face's own shift: hair 0.05
        // of the radius, cheeks 0.1, eyes 0.12, mouth 0.14. What stands out further moves more,
        // which gives the flat drawing some depth. Keep that order when tuning them.
        const QPointF e = fc + QPointF(side * r * 0.29 + f.turn.x() * r * 0.12, r * 0.04 + f.turn.y() * r * 0.06);
        // For squeezed eyes the second value carries the side and not a direction, as eye expects.
        eye(p, e, r, f.eyes, f.eyes == Eyes::Squeeze ? QPointF(side, 0) : gaze);
        // Two drops under each eye, the lower one smaller and further out, following the cheek.
        // They are skipped for laughing eyes.
        if (f.tears && f.eyes != Eyes::Happy) {
            blob(p, e + QPointF(side * r * 0.1, r * 0.3), r * 0.06, r * 0.1, kTear, 0, 1.0);
            blob(p, e + QPointF(side * r * 0.14, r * 0.5), r * 0.045, r * 0.07, kTear, 0, 1.0);
        }
    }
    mouth(p, fc + QPointF(f.turn.x() * r * 0.14, r * 0.37 + f.turn.y() * r * 0.05), r, f.mouth, ch);
    ears(p, ch, c, r, f.turn, true);

    if (f.sweat) {
        QPainterPath drop;
        // Fixed at the upper right of the head; it does not move with the turn.
        const QPointF d = c + QPointF(r * 0.95, -r * 0.5);
        drop.moveTo(d + QPointF(0, -r * 0.16));
        drop.quadTo(d + QPointF(r * 0.12, r * 0.04), d + QPointF(0, r * 0.08));
        drop.quadTo(d + QPointF(-r * 0.12, r * 0.04), d + QPointF(0, -r * 0.16));
        p.setPen(ink(1.1));
        p.setBrush(kTear);
        p.drawPath(drop);
    }
}

// A kitten bow on Poteri's hood, a sprig on Koromi's.
void hoodMark(QPainter& p, const Character& ch, QPointF c, double r, QPointF turn)
{
    // Place of the bow, which follows the turn at the same rate as the ears. The other branch does
    // not use it and paints two darker spots on the hood at places of its own. Call this after
    // head, whose hood would otherwise cover the marks.
    const QPointF at = c + QPointF(r * 0.5 + turn.x() * r * 0.12, -r * 0.74);
    if (ch.ears == Ears::Kitten) {
        const QColor bow(255, 236, 120);
        blob(p, at + QPointF(-r * 0.12, 0), r * 0.13, r * 0.09, bow, -20, 1.2);
        blob(p, at + QPointF(r * 0.12, 0), r * 0.13, r * 0.09, bow, 20, 1.2);
        blob(p, at, r * 0.06, r * 0.06, QColor(255, 196, 70), 0, 1.2);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(ch.hoodShade);
        p.drawEllipse(c + QPointF(-r * 0.46 + turn.x() * r * 0.1, -r * 0.62), r * 0.16, r * 0.12);
        p.drawEllipse(c + QPointF(r * 0.62 + turn.x() * r * 0.1, -r * 0.46), r * 0.1, r * 0.08);
    }
}

// Lines stand 4 pixels apart and each is 2 shorter than the one above: a length of 9 gives 9, 7
// and 5. They run from at toward side, -1 for left and 1 for right. With length below 2 * (count -
// 1) the last lines would turn round.
void motionLines(QPainter& p, QPointF at, double length, int count, double side)
{
    p.setPen(QPen(QColor(150, 130, 120), 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        const QPointF a = at + QPointF(0, i * 4.0);
        p.drawLine(a, a + QPointF(side * (length - i * 2), 0));
    }
}

// at is the upper left corner of the letter and size both its width and its height.
void zee(QPainter& p, QPointF at, double size)
{
    p.setPen(ink(1.3));
    p.setBrush(Qt::NoBrush);
    QPainterPath z;
    z.moveTo(at);
    z.lineTo(at + QPointF(size, 0));
    z.lineTo(at + QPointF(0, size));
    z.lineTo(at + QPointF(size, size));
    p.drawPath(z);
}

// --- Toy cars -------------------------------------------------------------------------------

enum class Car { Hatchback, Bus, BoxCar };

// Pen and brush are left changed afterwards, so car draws its wheels last.
void wheel(QPainter& p, QPointF c, double r)
{
    blob(p, c, r, r, QColor(64, 62, 72), 0, 1.3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 196, 206));
    p.drawEllipse(c, r * 0.45, r * 0.45);
}

// A toy car in box, facing left (or right when mirrored by the caller's transform).
void car(QPainter& p, Car kind, QRectF box, bool facingRight = false)
{
    p.save();
    if (facingRight) {
        // Moving by twice the centre and then flipping sends x to 2 * centre - x, so the car turns
        // round inside its own box. For a box from 56 to 102 the centre is 79, and 56 and 102
        // change places. The caller need not adjust the box.
        p.translate(box.center().x() * 2, 0);
        p.scale(-1, 1);
    }
    const double w = box.width(), h = box.height(), x = box.x(), y = box.y();
    const QColor glass(176, 220, 246);
    // The wheels are centred at 0.8 of the height, so with this radius they stand on the lower
    // edge of the box. That edge is the ground for placing a car.
    const double wr = h * 0.2;
    switch (kind) {
    case Car::Hatchback: {
        const QColor red(230, 72, 72);
        QPainterPath body;
        // The outline runs clockwise from the lower left: up the nose, along the bonnet, over the
        // roof and down the tail. The nose is at the left.
        body.moveTo(x + w * 0.04, y + h * 0.78);
        body.lineTo(x + w * 0.04, y + h * 0.55);
        body.quadTo(x + w * 0.06, y + h * 0.42, x + w * 0.22, y + h * 0.4);
        body.quadTo(x + w * 0.32, y + h * 0.08, x + w * 0.55, y + h * 0.06);
        body.quadTo(x + w * 0.86, y + h * 0.06, x + w * 0.94, y + h * 0.36);
        body.lineTo(x + w * 0.96, y + h * 0.78);
        body.closeSubpath();
        p.setPen(ink(1.5));
        p.setBrush(red);
        p.drawPath(body);
        QPainterPath win;
        win.moveTo(x + w * 0.28, y + h * 0.4);
        win.quadTo(x + w * 0.36, y + h * 0.16, x + w * 0.52, y + h * 0.15);
        win.lineTo(x + w * 0.52, y + h * 0.4);
        win.closeSubpath();
        // The rear window is added to the same path, so one call fills and outlines both panes.
        win.addRoundedRect(QRectF(x + w * 0.57, y + h * 0.15, w * 0.28, h * 0.25), 2, 2);
        p.setPen(ink(1.1));
        p.setBrush(glass);
        p.drawPath(win);
        blob(p, QPointF(x + w * 0.08, y + h * 0.5), w * 0.03, h * 0.06, QColor(255, 238, 130), 0, 1.0);
        wheel(p, QPointF(x + w * 0.24, y + h * 0.8), wr);
        wheel(p, QPointF(x + w * 0.76, y + h * 0.8), wr);
        break;
    }
    case Car::Bus: {
        const QColor green(128, 204, 120), cream(255, 244, 200);
        p.setPen(ink(1.5));
        p.setBrush(green);
        p.drawRoundedRect(QRectF(x + w * 0.02, y + h * 0.06, w * 0.96, h * 0.72), h * 0.16, h * 0.16);
        p.setPen(Qt::NoPen);
        p.setBrush(cream);
        p.drawRect(QRectF(x + w * 0.04, y + h * 0.5, w * 0.92, h * 0.1));
        p.setPen(ink(1.1));
        p.setBrush(glass);
        p.drawRoundedRect(QRectF(x + w * 0.05, y + h * 0.16, w * 0.12, h * 0.28), 2, 2);  // windscreen
        // Four panes begin at 24, 42, 60 and 78 percent of the width; the last ends at 91. They
        // are less tall than the windscreen, which leaves room under the first one for the door.
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(x + w * (0.24 + i * 0.18), y + h * 0.16, w * 0.13, h * 0.22), 1.5, 1.5);
        p.setBrush(QColor(96, 168, 92));
        p.drawRect(QRectF(x + w * 0.2, y + h * 0.44, w * 0.08, h * 0.3));  // door
        blob(p, QPointF(x + w * 0.05, y + h * 0.64), w * 0.02, h * 0.05, QColor(255, 238, 130), 0, 1.0);
        wheel(p, QPointF(x + w * 0.2, y + h * 0.8), wr);
        wheel(p, QPointF(x + w * 0.8, y + h * 0.8), wr);
        break;
    }
    case Car::BoxCar: {
        const QColor mint(112, 206, 196);
        p.setPen(ink(1.5));
        p.setBrush(mint);
        QPainterPath body;
        // A taller box than the others: the body starts at 4 percent of the height, and its
        // corners round off by 14 percent of it.
        body.addRoundedRect(QRectF(x + w * 0.04, y + h * 0.04, w * 0.92, h * 0.76), h * 0.14, h * 0.14);
        p.drawPath(body);
        p.setPen(ink(1.1));
        p.setBrush(glass);
        p.drawRoundedRect(QRectF(x + w * 0.1, y + h * 0.14, w * 0.34, h * 0.3), 2, 2);
        p.drawRoundedRect(QRectF(x + w * 0.5, y + h * 0.14, w * 0.24, h * 0.3), 2, 2);
        p.drawRoundedRect(QRectF(x + w * 0.78, y + h * 0.14, w * 0.12, h * 0.3), 2, 2);  // the odd rear window
        blob(p, QPointF(x + w * 0.07, y + h * 0.58), w * 0.03, h * 0.05, QColor(255, 238, 130), 0, 1.0);
        wheel(p, QPointF(x + w * 0.24, y + h * 0.8), wr);
        wheel(p, QPointF(x + w * 0.76, y + h * 0.8), wr);
        break;
    }
    }
    p.restore();
}

// --- Poteri, sitting (105 x 105) ------------------------------------------------------------

struct PoteriPose {
    // One picture of the sitting girl. A default pose sits with both hands on the floor beside
    // her; hand positions are in picture pixels and are not moved by lifted, so a lifted pose has
    // to bring its own.
    Face face;
    QPointF headAt{52, 40};
    QPointF handL{27, 87}, handR{77, 87};  // where the hands are
    // Chooses when the arms are painted: before the body, or after it and after the toy in front.
    bool handsBehind = false;              // hands behind the body (lifted up high)
    bool lifted = false;                   // held up: body higher, legs dangling
    // May stay empty; poteri tests before calling. The first is painted before the figure, the
    // second over body and feet but under the arms and the head, so that hands can rest on a toy.
    std::function<void(QPainter&)> propBehind, propFront;  // toys
};

QImage poteri(const PoteriPose& pose)
{
    QImage img = canvas(105);
    QPainter p(&img);
    smooth(p);
    const Character& ch = kPoteri;
    // Negative is up. Body, shoulders, hips and head all take it, while the feet and hands have
    // fixed places, so the limbs stretch between the two.
    const double lift = pose.lifted ? -3 : 0;
    const QPointF body(52, 80 + lift);
    const QPointF shoulderL(34, 71 + lift), shoulderR(70, 71 + lift);

    if (pose.propBehind) pose.propBehind(p);
    if (pose.lifted) {
        // legs dangling below the body
        limb(p, QPointF(44, 90 + lift), QPointF(42, 99), 8, ch.suit);
        limb(p, QPointF(60, 90 + lift), QPointF(62, 99), 8, ch.suit);
        blob(p, QPointF(41, 100), 5.5, 4.2, ch.feet, 70);
        blob(p, QPointF(63, 100), 5.5, 4.2, ch.feet, -70);
    }
    if (pose.handsBehind) {
        // Painted before the body, so the romper hides the shoulder ends. The same four calls come
        // again further down for arms in front.
        limb(p, shoulderL, pose.handL, 7, ch.suit);
        limb(p, shoulderR, pose.handR, 7, ch.suit);
        hand(p, pose.handL, 4.4);
        hand(p, pose.handR, 4.4);
    }
    // the romper: round body, a collar and a heart
    blob(p, body, 24, 19.5, ch.suit, 0, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(ch.suitShade);
    p.drawEllipse(body + QPointF(0, 12), 17, 5);
    {
        QPainterPath heart;
        const QPointF h = body + QPointF(0, 4);
        // Same construction as a mirrored pair of curves from the lower tip to the notch and back,
        // in fixed pixels about h.
        heart.moveTo(h + QPointF(0, 4.5));
        heart.cubicTo(h + QPointF(-7, -0.5), h + QPointF(-3.5, -6.5), h + QPointF(0, -2.5));
        heart.cubicTo(h + QPointF(3.5, -6.5), h + QPointF(7, -0.5), h + QPointF(0, 4.5));
        p.setPen(ink(1.1));
        p.setBrush(QColor(246, 120, 150));
        p.drawPath(heart);
    }
    if (!pose.lifted) {
        // legs forward: two round socked feet
        blob(p, QPointF(36, 96), 10, 7, ch.feet, -8);
        blob(p, QPointF(68, 96), 10, 7, ch.feet, 8);
        p.setPen(QPen(ch.hoodShade, 1.2));
        p.drawLine(QPointF(31, 95), QPointF(35, 99));
        p.drawLine(QPointF(73, 95), QPointF(69, 99));
    }
    // The place of this call is what lets hands hold a toy: over the lap and the feet, but before
    // the arms.
    if (pose.propFront) pose.propFront(p);
    if (!pose.handsBehind) {
        limb(p, shoulderL, pose.handL, 7, ch.suit);
        limb(p, shoulderR, pose.handR, 7, ch.suit);
        hand(p, pose.handL, 4.4);
        hand(p, pose.handR, 4.4);
    }
    // Leans the head up to 1.5 pixels toward where she looks, in addition to the face moving
    // inside the hood. The same centre must go to head and hoodMark or the bow slips off.
    const QPointF hc = pose.headAt + QPointF(0, lift) + pose.face.turn * 1.5;
    head(p, ch, hc, 29, pose.face);
    hoodMark(p, ch, hc, 29, pose.face.turn);
    // The painter has to let go of the image before cut reads it.
    p.end();
    return cut(img);
}

// Builds the usual face, with the eyes going further than the head. y counts downward, so a
// negative value looks up.
Face look(double x, double y, Eyes eyes = Eyes::Open, Mouth m = Mouth::Cat)
{
    Face f;
    f.turn = QPointF(x, y);
    f.gaze = QPointF(x, y) * 0.8;
    f.eyes = eyes;
    f.mouth = m;
    return f;
}

// Gives 11 frames. Their order is their meaning: writeList turns positions into file names, so
// inserting a frame in the middle would rename all that follow. The first frame also serves as the
// figure in the about picture.
std::vector<QImage> poteriFaces()
{
    std::vector<QImage> frames;
    PoteriPose open;
    open.face = look(0, 0, Eyes::Open, Mouth::Cat);
    frames.push_back(poteri(open));
    // A copy with just the eyes changed, so blinking moves nothing else.
    PoteriPose shut = open;
    shut.face.eyes = Eyes::Closed;
    frames.push_back(poteri(shut));
    // 2 above, 3 upper right, 4 right, 5 lower right, 6 below, 7 lower left, 8 left, 9 upper left
    const double d = 0.72;
    // Clockwise from straight up. The diagonals use 0.72 on both axes, which makes them about as
    // long as the straight ones.
    const QPointF ways[8] = {{0, -1}, {d, -d}, {1, 0}, {d, d}, {0, 1}, {-d, d}, {-1, 0}, {-d, -d}};
    for (const QPointF& w : ways) {
        PoteriPose pose;
        // The three downward looks have the round mouth, since their y is 0.72 or 1.
        pose.face = look(w.x(), w.y(), Eyes::Open, w.y() > 0.5 ? Mouth::O : Mouth::Cat);
        // a hand reaches out a little toward the pointer's side
        if (w.x() > 0.5) pose.handR = QPointF(82, 80 + w.y() * 6);
        // The hand also follows the height of the look: at the lower left it is at 80 + 0.72 * 6 =
        // 84.3, at the upper left at 75.7.
        if (w.x() < -0.5) pose.handL = QPointF(22, 80 + w.y() * 6);
        // True just for straight up, as the diagonals stop at -0.72. Both hands are raised a
        // little for it.
        if (w.y() < -0.9) {
            pose.face.mouth = Mouth::Smile;
            pose.handL = QPointF(30, 80);
            pose.handR = QPointF(74, 80);
        }
        frames.push_back(poteri(pose));
    }
    PoteriPose held;
    held.face = look(0, -0.1, Eyes::Wide, Mouth::O);
    held.face.sweat = true;
    held.lifted = true;
    // The raised arms run up beside the head and are painted before body and head, which cover
    // whatever part of them they meet.
    held.handsBehind = true;
    held.handL = QPointF(16, 46);
    held.handR = QPointF(88, 46);
    frames.push_back(poteri(held));
    return frames;
}

// Two frames, the car pushed on the floor and then held up. The raised car is 35 x 21 against 40 x
// 24, nearly the same proportions at a smaller size.
std::vector<QImage> poteriHatchback()
{
    std::vector<QImage> frames;
    PoteriPose floor;
    floor.face = look(0.1, 0.8, Eyes::Happy, Mouth::Smile);
    floor.propFront = [](QPainter& p) { car(p, Car::Hatchback, QRectF(33, 78, 40, 24)); };
    floor.handL = QPointF(38, 84);
    floor.handR = QPointF(70, 86);
    frames.push_back(poteri(floor));
    PoteriPose up;
    up.face = look(0.75, -0.35, Eyes::Open, Mouth::Grin);
    // The box is set so that its underside meets the raised right hand, which is painted over it.
    up.propFront = [](QPainter& p) { car(p, Car::Hatchback, QRectF(68, 40, 35, 21)); };
    up.handL = QPointF(22, 62);
    up.handR = QPointF(84, 60);
    frames.push_back(poteri(up));
    return frames;
}

std::vector<QImage> poteriBus()
{
    std::vector<QImage> frames;
    // Left edges of a bus 46 wide: it spans 4 to 50, 30 to 76 and 56 to 102, so it stays inside
    // the 105 pixel picture. ways and mouths go by the same index.
    const double xs[3] = {4, 30, 56};
    const QPointF ways[3] = {{-0.85, 0.55}, {0, 0.85}, {0.85, 0.55}};
    const Mouth mouths[3] = {Mouth::O, Mouth::Grin, Mouth::Smile};
    for (int i = 0; i < 3; ++i) {
        PoteriPose pose;
        pose.face = look(ways[i].x(), ways[i].y(), i == 1 ? Eyes::Happy : Eyes::Open, mouths[i]);
        const double x = xs[i];
        pose.propFront = [x, i](QPainter& p) {
            // The bus faces left in the first two frames and right in the last.
            car(p, Car::Bus, QRectF(x, 80, 46, 23), i == 2);
            // Lines trail behind the bus: to its right when it heads left, to its left when it
            // heads right. The middle frame has none.
            if (i != 1) motionLines(p, QPointF(i == 0 ? x + 48 : x - 2, 85), 9, 3, i == 0 ? 1 : -1);
        };
        // The hand nearest the bus reaches for it; in the middle frame both do. The other hand
        // keeps its default place.
        if (i == 0) pose.handL = QPointF(36, 84);
        if (i == 1) { pose.handL = QPointF(40, 84); pose.handR = QPointF(66, 84); }
        if (i == 2) pose.handR = QPointF(70, 84);
        frames.push_back(poteri(pose));
    }
    return frames;
}

std::vector<QImage> poteriBoxCar()
{
    std::vector<QImage> frames;
    // 0 the car waits beside her, 1 and 2 it rolls away, 3 it has arrived: hooray
    PoteriPose wait;
    wait.face = look(-0.7, 0.6, Eyes::Open, Mouth::Cat);
    // Turned to face right, the way the car rolls through the next frames.
    wait.propFront = [](QPainter& p) { car(p, Car::BoxCar, QRectF(3, 74, 30, 26), true); };
    wait.handL = QPointF(27, 82);
    frames.push_back(poteri(wait));
    // With the first and last frames the car's left edge goes 3, 32, 56, 73.
    const double xs[2] = {32, 56};
    for (int i = 0; i < 2; ++i) {
        PoteriPose roll;
        // Her look follows the car to the right, from 0.3 to 0.8.
        roll.face = look(0.3 + i * 0.5, 0.7, i ? Eyes::Open : Eyes::Happy, Mouth::Grin);
        const double x = xs[i];
        roll.propFront = [x](QPainter& p) {
            car(p, Car::BoxCar, QRectF(x, 76, 30, 26), true);
            motionLines(p, QPointF(x - 3, 83), 10, 3, -1);
        };
        roll.handR = QPointF(i ? 74 : 60, 84);
        frames.push_back(poteri(roll));
    }
    PoteriPose hooray;
    hooray.face = look(0.3, -0.1, Eyes::Happy, Mouth::Grin);
    // Painted behind her here, unlike the earlier frames: the car begins at 73, and her body and
    // foot cover its near end.
    hooray.propBehind = [](QPainter& p) { car(p, Car::BoxCar, QRectF(73, 74, 30, 26), true); };
    hooray.handsBehind = false;
    hooray.handL = QPointF(18, 52);
    hooray.handR = QPointF(86, 52);
    frames.push_back(poteri(hooray));
    return frames;
}

// --- Koromi (90 x 90) -----------------------------------------------------------------------

void koromiTail(QPainter& p, QPointF at, double side)
{
    QPainterPath tail;
    // Curls from the base outward and up, ending 7 pixels to the side and 11 higher. Drawn twice,
    // 6.6 and 3.6 wide, which leaves an outline of 1.5; the empty brush keeps the curl from being
    // filled.
    tail.moveTo(at);
    tail.cubicTo(at + QPointF(side * 8, 0), at + QPointF(side * 10, -6), at + QPointF(side * 7, -11));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 6.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
    p.setPen(QPen(kKoromi.hood, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(tail);
}

// badge runs from -1 to 1 and slides the star round the chest; the special value NaN means that
// the back is seen and no star is drawn. NaN equals nothing, not even itself, so the test has to
// use isnan.
void koromiBody(QPainter& p, QPointF c, double rx, double ry, double badge = 0)
{
    const Character& ch = kKoromi;
    blob(p, c, rx, ry, ch.suit, 0, 1.8);
    if (std::isnan(badge)) return;  // seen from behind
    // a little yellow star on the chest (badge: how far it has turned toward a side)
    QPainterPath star;
    // At a badge of -0.8 and rx 16.5 the star moves 7.3 pixels to the left and narrows to 72
    // percent of its width, as if seen round the side of the body.
    const QPointF s = c + QPointF(badge * rx * 0.55, -1);
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double rr = i % 2 ? 2.4 : 5.2;
        const QPointF pt = s + QPointF(std::cos(a) * (1 - std::fabs(badge) * 0.35), std::sin(a)) * rr;
        if (i == 0) star.moveTo(pt);
        else star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(ink(1.0));
    p.setBrush(QColor(255, 222, 96));
    p.drawPath(star);
}

void shoe(QPainter& p, QPointF at, double facing)  // facing -1 left, +1 right, 0 front
{
    // Compares exactly, which works because the callers pass plain 0, -1 or 1. From the side the
    // shoe is longer, flatter and pushed 1.5 pixels toward its toe.
    if (facing == 0)
        blob(p, at, 6, 4.4, kKoromi.feet, 0, 1.5);
    else
        blob(p, at + QPointF(facing * 1.5, 0), 6.8, 4.0, kKoromi.feet, 0, 1.5);
}

// Walking toward the left, seen from the side; step 0..3: the near foot forward, passing, the far
// foot forward, passing.
QImage koromiWalkSide(int step)
{
    QImage img = canvas(90);
    QPainter p(&img);
    smooth(p);
    const Character& ch = kKoromi;
    // The body rises by 1.5 pixels in the passing steps, when the legs are under it, and sinks
    // when they are spread.
    const double bob = step % 2 ? -1.5 : 0;
    // step indexes these tables directly and must be 0 to 3. The far foot takes the near foot's
    // places two steps later, so both legs make the same movement and step 3 leads back to step 0.
    // The hands swing against the feet: in step 0 the near foot is forward at 35 and the near hand
    // back at 55.
    const QPointF nearFoot[4] = {{35, 83}, {46, 84}, {57, 80}, {49, 78}};
    const QPointF farFoot[4] = {{57, 80}, {49, 78}, {35, 83}, {46, 84}};
    const QPointF nearHand[4] = {{55, 66}, {47, 68}, {37, 64}, {47, 68}};
    const QPointF farHand[4] = {{37, 64}, {48, 67}, {55, 66}, {48, 67}};
    const QPointF hip(47, 70 + bob), shoulder(47, 53 + bob);
    // Lets the hands bob along with the body. The feet are left out on purpose of the ground they
    // stand on.
    const auto lifted = [&](QPointF q) { return q + QPointF(0, bob); };

    // Parts are painted from the far side to the near one: far arm and leg in the darker cloth,
    // tail, body, near leg, head, and the near arm last. A changed order would put the far limbs
    // in front.
    limb(p, shoulder + QPointF(2, 0), lifted(farHand[step]), 6.5, ch.suitShade);
    hand(p, lifted(farHand[step]), 3.8);
    limb(p, hip + QPointF(2, 0), farFoot[step], 7.5, ch.suitShade);
    shoe(p, farFoot[step], -1);
    koromiTail(p, QPointF(62, 66 + bob), 1);
    // The star slides to the left edge, matching the head's turn of -0.85.
    koromiBody(p, QPointF(47, 60 + bob), 16.5, 15, -0.8);
    limb(p, hip, nearFoot[step], 7.5, ch.suit);
    shoe(p, nearFoot[step], -1);

    Face f;
    f.turn = QPointF(-0.85, 0.05);
    f.gaze = QPointF(-0.5, 0);
    f.mouth = step % 2 ? Mouth::Smile : Mouth::O;
    const QPointF hc(43, 29 + bob);
    head(p, ch, hc, 24, f);
    hoodMark(p, ch, hc, 24, f.turn);
    limb(p, shoulder, lifted(nearHand[step]), 6.5, ch.suit);
    hand(p, lifted(nearHand[step]), 3.8);
    p.end();
    return cut(img);
}

// Walking away up and to the left, seen from behind: feet and arms take turns.
QImage koromiWalkBack(int step)
{
    QImage img = canvas(90);
    QPainter p(&img);
    smooth(p);
    const Character& ch = kKoromi;
    const double bob = step % 2 ? -1.5 : 0;
    // which foot is up: the left one in step 0, none in the passing steps, the right one in 2
    const double upL = step == 0 ? 4 : step == 2 ? 0 : 1.5, upR = step == 2 ? 4 : step == 0 ? 0 : 1.5;
    // Each arm rises while the foot on its own side is up: in step 0 the left hand is at 62 and
    // the right at 68. The passing steps 1 and 3 have the same values throughout and so give the
    // same picture.
    const double swingL = step == 0 ? -3 : step == 2 ? 3 : 0;
    const QPointF body(46, 59 + bob);
    limb(p, QPointF(40, 69 + bob), QPointF(38, 81 - upL), 7.5, ch.suit);
    limb(p, QPointF(52, 69 + bob), QPointF(54, 81 - upR), 7.5, ch.suit);
    blob(p, QPointF(38, 84 - upL), 5.6, 3.8, ch.feet, 0, 1.5);
    blob(p, QPointF(54, 84 - upR), 5.6, 3.8, ch.feet, 0, 1.5);
    const QPointF handL(28, 65 + bob + swingL), handR(64, 65 + bob - swingL);
    limb(p, QPointF(33, 53 + bob), handL, 6.5, ch.suit);
    limb(p, QPointF(59, 53 + bob), handR, 6.5, ch.suit);
    hand(p, handL, 3.8);
    hand(p, handR, 3.8);
    // NaN asks for a body without the star, since this is the back.
    koromiBody(p, body, 16.5, 15, std::nan(""));
    // After the body here, because from behind the tail is on the near side.
    koromiTail(p, QPointF(47, 69 + bob), 1);

    Face f;
    f.back = true;
    f.turn = QPointF(-0.6, -0.4);
    // Set 2 pixels left of the body's centre, leaning the way the figure walks. hoodMark is not
    // called for the back view.
    head(p, ch, QPointF(44, 28 + bob), 24, f);
    p.end();
    return cut(img);
}

// One picture of the puppy seen from the front. With neither flag set it stands; if both are set,
// sitting wins. Hands are in picture pixels, so each posture needs hands that suit its shoulders.
struct KoromiPose {
    Face face;
    bool sitting = false;
    bool lifted = false;
    QPointF handL{25, 66}, handR{65, 66};
    // When true the arms are painted after the head, so a hand can cover an eye or rest at the
    // mouth. When false they go behind everything.
    bool handsFront = true;
    QPointF headShift;
    // Painted last, over the whole figure; may stay empty.
    std::function<void(QPainter&)> extra;  // candy, "z"s
};

QImage koromi(const KoromiPose& pose)
{
    QImage img = canvas(90);
    QPainter p(&img);
    smooth(p);
    const Character& ch = kKoromi;
    QPointF hc, body, shoulderL, shoulderR;
    // Sets the joints for the posture. Sitting lowers head and body by 8 pixels against standing,
    // being lifted by 2 or 3.
    if (pose.sitting) {
        hc = QPointF(45, 37);
        body = QPointF(45, 66);
        shoulderL = QPointF(32, 58);
        shoulderR = QPointF(58, 58);
    } else if (pose.lifted) {
        hc = QPointF(45, 32);
        body = QPointF(45, 60);
        shoulderL = QPointF(32, 53);
        shoulderR = QPointF(58, 53);
    } else {
        hc = QPointF(45, 29);
        body = QPointF(45, 58);
        shoulderL = QPointF(32, 51);
        shoulderR = QPointF(58, 51);
    }
    // Leans toward the look, a little less than the kitten does, as this figure is smaller.
    hc += pose.headShift + pose.face.turn * 1.2;

    if (!pose.handsFront) {
        limb(p, shoulderL, pose.handL, 6.5, ch.suit);
        limb(p, shoulderR, pose.handR, 6.5, ch.suit);
        hand(p, pose.handL, 3.9);
        hand(p, pose.handR, 3.9);
    }
    // When sitting, the legs come after the body because they point toward the viewer. Standing
    // and lifted draw them first, so the body hides the hips.
    if (pose.sitting) {
        koromiBody(p, body, 18, 15);
        // legs forward, the soles toward us
        limb(p, QPointF(37, 76), QPointF(31, 81), 8, ch.suit);
        limb(p, QPointF(53, 76), QPointF(59, 81), 8, ch.suit);
        blob(p, QPointF(29, 83), 5.6, 6.4, ch.feet, 0, 1.5);
        blob(p, QPointF(61, 83), 5.6, 6.4, ch.feet, 0, 1.5);
    } else if (pose.lifted) {
        limb(p, QPointF(40, 70), QPointF(38, 80), 7.5, ch.suit);
        limb(p, QPointF(51, 70), QPointF(53, 81), 7.5, ch.suit);
        blob(p, QPointF(37, 83), 4.2, 5.6, ch.feet, 10, 1.5);
        blob(p, QPointF(54, 84), 4.2, 5.6, ch.feet, -10, 1.5);
        koromiBody(p, body, 15, 14);
    } else {
        limb(p, QPointF(39, 68), QPointF(38, 79), 7.5, ch.suit);
        limb(p, QPointF(51, 68), QPointF(52, 79), 7.5, ch.suit);
        shoe(p, QPointF(37, 82), 0);
        shoe(p, QPointF(53, 82), 0);
        koromiBody(p, body, 16, 14.5);
    }
    head(p, ch, hc, 24, pose.face);
    hoodMark(p, ch, hc, 24, pose.face.turn);
    if (pose.handsFront) {
        limb(p, shoulderL, pose.handL, 6.5, ch.suit);
        limb(p, shoulderR, pose.handR, 6.5, ch.suit);
        hand(p, pose.handL, 3.9);
        hand(p, pose.handR, 3.9);
    }
    // Runs after the arms, so anything a hand should hold here will cover that hand unless it is
    // drawn again.
    if (pose.extra) pose.extra(p);
    p.end();
    return cut(img);
}

// Gives 18 frames: 0 to 3 walk left, 4 to 7 up and left, 8 to 15 their mirror images, 16 and 17
// the lifted pose and its mirror image. File names follow these positions plus one.
std::vector<QImage> koromiWalkFrames()
{
    std::vector<QImage> frames;
    for (int step = 0; step < 4; ++step) frames.push_back(koromiWalkSide(step));
    for (int step = 0; step < 4; ++step) frames.push_back(koromiWalkBack(step));
    // Frame 8 + i mirrors frame i, so the right-hand walk keeps step with the left one. The
    // flipped copy is complete before it is appended, so the growing vector does no harm.
    for (int i = 0; i < 8; ++i) frames.push_back(mirrored(frames[std::size_t(i)]));
    KoromiPose held;
    held.lifted = true;
    // Turned slightly aside so that the mirrored frame differs visibly from this one.
    held.face = look(-0.35, 0, Eyes::Squeeze, Mouth::Cry);
    held.face.tears = true;
    // Sends the raised arms behind the head, as if the figure hung by its hands.
    held.handsFront = false;
    held.handL = QPointF(16, 26);
    held.handR = QPointF(74, 26);
    held.extra = [](QPainter& p) {
        p.setPen(QPen(kTear, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 44), QPointF(20, 50));
        p.drawLine(QPointF(60, 44), QPointF(64, 50));
    };
    const QImage left = koromi(held);
    frames.push_back(left);
    frames.push_back(mirrored(left));
    return frames;
}

// Gives 12 frames, whose positions become the numbers in the file names. The two helpers fix
// posture and resting hands; each frame then changes just what it needs.
std::vector<QImage> koromiIdleFrames()
{
    std::vector<QImage> frames;
    auto stand = [](Face f) {
        KoromiPose k;
        k.face = f;
        k.handL = QPointF(26, 67);
        k.handR = QPointF(64, 67);
        return k;
    };
    auto sit = [](Face f) {
        KoromiPose k;
        k.sitting = true;
        k.face = f;
        k.handL = QPointF(28, 72);
        k.handR = QPointF(62, 72);
        return k;
    };
    frames.push_back(koromi(stand(look(0, 0, Eyes::Open, Mouth::Smile))));           // 0
    frames.push_back(koromi(stand(look(-0.8, 0, Eyes::Open, Mouth::O))));            // 1
    KoromiPose right = stand(look(0.8, -0.1, Eyes::Open, Mouth::Smile));
    right.handR = QPointF(70, 60);
    frames.push_back(koromi(right));                                                 // 2
    frames.push_back(koromi(sit(look(0, 0.1, Eyes::Wide, Mouth::O))));               // 3 plop
    KoromiPose clap = sit(look(0, 0, Eyes::Happy, Mouth::Grin));
    // The hands are 6 pixels apart with a radius of 3.9 each, so they overlap and read as pressed
    // together.
    clap.handL = QPointF(42, 60);
    clap.handR = QPointF(48, 60);
    frames.push_back(koromi(clap));                                                  // 4
    KoromiPose apart = sit(look(0, 0, Eyes::Open, Mouth::Grin));
    apart.handL = QPointF(26, 60);
    apart.handR = QPointF(64, 60);
    frames.push_back(koromi(apart));                                                 // 5
    // The clapped pose again after the open one, so frames 4, 5 and 6 played in turn make a clap.
    frames.push_back(koromi(clap));                                                  // 6
    KoromiPose yawn = sit(look(0, -0.1, Eyes::Closed, Mouth::Yawn));
    // Brings the right hand up beside the open mouth, which lies at about 48 down; the arm is
    // painted over the head.
    yawn.handR = QPointF(55, 51);
    frames.push_back(koromi(yawn));                                                  // 7
    KoromiPose doze = sit(look(0.35, 0.3, Eyes::Closed, Mouth::Smile));
    // The second letter is smaller, higher and further right, so the pair seems to drift away.
    doze.extra = [](QPainter& p) { zee(p, QPointF(70, 10), 6); zee(p, QPointF(79, 2), 4.5); };
    frames.push_back(koromi(doze));                                                  // 8
    KoromiPose rub = sit(look(-0.1, 0, Eyes::Sleepy, Mouth::Flat));
    // The left eye of this pose falls at about 37, 41, so the hand at 37, 40 covers it. A change
    // to the sitting head's place or turn has to move the hand as well.
    rub.handL = QPointF(37, 40);
    frames.push_back(koromi(rub));                                                   // 9
    KoromiPose stretch = stand(look(0, -0.2, Eyes::Happy, Mouth::Grin));
    // The stretched arms pass behind the head and not across the face.
    stretch.handsFront = false;
    stretch.handL = QPointF(18, 24);
    stretch.handR = QPointF(72, 24);
    frames.push_back(koromi(stretch));                                               // 10
    KoromiPose wave = stand(look(0.2, 0, Eyes::Open, Mouth::Grin));
    wave.handR = QPointF(72, 34);
    wave.extra = [](QPainter& p) {
        p.setPen(QPen(QColor(150, 130, 120), 1.4, Qt::SolidLine, Qt::RoundCap));
        // Two arcs over the upper right of the hand, from 20 to 90 degrees, given in sixteenths of
        // a degree.
        p.drawArc(QRectF(64, 24, 18, 18), 20 * 16, 70 * 16);
        p.drawArc(QRectF(61, 21, 24, 24), 20 * 16, 70 * 16);
    };
    frames.push_back(koromi(wave));                                                  // 11
    return frames;
}

void candy(QPainter& p, QPointF at)
{
    // a chewy candy bar in its wrapper, held up
    p.save();
    p.translate(at);
    // Turned about its own middle, 20 degrees counterclockwise, so at is the centre of the bar.
    // The state is restored for the hand that follows.
    p.rotate(-20);
    p.setPen(ink(1.3));
    p.setBrush(QColor(250, 120, 150));
    p.drawRoundedRect(QRectF(-5, -11, 10, 22), 2, 2);
    p.setBrush(QColor(255, 238, 160));
    p.drawRect(QRectF(-5, -4, 10, 7));
    p.restore();
}

// Gives three frames: first the pacifier, then two for chewing, with the full cheek and the tilt
// of the head changing sides.
std::vector<QImage> koromiMouthFrames()
{
    std::vector<QImage> frames;
    KoromiPose pacifier;
    pacifier.sitting = true;
    pacifier.face = look(0, 0, Eyes::Sleepy, Mouth::Pacifier);
    pacifier.handL = QPointF(28, 72);
    pacifier.handR = QPointF(62, 72);
    frames.push_back(koromi(pacifier));
    for (int i = 0; i < 2; ++i) {
        KoromiPose chew;
        chew.sitting = true;
        chew.face = look(i ? 0.1 : -0.1, 0, Eyes::Happy, i ? Mouth::ChewRight : Mouth::ChewLeft);
        chew.handL = QPointF(27, 64);
        chew.handR = QPointF(62, 72);
        // Runs after the arms, so the candy would lie over the hand. The hand is drawn a second
        // time, at the place and size koromi used, so that it seems to grip the bar. Keep it equal
        // to handL.
        chew.extra = [](QPainter& p) {
            candy(p, QPointF(24, 57));
            hand(p, QPointF(27, 64), 3.9);
        };
        frames.push_back(koromi(chew));
    }
    return frames;
}

// --- Tray and about pictures ----------------------------------------------------------------

QImage trayIcon(const Character& ch)
{
    // drawn large and made small: the head alone
    QImage big = canvas(64);
    {
        // The inner block ends the painter before the picture is scaled down.
        QPainter p(&big);
        smooth(p);
        Face f;
        f.mouth = ch.ears == Ears::Kitten ? Mouth::Cat : Mouth::Smile;
        const double r = ch.ears == Ears::Kitten ? 24 : 25;
        // The kitten's head is lower and smaller to leave room for its ears: their tips are 1.2
        // radii up, 28.8 pixels above a centre at 37.
        const QPointF c = ch.ears == Ears::Kitten ? QPointF(32, 37) : QPointF(32, 33);
        head(p, ch, c, r, f);
    }
    // Does not go through cut, so the edges stay soft. The scaling from 64 to 16 averages the
    // pixels and needs those half tones.
    return big.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage aboutPicture(const Character& ch, const QImage& figure)
{
    QImage img = canvas(64);
    QPainter p(&img);
    smooth(p);
    QRadialGradient g(QPointF(26, 22), 44);
    g.setColorAt(0, ch.ears == Ears::Kitten ? QColor(255, 240, 246) : QColor(236, 248, 255));
    g.setColorAt(1, ch.ears == Ears::Kitten ? QColor(250, 196, 212) : QColor(176, 220, 246));
    p.setPen(QPen(ch.hoodShade, 2));
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 32), 30, 30);
    // The figures are square, so this gives 58 x 58, placed at 3, 4. It is drawn over the disc and
    // may cross its rim. The disc's own edge stays soft, as this picture is not cut.
    const QImage small = figure.scaled(58, 58, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage(QPointF(32 - small.width() / 2.0, 33 - small.height() / 2.0), small);
    p.end();
    return img;
}

// --- Sounds ---------------------------------------------------------------------------------

using kd::assets::Wave;

// A baby's voice: a buzzing source at a gliding pitch through the resonances of a vowel.
struct Vowel {
    // Centre frequencies in Hz of the three resonators that babble runs side by side.
    double f1, f2, f3;
};
// Gliding from one of these to another within a syllable is what makes a diphthong or closes the
// sound toward a hum, as from kU to kN.
const Vowel kA{1050, 1800, 3300}, kU{480, 1250, 2900}, kI{420, 2900, 3800}, kO{620, 1100, 3100},
    kE{700, 2400, 3400}, kN{300, 1700, 2800};

// One piece of babble: times in seconds, pitch in Hz. Pitch and vowel both move from the first
// value to the second. Syllables may overlap in time, as they are added together.
struct Syllable {
    double start, length;
    double pitchFrom, pitchTo;
    Vowel from, to;
    double loudness = 1;
};

// One two-pole resonator of a formant filter.
struct Resonator {
    // The coefficients come from tune, while y1 and y2 hold the last two outputs. A new resonator
    // is silent until tuned.
    double a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
    void tune(double frequency, double bandwidth, int rate)
    {
        // The pole radius: a narrower bandwidth brings it nearer to 1 and makes the ringing last
        // longer. Any positive bandwidth keeps it under 1, so the output dies away. At a rate of
        // 44100, say, a bandwidth of 90 gives 0.9936 and a gain of 0.0064. Past outputs are not
        // cleared, so retuning while running does not interrupt the sound.
        const double r = std::exp(-M_PI * bandwidth / rate);
        a1 = 2 * r * std::cos(2 * M_PI * frequency / rate);
        a2 = -r * r;
        gain = 1 - r;
    }
    double run(double x)
    {
        const double y = gain * x + a1 * y1 + a2 * y2;
        // The older output has to be moved on before y1 is overwritten.
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Adds each syllable to the wave: a pulsed source passes through three resonators in parallel,
// then a DC blocker and a volume curve. Nothing is limited here, so callers normalize after the
// last addition.
void babble(Wave& w, const std::vector<Syllable>& syllables)
{
    const int rate = w.sampleRate();
    // A fixed seed makes the breath noise start the same way at each call, so repeated runs of the
    // tool give the same files.
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> jitter(-1, 1);
    for (const Syllable& s : syllables) {
        const std::size_t first = std::size_t(s.start * rate);
        const std::size_t n = std::size_t(s.length * rate);
        // Grows the wave but does not shorten it, so what was written earlier remains.
        if (w.samples().size() < first + n) w.samples().resize(first + n, 0.0f);
        // Fresh for each syllable, so no ringing carries over from the one before.
        Resonator f1, f2, f3;
        double phase = 0, lastIn = 0, lastOut = 0;  // a DC blocker after the resonators
        for (std::size_t i = 0; i < n; ++i) {
            const double t = double(i) / n;
            // Slow at both ends and fast in the middle: a quarter of the way through it has
            // reached 0.156, halfway 0.5. Pitch and vowel share it and arrive together.
            const double ease = t * t * (3 - 2 * t);
            const double pitch = (s.pitchFrom + (s.pitchTo - s.pitchFrom) * ease)
                                 * (1 + 0.03 * std::sin(2 * M_PI * 6 * i / rate));
            // Phase is summed in whole cycles, sample by sample. Computing it from pitch times
            // time would make the pulse jump while the pitch glides. Dropping the whole part keeps
            // it between 0 and 1 for the pulse shape.
            phase += pitch / rate;
            phase -= std::floor(phase);
            // a soft glottal pulse: a rounded sawtooth with a breath of noise
            const double source = (phase < 0.6 ? std::sin(M_PI * phase / 0.6) : 0) * 1.0
                                  + 0.05 * jitter(noise);
            // Retuned for every sample, so that the vowel changes without steps.
            auto mix = [&](double a, double b) { return a + (b - a) * ease; };
            f1.tune(mix(s.from.f1, s.to.f1), 90, rate);
            f2.tune(mix(s.from.f2, s.to.f2), 120, rate);
            f3.tune(mix(s.from.f3, s.to.f3), 200, rate);
            const double voiced = f1.run(source) * 1.0 + f2.run(source) * 0.6 + f3.run(source) * 0.25;
            // The pulse is zero or positive, so it carries a constant offset that would waste
            // range and click at the ends. Passing on just the change, with a slow leak of 0.995,
            // removes it.
            const double v = voiced - lastIn + 0.995 * lastOut;
            lastIn = voiced;
            lastOut = v;
            // Rises over the first 8 percent and falls over the last 25, starting at zero. For 0.2
            // seconds that is 16 and 50 milliseconds, so neither end clicks.
            double env = std::min(1.0, t / 0.08) * std::min(1.0, (1 - t) / 0.25);
            // Adds to what is there, which lets syllables overlap and chimes lie under the voice.
            w.samples()[first + i] += float(v * env * s.loudness);
        }
    }
}

// A quick "boing" or "zoom": a tone whose pitch glides.
void glide(Wave& w, double start, double length, double from, double to, double amplitude,
           double harmonics = 0.3)
{
    // Works like babble on the wave: extends it if needed and adds. A length of zero adds nothing.
    const int rate = w.sampleRate();
    const std::size_t first = std::size_t(start * rate), n = std::size_t(length * rate);
    if (w.samples().size() < first + n) w.samples().resize(first + n, 0.0f);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / n;
        // Moves by equal ratios, which the ear hears as an even slide: from 110 to 420 the middle
        // is 215, not 265. Both ends must be above zero. Adding up the phase keeps the wave smooth
        // while the pitch moves.
        const double f = from * std::pow(to / from, t);
        phase += f / rate;
        // harmonics sets the tone at twice the pitch; the one at three times gets half of that.
        // Higher values sound buzzier, and the sum can go above amplitude.
        const double v = std::sin(2 * M_PI * phase) + harmonics * std::sin(4 * M_PI * phase)
                         + harmonics * 0.5 * std::sin(6 * M_PI * phase);
        const double env = std::min(1.0, t / 0.04) * std::min(1.0, (1 - t) / 0.3);
        w.samples()[first + i] += float(amplitude * v * env);
    }
}

// Each block builds one wave from voice, glides and tones, levels it as the last step and writes
// it. The levels given inside a block therefore matter only against each other.
void sounds(kd::assets::AssetWriter& out)
{
    std::vector<double> soft = {0.25, 0.08};
    {
        Wave w;  // 000: hello!  "あう～" with a little chime
        // The second syllable starts at 0.2, 20 milliseconds before the first ends, so the fading
        // and the rising sound melt into one.
        babble(w, {{0.0, 0.22, 380, 520, kA, kA}, {0.2, 0.4, 520, 430, kA, kU}});
        w.tone(0.52, 1318.5, 0.35, 0.25, 0.15, soft);
        w.tone(0.6, 1760.0, 0.4, 0.25, 0.18, soft);
        w.normalize(0.75);
        out.sound("000.wav", w);
    }
    {
        Wave w;  // 001: off again  "あっ、だっ！"
        babble(w, {{0.0, 0.13, 420, 560, kA, kA}, {0.2, 0.2, 480, 600, kA, kA, 1.1}});
        glide(w, 0.42, 0.16, 500, 900, 0.25);
        w.normalize(0.75);
        out.sound("001.wav", w);
    }
    {
        Wave w;  // 002: the pacifier  "ちゅぱ、ちゅぱ"
        // Three rounds 0.24 apart: a falling smack of 0.07, then a dull murmur from 0.05 to 0.17,
        // and a short silence before the next.
        for (int i = 0; i < 3; ++i) {
            glide(w, i * 0.24, 0.07, 900, 400, 0.5, 0.1);
            babble(w, {{i * 0.24 + 0.05, 0.12, 330, 300, kU, kN, 0.4}});
        }
        w.normalize(0.7);
        out.sound("002.wav", w);
    }
    {
        Wave w;  // 003: the candy  "んまっ！" and a happy rise
        babble(w, {{0.0, 0.18, 300, 340, kN, kN, 0.7}, {0.16, 0.22, 480, 620, kA, kA}});
        const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
        // The notes start at 0.4, just after the voice has ended at 0.38, and follow each other
        // every 0.07.
        for (int i = 0; i < 4; ++i) w.tone(0.4 + i * 0.07, notes[i], 0.3, 0.22, 0.12, soft);
        w.normalize(0.75);
        out.sound("003.wav", w);
    }
    {
        Wave w;  // 004: the accelerator on: a rising toy engine "ぶーん"
        glide(w, 0.0, 0.7, 110, 420, 0.5, 0.8);
        // The same slide an octave higher and quieter, which brightens the engine as it speeds up.
        glide(w, 0.0, 0.7, 220, 840, 0.2, 0.4);
        w.normalize(0.7);
        out.sound("004.wav", w);
    }
    {
        Wave w;  // 005: stopping  "むぅ～"
        babble(w, {{0.0, 0.5, 460, 330, kU, kU}, {0.45, 0.2, 330, 300, kU, kN, 0.6}});
        w.normalize(0.75);
        out.sound("005.wav", w);
    }
    {
        Wave w;  // 006: the accelerator off: the engine runs down
        // The rising engine with its ends exchanged and 0.1 seconds shorter; change both sounds
        // together so that they still match.
        glide(w, 0.0, 0.6, 420, 110, 0.5, 0.8);
        glide(w, 0.0, 0.6, 840, 220, 0.2, 0.4);
        w.normalize(0.7);
        out.sound("006.wav", w);
    }
    {
        Wave w;  // 007: picked up  "きゃっ！"
        babble(w, {{0.0, 0.09, 700, 900, kI, kA, 0.8}, {0.07, 0.22, 900, 760, kA, kA}});
        // Runs under the whole first part of the voice, a faint upward whistle.
        glide(w, 0.0, 0.25, 1200, 2000, 0.12, 0.1);
        w.normalize(0.75);
        out.sound("007.wav", w);
    }
}

void writeList(kd::assets::AssetWriter& out, const char* prefix, const std::vector<QImage>& frames)
{
    // File numbers start at 1, so frame 0 of the faces becomes face1.png. The vectors' order thus
    // fixes the names.
    for (std::size_t i = 0; i < frames.size(); ++i)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(prefix)).arg(i + 1), frames[i]);
}

}  // namespace

KD_ASSET_SET(fancy)
{
    // Kept in a variable because the first face is used again for the about picture.
    const std::vector<QImage> faces = poteriFaces();
    writeList(out, "face", faces);
    writeList(out, "demio", poteriHatchback());
    writeList(out, "bus", poteriBus());
    writeList(out, "cube", poteriBoxCar());
    out.picture("fancy16.png", trayIcon(kPoteri));
    out.picture("fancy64.png", aboutPicture(kPoteri, faces[0]));
}

// Writes the walker's pictures, and the eight sounds as well; the sitting girl's set has no
// sounds.
KD_ASSET_SET(chaser)
{
    const std::vector<QImage> walk = koromiWalkFrames();
    writeList(out, "walk", walk);
    const std::vector<QImage> idle = koromiIdleFrames();
    writeList(out, "idle", idle);
    writeList(out, "mouth", koromiMouthFrames());
    out.picture("chaser16.png", trayIcon(kKoromi));
    // Uses the first idle frame, standing and looking straight ahead, so that frame has to stay
    // first.
    out.picture("chaser64.png", aboutPicture(kKoromi, idle[0]));
    sounds(out);
}
