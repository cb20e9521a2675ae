/*
 * Ties the settings file to plain structs through two tables, whose rows name a section, a key,
 * the member it fills and its default. Reading and writing go through the same rows, so the two
 * cannot drift apart. The partial writes pick rows by section name: a new flag needs its row and
 * also its name in writeSettings, or it is read but not saved.
 */
#include "CalendarSettings.h"

#include <algorithm>

namespace kd::calapp {

// The position defaults depend on the screen, so read needs its size: a width of 1920 puts Form1
// at 1670, 8.
const SettingsTable<CalendarSettings> kCalendarSettingsTable{
    integerKey("Compact", "Flag", &CalendarSettings::Compact, 0),
    integerKey("予定表", "Flag", &CalendarSettings::ScheduleNotice, 1),
    integerKey("時報", "Flag", &CalendarSettings::TimeSignal, 1),
    integerKey("Z_Order", "Flag", &CalendarSettings::ZOrder, 0),
    integerKey("Calendar", "Flag", &CalendarSettings::CalendarVisible, 1),
    integerKey("透明度", "数値", &CalendarSettings::Alpha, 100),
    integerKey("透明度バー", "Flag", &CalendarSettings::AlphaBar, 1),
    positionKey("Form1", &CalendarSettings::Form1, screenWidthLess(250), 8),
    positionKey("Form2", &CalendarSettings::Form2, screenWidthLess(170), 8),
};

CalendarSettings readSettings(const IniFile& ini, QSize screen)
{
    CalendarSettings s;
    kCalendarSettingsTable.read(ini, s, screen);
    return s;
}

void writeSettings(IniFile& ini, const CalendarSettings& s)
{
    // Any Compact value but 1 counts as the normal window, as in shapeOf.
    const char* position = s.Compact == 1 ? "Form2" : "Form1";
    kCalendarSettingsTable.write(ini, s, {"Compact", "予定表", "時報", "Z_Order", "Calendar", "透明度",
                                          "透明度バー", position});
}

void writePosition(IniFile& ini, WindowMode mode, QPoint position)
{
    // The rest of s holds bare defaults, so each write names its one section to keep them out of
    // the file.
    CalendarSettings s;
    if (mode == WindowMode::Compact) {
        s.Form2 = position;
        kCalendarSettingsTable.write(ini, s, {"Form2"});
    } else {
        s.Form1 = position;
        kCalendarSettingsTable.write(ini, s, {"Form1"});
    }
}

QString monthPictureFile(const IniFile& ini, int month)
{
    // Month 3 reads section "3月"; a number outside 1..12 answers empty without touching the file.
    if (month < 1 || month > 12) return {};
    return ini.readString(QString::number(month) + QStringLiteral("月"), QString());
}

// --- Font ---------------------------------------------------------------------------------------

namespace {

// Indexed by int(FontKey), so the order must match the enum; a swapped pair would still compile
// and exchange two colours. The comparison walks this list too, so a new field belongs here, in
// FontKey and in kFontKeyCount.
constexpr int FontSettings::*kFontFields[kFontKeyCount] = {
    &FontSettings::LabelColor,   &FontSettings::CalendarColor, &FontSettings::HeaderColor,
    &FontSettings::DayOfWeekColor, &FontSettings::SundayColor,  &FontSettings::WeekdayColor,
    &FontSettings::HolidayColor, &FontSettings::SaturdayColor, &FontSettings::Size,
};

constexpr int kNoColour = 0xFFFFFF;  // the largest colour value: 0x00BBGGRR

}  // namespace

int& FontSettings::operator[](FontKey k) { return this->*kFontFields[int(k)]; }

int FontSettings::operator[](FontKey k) const { return this->*kFontFields[int(k)]; }

bool FontSettings::operator==(const FontSettings& o) const
{
    for (auto field : kFontFields)
        if (this->*field != o.*field) return false;
    return true;
}

// The numbers after the member are the default, the lowest and the highest value. Red is the low
// byte, so 0x0000FF is red and 0xFF0000 blue. The size row gives no limits, as both readers clamp
// it afterwards.
const SettingsTable<FontSettings> kFontSettingsTable{
    integerKey("Font", "年月時間のフォント色", &FontSettings::LabelColor, 0, 0, kNoColour),
    integerKey("Font", "カレンダーの背景色", &FontSettings::CalendarColor, 0xFFFFFF, 0, kNoColour),
    integerKey("Font", "曜日部分の背景色", &FontSettings::HeaderColor, 0xC0C0C0, 0, kNoColour),
    integerKey("Font", "曜日のフォント色", &FontSettings::DayOfWeekColor, 0, 0, kNoColour),
    integerKey("Font", "日曜日のフォント色", &FontSettings::SundayColor, 0x0000FF, 0, kNoColour),
    integerKey("Font", "平日のフォント色", &FontSettings::WeekdayColor, 0, 0, kNoColour),
    integerKey("Font", "祝祭日のフォント色", &FontSettings::HolidayColor, 0x0000FF, 0, kNoColour),
    integerKey("Font", "土曜日のフォント色", &FontSettings::SaturdayColor, 0xFF0000, 0, kNoColour),
    integerKey("Font", "フォントのサイズ", &FontSettings::Size, 9),
};

int clampFontSize(int points) { return std::clamp(points, kMinFontSize, kMaxFontSize); }

FontSettings readFontSettings(const IniFile& ini)
{
    FontSettings f;
    kFontSettingsTable.read(ini, f);
    // A stored size of 20 becomes 14, the nearest limit, not the default 9.
    f.Size = clampFontSize(f.Size);
    return f;
}

FontSettings readFontSnapshot(const IniFile& ini)
{
    FontSettings f;
    // Walks the rows itself because the table's own read would fill in the defaults, where 0 is
    // wanted here. It relies on all rows being integer keys, since k.integer is used for each.
    for (const SettingKey<FontSettings>& k : kFontSettingsTable.keys()) {
        int v = ini.readInteger(QString::fromUtf8(k.section), QString::fromUtf8(k.name), 0);
        if (v < k.min || v > k.max) v = 0;
        f.*k.integer = v;
    }
    // A missing size was read as 0 and leaves here as 6.
    f.Size = clampFontSize(f.Size);
    return f;
}

void writeFontSettings(IniFile& ini, const FontSettings& f) { kFontSettingsTable.write(ini, f); }

}  // namespace kd::calapp
