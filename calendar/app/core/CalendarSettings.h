#pragma once
// The calendar's settings file, KdCalendar.ini beside the program, apart from what the planner
// keeps there (PlanFile.h):
//
//   [Compact] Flag      0/1   start as the compact strip                      0
//   [予定表] Flag       0/1   the hourly schedule notice                      1
//   [時報] Flag         0/1   the hourly time signal                          1
//   [Z_Order] Flag      0/1   always on top                                   0
//   [Calendar] Flag     0/1   the month grid shown                            1
//   [透明度] 数値       int   kept as read, used by nothing                   100
//   [透明度バー] Flag   0/1   KeepOnScreen keeps 340 (1) or 323 (0) rows      1
//   [Form1] Left, Top         the normal window                    W - 250, 8
//   [Form2] Left, Top         the compact strip                    W - 170, 8
//   [1月] ... [12月], empty key: a picture file in place of the month's own (read, never written)
//   [Font] nine keys: colours and the calendar's font size (FontSettings)
//
// Flags are kept as stored; a program tests them against 1. W is the screen's width.

#include "IniFile.h"
#include "SettingsTable.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace kd::calapp {

struct CalendarSettings {
    int Compact = 0;          // FCompact
    int ScheduleNotice = 1;   // FScheduleNotice
    int TimeSignal = 1;       // FTimeSignal
    int ZOrder = 0;           // FZOrder
    int CalendarVisible = 1;  // FCalendarVisible
    int Alpha = 100;          // FAlpha
    int AlphaBar = 1;         // FAlphaBar
    QPoint Form1;             // position of the normal window
    QPoint Form2;             // position of the compact strip
};

extern const SettingsTable<CalendarSettings> kCalendarSettingsTable;

enum class WindowMode { Normal, Compact };

CalendarSettings readSettings(const IniFile& ini, QSize screen);

// What SaveSettings writes: the seven flags, then the position of the mode shown (Form2 in the
// compact strip, else Form1); the other position and every other section stay as they are.
void writeSettings(IniFile& ini, const CalendarSettings& s);

// The position of one mode alone (the compact switch writes the position of the mode it leaves).
void writePosition(IniFile& ini, WindowMode mode, QPoint position);

// The picture file named for month 1..12 (empty: the month's own picture).
QString monthPictureFile(const IniFile& ini, int month);

// --- Colours and the calendar's font size ----------------------------------------------------

// Colours are stored as 0x00BBGGRR, as the file has always held them (255 is red).
constexpr int kMinFontSize = 6;
constexpr int kMaxFontSize = 14;

// The nine values of section "Font", in the order the font dialog holds them.
enum class FontKey {
    LabelColor,      // 年月時間のフォント色: the date, year, month and clock labels
    CalendarColor,   // カレンダーの背景色
    HeaderColor,     // 曜日部分の背景色: behind the weekday names
    DayOfWeekColor,  // 曜日のフォント色
    SundayColor,     // 日曜日のフォント色
    WeekdayColor,    // 平日のフォント色
    HolidayColor,    // 祝祭日のフォント色
    SaturdayColor,   // 土曜日のフォント色
    Size,            // フォントのサイズ: points, of all seven calendar fonts
};
constexpr int kFontKeyCount = 9;

struct FontSettings {
    int LabelColor = 0;
    int CalendarColor = 0xFFFFFF;
    int HeaderColor = 0xC0C0C0;
    int DayOfWeekColor = 0;
    int SundayColor = 0x0000FF;
    int WeekdayColor = 0;
    int HolidayColor = 0x0000FF;
    int SaturdayColor = 0xFF0000;
    int Size = 9;

    int& operator[](FontKey k);
    int operator[](FontKey k) const;
    bool operator==(const FontSettings& o) const;
    bool operator!=(const FontSettings& o) const { return !(*this == o); }
};

extern const SettingsTable<FontSettings> kFontSettingsTable;

// Section "Font" with the defaults above: a colour that is no 0x00BBGGRR value reads as its
// default; the size is held to 6..14.
FontSettings readFontSettings(const IniFile& ini);
// Section "Font" as the font dialog's cancel reads its snapshot: a missing value reads as 0, and
// the size is held to 6..14 like any other.
FontSettings readFontSnapshot(const IniFile& ini);
void writeFontSettings(IniFile& ini, const FontSettings& f);

int clampFontSize(int points);

}  // namespace kd::calapp
