#pragma once
// The calculator's pictures: seven 240 x 240 panel designs on lime (Panels.cpp), the display's
// background (192 x 26) and its cells (16 x 26, seven-segment figures; Display.cpp), the 23
// key glyphs in their sizes (Keys.cpp), the mascot Pomuni, a fluffy puppy (90 x 90), its 23 speech
// balloons (80 x 50) and the 64 x 64 picture of the about box and the taskbar (Pomuni.cpp).
//
// Shapes are drawn smoothly on a transparent canvas; then every pixel that may meet the key
// colour is made either fully opaque or fully see-through (lime in the panels), so no half-tone
// fringe stays around the window. The digit cells alone keep soft edges: they only ever lie on
// the display's background.

#include "../../../../calculator/core/CalcPictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace kd::assets::calculator {

const QColor kLime(0, 255, 0);

// The liquid-crystal glass and its figures.
const QColor kLcd(196, 210, 176);
const QColor kLcdInk(30, 38, 34);

QColor blend(const QColor& from, const QColor& to, double t);

QImage transparentCanvas(QSize size);

// The picture with every pixel either opaque (at least half covered) or see-through: fully
// transparent, or with a key colour given, exactly that colour (and no opaque pixel of it).
QImage crisp(const QImage& drawn, const QColor* key = nullptr);

QFont font(const char* family, double pixels, bool bold = true);

// Text centred on a point, as a filled path (crisp at small sizes, exact placement).
void centredText(QPainter& p, const QString& text, const QFont& f, QPointF centre, const QColor& ink);

QImage panel(int design);
QImage digitCell(int index);
QImage displayBackground();
QImage keyGlyph(const kd::calc::KeyPlace& key);
QImage mascot();
QImage aboutPicture();
QImage balloon(int index);

}  // namespace kd::assets::calculator
