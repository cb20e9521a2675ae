#pragma once
// What the calculator's display shows of a number: at most ten characters, right-aligned in the
// cells of the digit pictures.
//
// The shown text keeps every digit (the copy command and M+ read it whole); the display draws its
// first ten characters. Where cutting would change the number's size, because the integer digits
// or the exponent lie beyond the tenth character, the display shows the number in scientific form
// instead, its mantissa cut so that the exponent fits: 123456789012 as 1.23456E11,
// 1.23456789012346E20 as 1.23456E20, the exponent's "E" drawn as a small raised "e". Cutting
// fractional digits only keeps the size and stays: 0.333333333333333 shows as 0.33333333.

#include "CalcPictures.h"

#include <QString>

#include <array>

namespace kd::calc {

constexpr int kDisplayLength = 10;  // characters
constexpr int kNoPicture = -1;

// The characters the display draws for the shown text (at most ten).
QString CalcDisplayText(const QString& Shown);

// The digit picture of character Index of a display text: a digit its value, "." kPointCell,
// "-" kMinusCell, anything else kBlankCell. An "E" that leads the text is the error display
// (kErrorCell); one after a mantissa is the exponent's mark (kExponentCell), drawn unlike the error
// so that a long result never reads as one.
int CalcCellPicture(const QString& Text, int Index);

// The picture drawn in each of the display's twelve cells, kNoPicture where only the background
// shows. The text stands right-aligned in cells 1 … 10; cells 0 and 11 stay empty.
std::array<int, kCellCount> CalcDisplayCells(const QString& Shown);

}  // namespace kd::calc
