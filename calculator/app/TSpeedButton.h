#pragma once
// The calculator's picture keys: a button that is nothing but its glyph, drawn pressed (one pixel
// lower and a shade darker) while the left button holds it. It takes no keyboard focus, so that
// every key of the keyboard reaches the window. Transparent pixels of the glyph show the panel.

#include <QAbstractButton>
#include <QImage>

class TSpeedButton : public QAbstractButton {
public:
    explicit TSpeedButton(QWidget* parent);

    void SetGlyph(const QImage& Glyph);
    const QImage& Glyph() const { return glyph_; }

    QSize sizeHint() const override { return glyph_.size(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage glyph_;
    QImage pressed_;  // made at the first press
};
