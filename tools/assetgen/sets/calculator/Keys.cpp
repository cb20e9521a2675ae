// The glyphs of the 23 keys.

#include "CalcArt.h"

#include "Drawing.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace kd::assets::calculator {

using namespace kd::calc;

namespace {

struct KeyColours {
    QColor top, bottom, ink;
};

// The order of the tests matters: the first takes 0 to 11, then 12, 17 and 18 are picked out, and
// 20 upwards is the last range. What falls through to the final line is 13 to 16 and 19.
KeyColours keyColours(int number)
{
    if (number <= 11) return {QColor(255, 253, 247), QColor(226, 220, 206), QColor(66, 58, 52)};  // digits, point
    if (number == 12) return {QColor(255, 160, 104), QColor(232, 104, 64), QColor(255, 255, 255)};  // =
    if (number == 17) return {QColor(250, 128, 136), QColor(220, 76, 92), QColor(255, 255, 255)};  // AC
    if (number == 18) return {QColor(255, 196, 140), QColor(238, 150, 90), QColor(255, 255, 255)};  // C
    if (number >= 20) return {QColor(196, 224, 250), QColor(144, 186, 228), QColor(36, 64, 110)};  // memory
    return {QColor(255, 226, 160), QColor(240, 186, 96), QColor(100, 60, 24)};  // + − × ÷ √
}

// The operator signs drawn as strokes, centred in the key: sharper than a font's at this size.
bool drawSign(QPainter& p, const QString& caption, QPointF c, const QColor& ink)
{
    // Returns false for a caption that is not one of the six signs. Nothing is drawn then, but the
    // pen and brush have already changed; centredText() sets its own, so keyGlyph() can go
    // straight on.
    p.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const double a = 4.5;
    if (caption == QStringLiteral("+")) {
        p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
        p.drawLine(c + QPointF(0, -a), c + QPointF(0, a));
    } else if (caption == QStringLiteral("−")) {
        p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
    } else if (caption == QStringLiteral("×")) {
        p.drawLine(c + QPointF(-3.5, -3.5), c + QPointF(3.5, 3.5));
        p.drawLine(c + QPointF(-3.5, 3.5), c + QPointF(3.5, -3.5));
    } else if (caption == QStringLiteral("÷")) {
        p.drawLine(c + QPointF(-a, 0), c + QPointF(a, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // The dots reach in to 3.6 - 1.4 = 2.2 from the centre and the bar's half width is 1,
        // which leaves a gap of 1.2 pixels.
        p.drawEllipse(c + QPointF(0, -3.6), 1.4, 1.4);
        p.drawEllipse(c + QPointF(0, 3.6), 1.4, 1.4);
    } else if (caption == QStringLiteral("=")) {
        p.drawLine(c + QPointF(-a, -2.5), c + QPointF(a, -2.5));
        p.drawLine(c + QPointF(-a, 2.5), c + QPointF(a, 2.5));
    } else if (caption == QStringLiteral("√")) {
        QPainterPath root;
        root.moveTo(c + QPointF(-6, 0.5));
        root.lineTo(c + QPointF(-4, -0.5));
        root.lineTo(c + QPointF(-1.5, 5));
        root.lineTo(c + QPointF(2, -5.5));
        root.lineTo(c + QPointF(6.5, -5.5));
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(root);
    } else {
        return false;
    }
    return true;
}

}  // namespace

QImage keyGlyph(const KeyPlace& key)
{
    const QSize size = key.Rect.size();
    const KeyColours k = keyColours(key.Number);
    QImage img = transparentCanvas(size);
    QPainter p(&img);
    smooth(p);
    // The half-pixel inset puts the centre of the 1-pixel outline on pixel centres, so its
    // straight sides fill whole pixels.
    const QRectF cap(0.5, 0.5, size.width() - 1, size.height() - 1);
    // the key's side, seen below its top
    p.setPen(QPen(blend(k.bottom, Qt::black, 0.45), 1.0));
    p.setBrush(blend(k.bottom, Qt::black, 0.18));
    p.drawRoundedRect(cap, 4.5, 4.5);
    // its top face
    const QRectF face = cap.adjusted(1, 1, -1, -2.5);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, k.top);
    g.setColorAt(1, k.bottom);
    p.setPen(QPen(blend(k.top, Qt::white, 0.5), 0.8));
    p.setBrush(g);
    p.drawRoundedRect(face, 3.5, 3.5);

    const QString caption = QString::fromUtf8(key.Caption);
    const QPointF centre = face.center();
    if (!drawSign(p, caption, centre, k.ink)) {
        // The length is taken after the UTF-8 conversion, so "√" counts as one character and not
        // three bytes. font() cuts the size to a whole number: 9.5 gives 9 pixels.
        const bool word = caption.size() > 1;
        centredText(p, caption, font("DejaVu Sans", word ? 9.5 : 13), centre, k.ink);
    }
    // Painting has to be finished before crisp() reads the pixels.
    p.end();
    return crisp(img);
}

}  // namespace kd::assets::calculator
