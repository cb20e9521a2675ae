#pragma once
// The keys of the diary's global settings file (Diary/folvex.ini) that hold the window's look:
// its placement, the editor's font and background colour, and the shot buttons' captions. Each
// group is read from and written to an IniFile; the store (DiaryStore.h) opens and writes the file.
//
//   [Form]        Top, Left, Height, Width      placement, a plain table of integer keys
//   [Font]        Style, Pitch, Color, Hight, Name, Size
//                                              the editor's font, in this order (EditorFont)
//   [Color]       Color                         the editor's background, as colour text
//   [ShotButton]  1 to 4                        the shot buttons' captions, a plain table
//
// Reading never fails: a missing key, or an integer that is not one, reads as its default. A
// colour text that names no colour reads as the default colour and is reported as a problem, a
// message for the user. The key "Hight" is spelled so in every file the diary ever wrote.

#include "ColorText.h"
#include "IniFile.h"
#include "SettingsTable.h"

#include <QString>

namespace kd::diary {

// --- [Form]: the main window's placement --------------------------------------------------------

struct Placement {
    int top = 150, left = 150, height = 679, width = 519;
};

extern const SettingsTable<Placement> kPlacementKeys;

// --- [Font]: the editor's font ------------------------------------------------------------------

// The pitch as the file stores it; any other stored value reads as Default.
enum class FontPitch { Default = 0, Variable = 1, Fixed = 2 };

// The editor's font as plain values. The height is in pixels (a negative height gives the
// character height, a positive one the cell height; 0 leaves the height to the size) and the size
// in points; both are stored, and the size decides where it is a usable point size.
struct EditorFont {
    bool bold = false;       // Style bit 1
    bool italic = false;     // Style bit 2
    bool underline = false;  // Style bit 4
    bool strikeOut = false;  // Style bit 8
    FontPitch pitch = FontPitch::Default;
    ColorValue color = clBlack;
    int hight = -12;
    QString name = QStringLiteral("ＭＳ ゴシック");
    int size = 9;

    bool operator==(const EditorFont& o) const;
    bool operator!=(const EditorFont& o) const { return !(*this == o); }
};

// Reads [Font]. Style bits above 8 and pitches other than 0, 1 and 2 are dropped. A colour text
// that names no colour gives clBlack, and *problem (when given) says so; otherwise it is emptied.
EditorFont readEditorFont(const IniFile& ini, QString* problem = nullptr);
// Writes every key of [Font] in the order Style, Pitch, Color, Hight, Name, Size.
void writeEditorFont(IniFile& ini, const EditorFont& font);
// Writes one key, as the font-name and size boxes do.
void writeEditorFontName(IniFile& ini, const QString& name);
void writeEditorFontSize(IniFile& ini, int points);

// --- [Color]: the editor's background -----------------------------------------------------------

// [Color] Color, clWhite when missing; a colour text that names no colour gives clWhite and a
// problem, as readEditorFont does.
ColorValue readBackground(const IniFile& ini, QString* problem = nullptr);
void writeBackground(IniFile& ini, ColorValue color);

// --- [ShotButton]: the shot buttons' captions ---------------------------------------------------

// The captions of shot buttons 1 to 4: the stored text, or "SB-1" to "SB-4" when the key is
// missing (a stored empty text stays empty).
struct ShotButtonCaptions {
    QString button1, button2, button3, button4;
    // n from 1 to 4.
    QString caption(int n) const;
};

extern const SettingsTable<ShotButtonCaptions> kShotButtonKeys;

}  // namespace kd::diary
