#pragma once
// The page's text colour: the text the settings file keeps (`TextColor`) and what the page's
// style lines get.
//
//   colour dialog ──textColorFor(r, g, b)──> TextColor, as stored: "Navy", "MoneyGreen", "#123456"
//   TextColor ──styleColor()──> the CSS value in <STYLE>: "Navy", "#C0DCC0", "#123456"
//
// Twenty colours are stored by name. Sixteen of the names mean in CSS what they mean here; four
// do not ("MoneyGreen", "Cream" and "MedGray" are no CSS names, CSS's "SkyBlue" is another blue),
// so the page gets their RGB value while the file keeps the name. A stored text that is neither a
// name nor "#" and six hexadecimal digits never reaches the style lines: it could close the rule
// and add others, so the page gets the default colour instead.

#include <QString>

namespace kd::news {

struct NamedColor {
    const char* name;
    int red, green, blue;
    bool cssAgrees;  // CSS knows the name with these very values
};

// The twenty named colours, in the order of their table.
extern const NamedColor kNamedColors[20];

constexpr const char* kDefaultTextColor = "Black";

// The stored text of a chosen colour (each part 0 ... 255).
QString textColorFor(int red, int green, int blue);

// The value of TextColor as it is written into the page.
QString styleColor(const QString& textColor);

}  // namespace kd::news
