/*
 * Maps the settings file's keys to plain structs through four tables, each entry tying a section
 * and key to a struct member and its default. Readers fill a whole struct from a table and convert
 * what they need; the single-key writers set one member and write only that. Font and background
 * share LookKeys, so the functions for one must leave the other's keys alone. A shot button's
 * number is checked before it picks a member.
 */
#include "DiarySettings.h"

namespace kd::diary {
namespace {

// The values are single bits, so styles combine by OR: bold and underline are stored as 1 + 4 = 5.
enum StyleBit { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };

// The colour of a colour text, or the colour of the key's default with a problem for text that
// names no colour.
ColorValue colorOf(const QString& text, const QString& defaultText, QString* problem)
{
    const std::optional<ColorValue> color = colorFromText(text);
    // The problem text is emptied on success too, so a message left from an earlier read does not
    // survive.
    if (problem)
        *problem = color ? QString() : QStringLiteral("'%1' は有効な色の値ではありません").arg(text);
    // Black is the last resort, for a default text that itself names no colour.
    return color ? *color : colorFromText(defaultText).value_or(clBlack);
}

// Button n is entry n - 1; the order here decides which member each number reaches.
QString ShotButtonCaptions::*const kShotButtons[] = {
    &ShotButtonCaptions::button1, &ShotButtonCaptions::button2,
    &ShotButtonCaptions::button3, &ShotButtonCaptions::button4,
};

}  // namespace

const SettingsTable<Placement> kPlacementKeys{
    integerKey("Form", "Top", &Placement::top, 150),
    integerKey("Form", "Left", &Placement::left, 150),
    integerKey("Form", "Height", &Placement::height, 679),
    integerKey("Form", "Width", &Placement::width, 519),
};

// In the order the font command writes them.
const SettingsTable<LookKeys> kLookKeys{
    integerKey("Font", "Style", &LookKeys::style, 0),
    integerKey("Font", "Pitch", &LookKeys::pitch, 0, 0, 2),
    textKey("Font", "Color", &LookKeys::fontColor, "clBlack"),
    integerKey("Font", "Hight", &LookKeys::hight, -12),
    textKey("Font", "Name", &LookKeys::name, "ＭＳ ゴシック"),
    integerKey("Font", "Size", &LookKeys::size, 9),
    textKey("Color", "Color", &LookKeys::background, "clWhite"),
};

bool EditorFont::operator==(const EditorFont& o) const
{
    return bold == o.bold && italic == o.italic && underline == o.underline
           && strikeOut == o.strikeOut && pitch == o.pitch && color == o.color && hight == o.hight
           && name == o.name && size == o.size;
}

EditorFont readEditorFont(const IniFile& ini, QString* problem)
{
    LookKeys k;
    kLookKeys.read(ini, k);
    EditorFont f;
    f.bold = k.style & Bold;
    f.italic = k.style & Italic;
    f.underline = k.style & Underline;
    f.strikeOut = k.style & StrikeOut;
    // The table limits Pitch to 0 to 2, so the cast always meets a named FontPitch value.
    f.pitch = FontPitch(k.pitch);
    f.color = colorOf(k.fontColor, kLookKeys.defaults().fontColor, problem);
    f.hight = k.hight;
    f.name = k.name;
    f.size = k.size;
    return f;
}

void writeEditorFont(IniFile& ini, const EditorFont& font)
{
    LookKeys k;
    k.style = (font.bold ? Bold : 0) | (font.italic ? Italic : 0) | (font.underline ? Underline : 0)
              | (font.strikeOut ? StrikeOut : 0);
    k.pitch = int(font.pitch);
    k.fontColor = colorToText(font.color);
    k.hight = font.hight;
    k.name = font.name;
    k.size = font.size;
    // k.background was never filled in; naming the section keeps the write to [Font] and the
    // stored background as it is.
    kLookKeys.write(ini, k, {"Font"});
}

void writeEditorFontName(IniFile& ini, const QString& name)
{
    LookKeys k;
    k.name = name;
    // The other members of k hold no values from the file, so only this one field may be written.
    kLookKeys.writeField(ini, k, &LookKeys::name);
}

void writeEditorFontSize(IniFile& ini, int points)
{
    LookKeys k;
    k.size = points;
    kLookKeys.writeField(ini, k, &LookKeys::size);
}

ColorValue readBackground(const IniFile& ini, QString* problem)
{
    LookKeys k;
    kLookKeys.read(ini, k);
    return colorOf(k.background, kLookKeys.defaults().background, problem);
}

void writeBackground(IniFile& ini, ColorValue color)
{
    LookKeys k;
    k.background = colorToText(color);
    kLookKeys.writeField(ini, k, &LookKeys::background);
}

QString ShotButtonCaptions::caption(int n) const
{
    // The range test runs first, so a number outside 1 to 4 never indexes the array and gives a
    // null string.
    return n >= 1 && n <= 4 ? this->*kShotButtons[n - 1] : QString();
}

const SettingsTable<ShotButtonCaptions> kShotButtonKeys{
    textKey("ShotButton", "1", &ShotButtonCaptions::button1, "SB-1"),
    textKey("ShotButton", "2", &ShotButtonCaptions::button2, "SB-2"),
    textKey("ShotButton", "3", &ShotButtonCaptions::button3, "SB-3"),
    textKey("ShotButton", "4", &ShotButtonCaptions::button4, "SB-4"),
};

QString readShotButtonText(const IniFile& ini, int n)
{
    if (n < 1 || n > 4) return {};
    // The caption's key, without the caption's default: a button without a text inserts nothing.
    for (const SettingKey<ShotButtonCaptions>& key : kShotButtonKeys.keys()) {
        // Finds the table entry by its member pointer, so section and key name are spelled in the
        // table alone.
        if (key.text != kShotButtons[n - 1]) continue;
        // The key must be tested before the read, which would fill in "SB-1" for a missing key and
        // make it look like stored text.
        if (!ini.valueExists(QString::fromUtf8(key.section), QString::fromUtf8(key.name))) return {};
        ShotButtonCaptions texts;
        kShotButtonKeys.read(ini, texts);
        return texts.caption(n);
    }
    return {};
}

void writeShotButtonText(IniFile& ini, int n, const QString& text)
{
    if (n < 1 || n > 4) return;
    ShotButtonCaptions texts;
    texts.*kShotButtons[n - 1] = text;
    // The same member pointer selects both the member filled above and the key written, so the
    // other three buttons' keys stay untouched.
    kShotButtonKeys.writeField(ini, texts, kShotButtons[n - 1]);
}

// The default of SBNum lies outside its range on purpose: a stored 3 reads as 3, while a missing
// key or a stored 7 reads as 0, meaning no button. LastPage defaults to -1 because 0 may be a real
// tab.
const SettingsTable<DiaryState> kStateKeys{
    textKey("CurrentFolder", "1", &DiaryState::currentFolder, ""),
    integerKey("CF", "1", &DiaryState::subPageOpen, 0),
    integerKey("CF", "2", &DiaryState::subPageWidth, 0),
    integerKey("LastPage", "1", &DiaryState::lastPage, -1),
    textKey("LastDestroy", "time", &DiaryState::lastDestroy, ""),
    integerKey("SBNum", "1", &DiaryState::shotNumber, 0, 1, 4),
    integerKey("SBFlag", "1", &DiaryState::shotStored, 0),
    textKey("tmpCaption", "1", &DiaryState::offeredName, ""),
    integerKey("Flag", "1", &DiaryState::nameAccepted, 0),
    textKey("newCaption", "1", &DiaryState::acceptedName, ""),
};

}  // namespace kd::diary
