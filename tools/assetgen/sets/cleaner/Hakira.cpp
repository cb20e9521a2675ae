// ハキラ, the cleaner's character, drawn smooth on a transparent canvas and then keyed: every
// pixel is either opaque or exactly white, so no grey fringe is left around her.

#include "Cleaner.h"

#include "AssetWriter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

namespace kd::assets::cleaner {

namespace {

// None of the colours in this drawing is exactly white, not even the apron, the collar or the
// shine in the eyes. characterPicture() uses pure white as its key, so a pure white detail could
// no longer be told from the background.
const QColor kInk(72, 52, 48), kSkin(255, 226, 200), kHair(122, 78, 46);
const QColor kKerchief(232, 92, 112), kDress(120, 172, 228), kApron(253, 250, 242);  // her clothes
const QColor kWood(170, 112, 62), kStraw(240, 200, 90);                              // her broom

QPen ink(double width = 1.3) { return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void broom(QPainter& p)
{
    // handle, binding and bristles, leaning against her right side
    const QPointF top(104, 42), foot(88, 128);
    // The same line is stroked twice: the ink at 5.2 stays visible around the wood at 3 as an
    // outline of 1.1 on both sides and at the ends.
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
    for (int i = 1; i < 6; ++i) {
        // The strands fan out because the foot of each moves three times as far as its top: the
        // first runs from x 85 to 79, the last from 93 to 103.
        const double t = i / 6.0;
        p.drawLine(QPointF(83 + 12 * t, 130), QPointF(73 + 36 * t, 149));
    }
    p.setPen(ink(1));
    p.setBrush(QColor(214, 70, 80));
    // The binding goes on last, as it hides the end of the handle at y 128 and the upper edge of
    // the bristles.
    p.drawRoundedRect(QRectF(81, 124, 15, 6), 2, 2);
}

void legs(QPainter& p)
{
    p.setPen(ink());
    p.setBrush(kSkin);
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
    // The band overshoots the apron's waist by 1 on either side, so it reads as tied round her and
    // not as a stripe on the cloth.
    p.drawLine(QPointF(45, 96.5), QPointF(67, 96.5));
    p.setPen(ink(1));
    p.setBrush(QColor(255, 236, 238));
    p.drawRoundedRect(QRectF(50, 104, 12, 10), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 90, 110));
    QPainterPath heart;
    heart.moveTo(56, 112);
    heart.cubicTo(50, 108, 53, 104, 56, 107);
    heart.cubicTo(59, 104, 62, 108, 56, 112);
    p.drawPath(heart);
}

// A sleeve from the shoulder out along one curve to the wrist and back along another.
void sleeve(QPainter& p, QPointF shoulder, QPointF outBend, QPointF wristOut, QPointF wristIn, QPointF inBend,
            QPointF armpit)
{
    // Pen and brush are the caller's, so both sleeves share one setting. The straight edge between
    // wristOut and wristIn is the cuff, which arms() then covers with the hand.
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
    // The handle passes x 93 at this height, so the hand lies right on top of it and seems to grip
    // it.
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
    // The locks overlap the round of the hair, and the default odd-even rule would leave holes
    // there. Winding has to be set before simplified(), which then merges the three shapes so that
    // no ink line runs through the hair.
    hair.setFillRule(Qt::WindingFill);
    p.drawPath(hair.simplified());
    // neck and face
    p.setBrush(kSkin);
    p.drawRect(QRectF(51.5, 72, 9, 10));
    // The face follows the neck to cover its upper edge: the chin reaches y 78.5, the neck starts
    // at 72.
    p.drawEllipse(QPointF(56, 56), 24, 22.5);
    // bangs under the kerchief
    p.setBrush(kHair);
    QPainterPath bangs;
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
    // setClipPath() replaces the current clip instead of narrowing it. The restore brings back the
    // caller's, which is the round one in portrait(); without it the eyes and everything painted
    // later would be cut to the kerchief.
    p.save();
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
        p.setBrush(QColor(255, 255, 248));
        p.drawEllipse(QPointF(x - 1.4, 56), 1.6, 1.8);
        // the upper lid, with a little flick at the outer corner
        const double out = x < 56 ? -1 : 1;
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
    mouth.moveTo(51.5, 67);
    mouth.quadTo(56, 68.5, 60.5, 67);
    mouth.quadTo(56, 75, 51.5, 67);
    p.setPen(ink(1));
    p.setBrush(QColor(226, 88, 96));
    p.drawPath(mouth);
}

// Paints from back to front in the coordinates of the 113 x 154 picture. The head follows the body
// so that the neck lies over the collar, and the arms follow the broom so that the hand closes
// over the handle.
void hakira(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    broom(p);
    legs(p);
    body(p);
    head(p);
    arms(p);
}

// A picture of the given size: what draw paints antialiased on a transparent canvas.
QImage painted(QSize size, const std::function<void(QPainter&)>& draw)
{
    QImage img = canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // Painting has to be finished before the image is handed on; the painter's own destructor
    // would run only after the return value is made.
    p.end();
    return img;
}

}  // namespace

QImage characterPicture() { return keyed(painted(QSize(113, 154), hakira), qRgb(255, 255, 255)); }

QImage portrait()
{
    return painted(QSize(64, 64), [](QPainter& p) {
        // a soft round backdrop, then her upper half
        QRadialGradient g(QPointF(32, 30), 32);
        g.setColorAt(0, QColor(255, 248, 220));
        g.setColorAt(1, QColor(200, 228, 250));
        p.setPen(QPen(QColor(120, 160, 210), 1.5));
        p.setBrush(g);
        p.drawEllipse(QRectF(1, 1, 62, 62));
        QPainterPath round;
        // The clip starts just inside the ring, whose 1.5 stroke ends at 1.75, so the figure
        // cannot paint over it. It is set before the scaling and therefore counts in portrait
        // pixels.
        round.addEllipse(QRectF(1.8, 1.8, 60.4, 60.4));
        p.setClipPath(round);
        // The translation applies to her coordinates first, then the scale, so the 86 x 86 window
        // from (13, 12) to (99, 98) fills the portrait. The middle of her face, (56, 56), lands at
        // about (32, 33).
        p.scale(64.0 / 86, 64.0 / 86);
        p.translate(-13, -12);
        hakira(p);
    });
}

QImage trayIcon()
{
    // Drawn afresh rather than scaled down: with the portrait's window shrunk to 16 pixels, a 1.3
    // outline would be only about 0.24 wide.
    return painted(QSize(16, 16), [](QPainter& p) {
        p.setPen(QPen(kInk, 0.9));
        p.setBrush(kHair);
        p.drawEllipse(QRectF(1, 2, 14, 13));
        p.setBrush(kSkin);
        p.drawEllipse(QRectF(2.5, 5, 11, 10));
        QPainterPath kerchief;
        kerchief.moveTo(1, 8);
        // The control points lie above the canvas but the curve does not: it peaks at about y 0.9,
        // which leaves room for half the pen.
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
    });
}

}  // namespace kd::assets::cleaner
