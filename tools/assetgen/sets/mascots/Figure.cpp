// The mascots' shared drawing: the cut of a figure, limbs, the head with its hood, face and ears,
// and the small pictures made of a figure.

#include "Figure.h"

#include "Drawing.h"

#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace kd::assets::mascots {

// Paints the parts of a hooded toddler and turns them into hard-edged pictures. A caller hands its
// painting steps to figure(), which runs them on a fresh canvas and passes the result through
// cut(); the steps build on limb(), blob() and head(). head() paints from back to front, so the
// order of its calls decides what covers what. The face is laid out in shares of the radius r and
// scales with the head, while ink widths are fixed. blob() restores the painter, but limb() and
// the face helpers leave pen and brush changed, so a new step has to set both.
QImage cut(const QImage& drawn)
{
    // ARGB32 keeps colour apart from alpha, so a partly covered edge pixel still has its full
    // colour when its alpha is raised to 255 below. With premultiplied values the edges would turn
    // dark.
    QImage out = drawn.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            // The dividing line lies a little above half cover: alpha 139 is cleared, alpha 140
            // becomes solid. A higher limit thins outlines and can swallow fine strokes, a lower
            // one fattens them.
            if (qAlpha(c) < 140) {
                line[x] = 0;
                continue;
            }
            int r = qRed(c), g = qGreen(c), b = qBlue(c);
            // Only an exact 255, 255, 255 is moved, to 254, 254, 254; a near white such as 255,
            // 255, 254 stays as drawn.
            if (r == 255 && g == 255 && b == 255) r = g = b = 254;
            line[x] = qRgba(r, g, b, 255);
        }
    }
    return out;
}

QImage figure(int size, const std::function<void(QPainter&)>& draw)
{
    QImage img = canvas(size);
    QPainter p(&img);
    smooth(p);
    draw(p);
    // The painter must let go of the image before cut() reads it.
    p.end();
    return cut(img);
}

