#include "DiarySettings.h"

namespace kd::diary {
namespace {

const QString kFont = QStringLiteral("Font");

enum StyleBit { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

// The colour of a colour text, or fallback with a problem for text that names no colour.
ColorValue readColor(const IniFile& ini, const QString& section, const QString& key,
                     ColorValue fallback, QString* problem)
{
    const QString text = ini.readString(section, key, colorToText(fallback));
    const std::optional<ColorValue> color = colorFromText(text);
    if (problem)
        *problem = color ? QString() : QStringLiteral("'%1' は有効な色の値ではありません").arg(text);
    return color.value_or(fallback);
}

}  // namespace

const SettingsTable<Placement> kPlacementKeys{
    integerKey("Form", "Top", &Placement::top, 150),
    integerKey("Form", "Left", &Placement::left, 150),
    integerKey("Form", "Height", &Placement::height, 679),
    integerKey("Form", "Width", &Placement::width, 519),
};

bool EditorFont::operator==(const EditorFont& o) const
{
    return bold == o.bold && italic == o.italic && underline == o.underline
           && strikeOut == o.strikeOut && pitch == o.pitch && color == o.color && hight == o.hight
           && name == o.name && size == o.size;
}

EditorFont readEditorFont(const IniFile& ini, QString* problem)
{
    EditorFont f;
    const int style = ini.readInteger(kFont, QStringLiteral("Style"), 0);
    f.bold = style & Bold;
    f.italic = style & Italic;
    f.underline = style & Underline;
    f.strikeOut = style & StrikeOut;
    const int pitch = ini.readInteger(kFont, QStringLiteral("Pitch"), 0);
    if (pitch == int(FontPitch::Variable) || pitch == int(FontPitch::Fixed)) f.pitch = FontPitch(pitch);
    f.color = readColor(ini, kFont, QStringLiteral("Color"), f.color, problem);
    f.hight = ini.readInteger(kFont, QStringLiteral("Hight"), f.hight);
    f.name = ini.readString(kFont, QStringLiteral("Name"), f.name);
    f.size = ini.readInteger(kFont, QStringLiteral("Size"), f.size);
    return f;
}

void writeEditorFont(IniFile& ini, const EditorFont& font)
{
    const int style = (font.bold ? Bold : 0) | (font.italic ? Italic : 0)
                      | (font.underline ? Underline : 0) | (font.strikeOut ? StrikeOut : 0);
    ini.writeInteger(kFont, QStringLiteral("Style"), style);
    ini.writeInteger(kFont, QStringLiteral("Pitch"), int(font.pitch));
    ini.writeString(kFont, QStringLiteral("Color"), colorToText(font.color));
    ini.writeInteger(kFont, QStringLiteral("Hight"), font.hight);
    writeEditorFontName(ini, font.name);
    writeEditorFontSize(ini, font.size);
}

void writeEditorFontName(IniFile& ini, const QString& name)
{
    ini.writeString(kFont, QStringLiteral("Name"), name);
}

void writeEditorFontSize(IniFile& ini, int points)
{
    ini.writeInteger(kFont, QStringLiteral("Size"), points);
}

ColorValue readBackground(const IniFile& ini, QString* problem)
{
    return readColor(ini, QStringLiteral("Color"), QStringLiteral("Color"), clWhite, problem);
}

void writeBackground(IniFile& ini, ColorValue color)
{
    ini.writeString(QStringLiteral("Color"), QStringLiteral("Color"), colorToText(color));
}

QString ShotButtonCaptions::caption(int n) const
{
    switch (n) {
    case 1: return button1;
    case 2: return button2;
    case 3: return button3;
    case 4: return button4;
    }
    return {};
}

const SettingsTable<ShotButtonCaptions> kShotButtonKeys{
    textKey("ShotButton", "1", &ShotButtonCaptions::button1, "SB-1"),
    textKey("ShotButton", "2", &ShotButtonCaptions::button2, "SB-2"),
    textKey("ShotButton", "3", &ShotButtonCaptions::button3, "SB-3"),
    textKey("ShotButton", "4", &ShotButtonCaptions::button4, "SB-4"),
};

}  // namespace kd::diary
