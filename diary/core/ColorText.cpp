/*
 * Converts colours between settings text, 32-bit values and screen RGB. One constant name table
 * serves both text directions, so a value written by name reads back as the same value. Values
 * hold red in the lowest byte and screen colours hold blue there, so toRgb and fromRgb swap the
 * outer bytes and leave green in place.
 */
#include "ColorText.h"

#include "IniFile.h"

namespace kd::diary {
namespace {

struct Named {
    const char* name;
    ColorValue value;
};

constexpr ColorValue sys(ColorValue index) { return kSystemColorBase + index; }

// Indexes 25 and 26 have no name here, so colorToText writes them as numbers: sys(25) becomes
// "$80000019".
const Named kNames[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clScrollBar", sys(0)}, {"clBackground", sys(1)}, {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)}, {"clMenu", sys(4)}, {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)}, {"clMenuText", sys(7)}, {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)}, {"clActiveBorder", sys(10)}, {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)}, {"clHighlight", sys(13)}, {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)}, {"clBtnShadow", sys(16)}, {"clGrayText", sys(17)},
    {"clBtnText", sys(18)}, {"clInactiveCaptionText", sys(19)}, {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)}, {"cl3DLight", sys(22)}, {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)}, {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)},
    {"clNone", clNone}, {"clDefault", clDefault},
};

// The classic Windows system colours, as RGB, for indexes 0 to 28.
const std::uint32_t kSystemColors[29] = {
    0xC8C8C8, 0x3A6EA5, 0x0A246A, 0x808080, 0xD4D0C8, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xD4D0C8, 0xD4D0C8, 0x808080, 0x0A246A, 0xFFFFFF, 0xD4D0C8,
    0x808080, 0x808080, 0x000000, 0xD4D0C8, 0xFFFFFF, 0x404040, 0xD4D0C8, 0x000000,
    0xFFFFE1, 0x000000, 0xB5B5B5, 0xA6CAF0, 0xC0C0C0,
};

}  // namespace

QString colorToText(ColorValue value)
{
    for (const Named& n : kNames)
        if (n.value == value) return QString::fromLatin1(n.name);
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<ColorValue> colorFromText(const QString& text)
{
    const QString t = text.trimmed();
    for (const Named& n : kNames)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return n.value;
    int v = 0;
    // The cast keeps the bits, so a negative v lands in the upper half: -2147483633 becomes
    // 0x8000000F, which is clBtnFace.
    if (parseIniInteger(t, &v)) return ColorValue(std::uint32_t(v));
    return std::nullopt;
}

std::uint32_t toRgb(ColorValue value, std::uint32_t fallbackRgb)
{
    if (value == clNone || value == clDefault) return fallbackRgb;
    if (value & kSystemColorBase) {
        // Bits 8 to 30 are ignored: 0x8000010F gives index 15, just as 0x8000000F does.
        const ColorValue index = value & 0xFF;
        return index < 29 ? kSystemColors[index] : fallbackRgb;
    }
    if (value > 0xFFFFFF) return fallbackRgb;
    // For clSkyBlue, 0xF0CAA6 becomes 0xA6CAF0.
    return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

ColorValue fromRgb(std::uint32_t rgb)
{
    // The masks drop the top byte, so an alpha value cannot turn the result into a system colour:
    // 0xFFFF0000 gives 0x0000FF, clRed.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace kd::diary
