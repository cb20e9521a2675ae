#pragma once
// Colours as the settings file writes them: a 32-bit value whose low three bytes are red (lowest),
// green and blue, or from 0x80000000 up a system colour by its index in the low byte. Written as
// its identifier ("clWhite", "clBtnFace", ...) when it has one, else as "$" and eight upper-case
// hexadecimal digits; read from an identifier (any letter case), "$" and hex digits, or decimal.

#include <QString>
#include <cstdint>
#include <optional>

namespace kd::diary {

using ColorValue = std::uint32_t;

constexpr ColorValue clBlack = 0x000000;
constexpr ColorValue clWhite = 0xFFFFFF;
constexpr ColorValue clNone = 0x1FFFFFFF;
constexpr ColorValue clDefault = 0x20000000;
constexpr ColorValue kSystemColorBase = 0x80000000;

QString colorToText(ColorValue value);
// The value of a colour text; nothing for text that is neither an identifier nor a number.
std::optional<ColorValue> colorFromText(const QString& text);

// The screen colour of a value as 0xRRGGBB: plain colours directly, system colours from the
// classic Windows table, fallbackRgb for clNone, clDefault and values that name no colour.
std::uint32_t toRgb(ColorValue value, std::uint32_t fallbackRgb);
// The value of a screen colour given as 0xRRGGBB (always a plain colour).
ColorValue fromRgb(std::uint32_t rgb);

}  // namespace kd::diary
