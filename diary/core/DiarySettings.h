#pragma once
// The keys of the diary's global settings file (Diary/folvex.ini), each with its default and range
// in one of four tables; the typed functions below read and write them. The store (DiaryStore.h)
// opens and writes the file.
//
//   kPlacementKeys  [Form]        Top, Left, Height, Width   the main window's placement
//   kLookKeys       [Font]        Style, Pitch, Color, Hight, Name, Size
//                                                           the editor's font (EditorFont)
//                   [Color]       Color                      the editor's background
//   kShotButtonKeys [ShotButton]  1 to 4                     the shot buttons' texts
//   kStateKeys      [CurrentFolder] 1, [CF] 1 2, [LastPage] 1, [LastDestroy] time
//                                                           what the diary keeps between runs
//                   [SBNum] 1, [SBFlag] 1                    the shot-button dialog's channel
//                   [tmpCaption] 1, [Flag] 1, [newCaption] 1 the page-name dialog's channel
//
// Reading never fails: a missing key, or an integer that is not one or lies outside its range,
// reads as its default. A colour text that names no colour reads as the default colour and is
// reported as a problem, a message for the user. The key "Hight" is spelled so in every file the
// diary ever wrote. Flags are kept as stored; the diary tests them against 1.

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

// --- [Font] and [Color]: the editor's look ------------------------------------------------------

// The keys as the file holds them; their defaults are the table's.
struct LookKeys {
    int style = 0;           // [Font] Style: bits 1 bold, 2 italic, 4 underline, 8 strike-out
    int pitch = 0;           // [Font] Pitch: 0 default, 1 variable, 2 fixed
    QString fontColor;       // [Font] Color, colour text
    int hight = 0;           // [Font] Hight
    QString name;            // [Font] Name
    int size = 0;            // [Font] Size
    QString background;      // [Color] Color, colour text
};

extern const SettingsTable<LookKeys> kLookKeys;

// The pitch as the file stores it.
enum class FontPitch { Default = 0, Variable = 1, Fixed = 2 };

// The editor's font as plain values. The height is in pixels (a negative height gives the
// character height, a positive one the cell height; 0 leaves the height to the size) and the size
// in points; both are stored, and the size decides where it is a usable point size. The defaults
// are those of kLookKeys: readEditorFont of a file without [Font].
struct EditorFont {
    bool bold = false;       // Style bit 1
    bool italic = false;     // Style bit 2
    bool underline = false;  // Style bit 4
    bool strikeOut = false;  // Style bit 8
    FontPitch pitch = FontPitch::Default;
    ColorValue color = 0;
    int hight = 0;
    QString name;
    int size = 0;

    bool operator==(const EditorFont& o) const;
    bool operator!=(const EditorFont& o) const { return !(*this == o); }
};

// Reads [Font]. Style bits above 8 are dropped. A colour text that names no colour gives the
// default colour, and *problem (when given) says so; otherwise it is emptied.
EditorFont readEditorFont(const IniFile& ini, QString* problem = nullptr);
// Writes every key of [Font] in the order Style, Pitch, Color, Hight, Name, Size.
void writeEditorFont(IniFile& ini, const EditorFont& font);
// Writes one key, as the font-name and size boxes do.
void writeEditorFontName(IniFile& ini, const QString& name);
void writeEditorFontSize(IniFile& ini, int points);

// [Color] Color; a colour text that names no colour gives the default and a problem, as
// readEditorFont does.
ColorValue readBackground(const IniFile& ini, QString* problem = nullptr);
void writeBackground(IniFile& ini, ColorValue color);

// --- [ShotButton]: the shot buttons' texts ------------------------------------------------------

// The captions of shot buttons 1 to 4: the stored text, or "SB-1" to "SB-4" when the key is
// missing (a stored empty text stays empty).
struct ShotButtonCaptions {
    QString button1, button2, button3, button4;
    // n from 1 to 4.
    QString caption(int n) const;
};

extern const SettingsTable<ShotButtonCaptions> kShotButtonKeys;

// The text button n (1 to 4) inserts: the stored text, empty when the key is missing.
QString readShotButtonText(const IniFile& ini, int n);
void writeShotButtonText(IniFile& ini, int n, const QString& text);

// --- the diary's state and its dialogs' channels ------------------------------------------------

struct DiaryState {
    QString currentFolder;  // [CurrentFolder] 1: the day shown, "20060315\"
    int subPageOpen = 0;    // [CF] 1: 1 while the sub-page is open
    int subPageWidth = 0;   // [CF] 2: the tab strip's width, written only with [CF] 1 = 1
    int lastPage = 0;       // [LastPage] 1: the active tab at the last page load, -1 for none
    QString lastDestroy;    // [LastDestroy] time: the last close, as the gate shows it
    int shotNumber = 0;     // [SBNum] 1: the shot button being registered, 1 to 4 (0: none)
    int shotStored = 0;     // [SBFlag] 1: 1 when the shot-button dialog stored a text
    QString offeredName;    // [tmpCaption] 1: the text the page-name dialog starts with
    int nameAccepted = 0;   // [Flag] 1: 1 when the page-name dialog accepted a name
    QString acceptedName;   // [newCaption] 1: the name it accepted
};

extern const SettingsTable<DiaryState> kStateKeys;

}  // namespace kd::diary