void limb(QPainter& p, QPointF a, QPointF b, double width, const QColor& colour)
{
    p.setBrush(Qt::NoBrush);
    // The wider ink stripe goes first and shows 1.6 pixels on each side of the colour: a limb of
    // 6.5 gets ink 9.7 wide. The round caps reach half a width past a and b, which closes the
    // outline around the ends.
    p.setPen(QPen(kInk, width + 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void blob(QPainter& p, QPointF c, double rx, double ry, const QColor& fill, double rotate, double line)
{
    p.save();
    // Moving before turning spins the ellipse about its own centre; the other way round, c itself
    // would swing about the canvas origin. Positive angles turn clockwise, since y runs down.
    p.translate(c);
    p.rotate(rotate);
    p.setPen(ink(line));
    p.setBrush(fill);
    p.drawEllipse(QPointF(0, 0), rx, ry);
    p.restore();
}

void hand(QPainter& p, QPointF c, double r) { blob(p, c, r, r, kSkin, 0, 1.4); }

namespace {

// head() calls this twice, before the hood with front false and after it with front true. Each
// kind of ear answers just one of the calls, so it is painted once and at its own depth.
void ears(QPainter& p, const Character& ch, QPointF c, double r, QPointF turn, bool front)
{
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
        // Negative for the ear on the side away from the turn, which is then pulled inward. With r
        // = 24 and turn.x = -0.85 the right ear's factor drops from 0.9 to 0.798, about 19.2
        // pixels from the centre instead of 21.6, before the shift; the left ear keeps 0.9.
        const double hide = side * turn.x();  // the far ear slips behind
        const QPointF at = c + QPointF(side * r * (0.9 - 0.12 * std::max(0.0, -hide)) + shift,
                                       r * 0.02);
        blob(p, at, r * 0.27, r * 0.52, ch.earInner, side * -14);
    }
}

// Closed, Happy and Squeeze are a single stroke and return early; the other kinds share the
// eyeball below. For Squeeze, gaze is no direction: its x carries the side of the face.
void eye(QPainter& p, QPointF e, double r, Eyes kind, QPointF gaze)
{
    const double rx = r * 0.165, ry = r * 0.205;
    switch (kind) {
    case Eyes::Closed: {
        QPainterPath arc;
        arc.moveTo(e + QPointF(-rx, -ry * 0.1));
        // A quadratic curve goes only half way to its control point: at r = 24 the middle of the
        // lid hangs about 1.6 pixels below e. Happy puts the control point above instead, so its
        // arc bulges upward.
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
    default:
        break;
    }
    // A wide eye gets a larger white and a smaller iris, so that white shows all around the iris.
    const double grow = kind == Eyes::Wide ? 1.12 : 1.0;
    const double iris = kind == Eyes::Wide ? 0.62 : 0.8;
    const QRectF white(e.x() - rx * grow, e.y() - ry * grow, 2 * rx * grow, 2 * ry * grow);
    p.setPen(ink(1.3));
    p.setBrush(kSclera);
    p.drawEllipse(white);
    p.save();
    QPainterPath clip;
    clip.addEllipse(white);
    // The clip holds the iris inside the white. At r = 24 a gaze.x of -1.44 moves the iris 1.8
    // pixels left; with its radius of 3.2 it would reach 5.0, past the white's 4.0.
    p.setClipPath(clip);
    const QPointF ic = e + QPointF(gaze.x() * rx * 0.32, gaze.y() * ry * 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(kIris);
    p.drawEllipse(ic, rx * iris, ry * iris);
    p.setBrush(QColor(40, 24, 22));
    p.drawEllipse(ic + QPointF(0, ry * 0.08), rx * iris * 0.5, ry * iris * 0.5);
    p.setBrush(kShine);
    const double big = kind == Eyes::Teary ? 0.42 : 0.3;
    p.drawEllipse(ic + QPointF(-rx * 0.3, -ry * 0.34), rx * big, rx * big);
    p.drawEllipse(ic + QPointF(rx * 0.32, ry * 0.3), rx * 0.14, rx * 0.14);
    if (kind == Eyes::Sleepy) {
        // the upper lid half down
        p.setBrush(kSkin);
        // The clip trims this rectangle to the eyeball's shape. It starts 1 pixel above the white,
        // and the extra 1 in its height puts the lower edge exactly where the lid line is drawn
        // afterwards, outside the clip.
        p.drawRect(QRectF(white.x() - 1, white.y() - 1, white.width() + 2, white.height() * 0.52 + 1));
    }
    p.restore();
    if (kind == Eyes::Sleepy) {
        p.setPen(ink(1.6));
        p.drawLine(QPointF(white.left(), white.top() + white.height() * 0.52),
                   QPointF(white.right(), white.top() + white.height() * 0.52));
    }
}

void mouth(QPainter& p, QPointF m, double r, Mouth kind, const Character& ch)
{
    // The line mouths rely on this: an open path would otherwise be filled with the brush left by
    // the previous step.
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
        // Grin and Cry share one outline. Cry is wider and deeper, and its upper lip arches up
        // where that of Grin sags.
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
        p.setClipPath(open);
        p.setPen(Qt::NoPen);
        p.setBrush(kTongue);
        // The tongue is centred close to the lower lip, and the clip leaves only the part inside
        // the mouth.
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
        // The ring comes first so that the shield covers its upper edge.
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

}  // namespace

void head(QPainter& p, const Character& ch, QPointF c, double r, const Face& f)
{
    ears(p, ch, c, r, f.turn, false);
    p.setPen(ink(1.8));
    p.setBrush(ch.hood);
    p.drawEllipse(c, r, r * 0.95);

    if (f.back) {
        // the back of the hood: a seam, a cheek peeping out on the turned side
        p.setPen(QPen(ch.hoodShade, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath seam;
        // The seam slides against the turn, as the middle of the back does when a head turns: with
        // turn.x = -0.6 and r = 24 its ends move 2.9 pixels to the right.
        seam.moveTo(c + QPointF(-f.turn.x() * r * 0.2, -r * 0.9));
        seam.quadTo(c + QPointF(-f.turn.x() * r * 0.35, 0), c + QPointF(-f.turn.x() * r * 0.2, r * 0.9));
        p.drawPath(seam);
        const double side = f.turn.x() < 0 ? -1 : 1;
        p.save();
        QPainterPath hoodClip;
        hoodClip.addEllipse(c, r + 2, r * 0.95 + 2);
        p.setClipPath(hoodClip);
        blob(p, c + QPointF(side * r * 0.98, r * 0.28), r * 0.16, r * 0.34, kSkin, 0, 1.4);
        p.restore();
        ears(p, ch, c, r, f.turn, true);
        return;
    }

    const QPointF fc = c + QPointF(f.turn.x() * r * 0.2, r * 0.12 + f.turn.y() * r * 0.14);
    const double frx = r * 0.76, fry = r * 0.68;
    // the opening stays inside the hood however far the face turns
    p.save();
    QPainterPath hood;
    hood.addEllipse(c, r - 1.2, r * 0.95 - 1.2);
    // With turn.x = -0.85 and r = 24 the shade reaches 23.8 pixels to the left, but the clip ends
    // at 22.8, so it can't paint over the rim.
    p.setClipPath(hood);
    // the hood's shade inside the opening
    p.setPen(Qt::NoPen);
    p.setBrush(ch.hoodShade);
    p.drawEllipse(fc + QPointF(0, -r * 0.04), frx + r * 0.06, fry + r * 0.05);
    QPainterPath face;
    face.addEllipse(fc, frx, fry);
    p.setPen(ink(1.5));
    p.setBrush(kSkin);
    p.drawPath(face);

    p.save();
    // Intersecting keeps the hood's clip in force as well; replacing it would let the fringe run
    // out over the hood. The two restores below drop the face clip first, then the hood clip.
    p.setClipPath(face, Qt::IntersectClip);
    // fringe: three soft locks along the top of the opening
    QPainterPath hair;
    const double top = fc.y() - fry, hairLine = fc.y() - fry * 0.42 + f.turn.y() * r * 0.04;
    hair.moveTo(fc.x() - frx - 2, top - 2);
    hair.lineTo(fc.x() + frx + 2, top - 2);
    hair.lineTo(fc.x() + frx + 2, hairLine - r * 0.1);
    // The locks run from right to left, carrying on from the corner just reached. With r = 24 and
    // no turn they end 6.1 pixels right of the face's centre, 6.1 left of it and 18.2 left, at the
    // edge of the opening.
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
    p.setBrush(kCheek);
    for (int side : {-1, 1})
        p.drawEllipse(fc + QPointF(side * r * 0.47 + f.turn.x() * r * 0.1, r * 0.26), r * 0.14, r * 0.085);
    p.restore();
    p.restore();
    p.setPen(ink(1.8));
    // Without this the second ellipse would be filled and hide the finished face.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r * 0.95);

    // The sum is not limited: look(-0.8, 0) gives -0.8 and -0.64, so the eyes get -1.44.
    const QPointF gaze = f.turn + f.gaze;
    for (int side : {-1, 1}) {
        const QPointF e = fc + QPointF(side * r * 0.29 + f.turn.x() * r * 0.12, r * 0.04 + f.turn.y() * r * 0.06);
        eye(p, e, r, f.eyes, f.eyes == Eyes::Squeeze ? QPointF(side, 0) : gaze);
        if (f.tears && f.eyes != Eyes::Happy) {
            blob(p, e + QPointF(side * r * 0.1, r * 0.3), r * 0.06, r * 0.1, kTear, 0, 1.0);
            blob(p, e + QPointF(side * r * 0.14, r * 0.5), r * 0.045, r * 0.07, kTear, 0, 1.0);
        }
    }
    mouth(p, fc + QPointF(f.turn.x() * r * 0.14, r * 0.37 + f.turn.y() * r * 0.05), r, f.mouth, ch);
    ears(p, ch, c, r, f.turn, true);

    if (f.sweat) {
        QPainterPath drop;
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

Face look(double x, double y, Eyes eyes, Mouth m)
{
    Face f;
    f.turn = QPointF(x, y);
    // Added to the turn in head(), this makes the eyes go 1.8 times as far as the face.
    f.gaze = QPointF(x, y) * 0.8;
    f.eyes = eyes;
    f.mouth = m;
    return f;
}

// --- Tray and about pictures ----------------------------------------------------------------

QImage trayIcon(const Character& ch)
{
    // drawn large and made small: the head alone
    QImage big = canvas(64);
    {
        // The inner block ends the painter before the image is scaled. No cut() follows, so the
        // small icon keeps its soft edges.
        QPainter p(&big);
        smooth(p);
        Face f;
        f.mouth = ch.ears == Ears::Kitten ? Mouth::Cat : Mouth::Smile;
        const double r = ch.ears == Ears::Kitten ? 24 : 25;
        const QPointF c = ch.ears == Ears::Kitten ? QPointF(32, 37) : QPointF(32, 33);
        head(p, ch, c, r, f);
    }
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
    const QImage small = figure.scaled(58, 58, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centred across and one pixel low: a square figure becomes 58 x 58 and starts at (3, 4).
    p.drawImage(QPointF(32 - small.width() / 2.0, 33 - small.height() / 2.0), small);
    p.end();
    return img;
}

void writeList(AssetWriter& out, const char* prefix, const std::vector<QImage>& frames)
{
    // File numbers start at 1, so frame 0 is written as <prefix>1.png. The order of the list is
    // therefore part of the result, and an empty list writes nothing.
    for (std::size_t i = 0; i < frames.size(); ++i)
        out.picture(QStringLiteral("%1%2.png").arg(QLatin1String(prefix)).arg(i + 1), frames[i]);
}

}  // namespace kd::assets::mascots
