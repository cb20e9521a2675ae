/*
 * Converts between colour values and the text kept for them, with one table serving both
 * directions. A value or name missing from the table falls back on its form: hexadecimal on the
 * way out, a hexadecimal colour or a bare word on the way in.
 */
#include "NewsColor.h"

namespace kd::news {

const NamedColor kNamedColors[20] = {
    {"Black", 0, 0, 0, true},          {"Maroon", 128, 0, 0, true},
    {"Green", 0, 128, 0, true},        {"Olive", 128, 128, 0, true},
    {"Navy", 0, 0, 128, true},         {"Purple", 128, 0, 128, true},
    {"Teal", 0, 128, 128, true},       {"Gray", 128, 128, 128, true},
    {"Silver", 192, 192, 192, true},   {"Red", 255, 0, 0, true},
    {"Lime", 0, 255, 0, true},         {"Yellow", 255, 255, 0, true},
    {"Blue", 0, 0, 255, true},         {"Fuchsia", 255, 0, 255, true},
    {"Aqua", 0, 255, 255, true},       {"White", 255, 255, 255, true},
    {"MoneyGreen", 192, 220, 192, false}, {"SkyBlue", 166, 202, 240, false},
    {"Cream", 255, 251, 240, false},   {"MedGray", 160, 160, 164, false},
};

namespace {

QString hexColor(int red, int green, int blue)
{
    // Padding each part to two digits gives the seven characters isHexColor() asks for, provided
    // the parts are 0 to 255: 0, 10, 255 becomes "#000AFF".
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool isHexColor(const QString& t)
{
    // The size test comes first, so the indexes below stay in range for an empty text; it also
    // turns down the short form "#FFF".
    if (t.size() != 7 || t[0] != QLatin1Char('#')) return false;
    for (int i = 1; i < 7; ++i) {
        const char16_t c = t[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// A colour name: ASCII letters only, which cannot end a CSS rule.
bool isColorName(const QString& t)
{
    if (t.isEmpty() || t.size() > 32) return false;
    for (const QChar c : t)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    return true;
}

}  // namespace

QString textColorFor(int red, int green, int blue)
{
    // Only an exact match gets a name: 255, 0, 0 is "Red", while 254, 0, 0 is "#FE0000".
    for (const NamedColor& c : kNamedColors)
        if (c.red == red && c.green == green && c.blue == blue) return QLatin1String(c.name);
    return hexColor(red, green, blue);
}

QString styleColor(const QString& textColor)
{
    // Has to run before the test of form below, which would let "SkyBlue" through unchanged as a
    // bare word; here it becomes "#A6CAF0", in whatever case it is stored.
    for (const NamedColor& c : kNamedColors)
        if (textColor.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.cssAgrees ? textColor : hexColor(c.red, c.green, c.blue);
    if (isHexColor(textColor) || isColorName(textColor)) return textColor;
    return QLatin1String(kDefaultTextColor);
}

}  // namespace kd::news
