/*
 * Paints a key from its glyph alone, deriving the shaded pressed picture at the first press and
 * keeping it until the glyph changes.
 */
#include "TSpeedButton.h"

#include <QPainter>

TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TSpeedButton::SetGlyph(const QImage& Glyph)
{
    glyph_ = Glyph;
    pressed_ = QImage();
    update();
}

void TSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!isDown()) {
        p.drawImage(0, 0, glyph_);
        return;
    }
    if (pressed_.isNull() && !glyph_.isNull()) {
        pressed_ = glyph_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter shade(&pressed_);
        // SourceAtop keeps the glyph's own alpha, so see-through pixels stay see-through instead
        // of turning grey.
        shade.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        shade.fillRect(pressed_.rect(), QColor(0, 0, 0, 40));
    }
    p.drawImage(0, 1, pressed_);
}
