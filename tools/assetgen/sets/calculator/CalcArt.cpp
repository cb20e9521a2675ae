/*
 * Shared drawing helpers for the calculator's picture set. A picture starts on
 * transparentCanvas(), is painted with soft edges and can finish in crisp(), which turns those
 * edges into a hard cut. blend() and font() supply colours and typefaces, and centredText() places
 * glyph outlines by their real bounding box. No state is kept between calls.
 */
#include "CalcArt.h"

#include <QPainterPath>

namespace kd::assets::calculator {

QColor blend(const QColor& from, const QColor& to, double t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                            from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

QImage transparentCanvas(QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}
QImage crisp(const QImage& drawn, const QColor* key)
{
    const QImage in = drawn.convertToFormat(QImage::Format_ARGB32);
    QImage out(in.size(), key ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    const QRgb keyRgb = key ? key->rgb() : 0;
    for (int y = 0; y < in.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            QRgb c = from[x] | 0xFF000000u;
            // Alpha 128 is the cut: 127 becomes see-through or the key colour, 128 becomes fully
            // opaque. An opaque pixel equal to the key loses one step of green, so lime (0, 255,
            // 0) turns into (0, 254, 0) and stays visible.
            if (qAlpha(from[x]) < 128) c = key ? keyRgb : 0u;
            else if (key && c == keyRgb) c = qRgb(qRed(c), qGreen(c) - 1, qBlue(c));
            to[x] = c;
        }
    }
    return out;
}

QFont font(const char* family, double pixels, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// Text centred on a point, as a filled path (crisp at small sizes, exact placement).
void centredText(QPainter& p, const QString& text, const QFont& f, QPointF centre, const QColor& ink)
{
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF box = path.boundingRect();
    path.translate(centre - box.center());
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(path);
}

}  // namespace kd::assets::calculator
