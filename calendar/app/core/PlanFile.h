#pragma once
// The day planner's files.
//
// One plan file per month beside the program: the program's path without its extension, then
// " ", the year, the month and "plan.ini" (KdCalendar 20063plan.ini for March 2006, year and month
// without leading zeros; November of the year 200 and January 2001 share a file). One section per
// day, named as the planner captions it ("2006年3月3日の予定表"), with 26 keys in this order:
//
//   予定１, 予定２        two memo lines (never announced)
//   00:00 ... 23:00       what is planned from that hour (announced on the hour)
//
// and a section "Caption" whose one entry has an empty key ("=2006年3月3日の予定表"): the day
// last opened in the planner within that file. The settings file hands the day to the planner
// in its section "Click": "Year", "Month", "Day" as decimal texts.
//
// Field texts are one line of the file each: control characters (line breaks among them) are
// never written, and text that code page 932 cannot hold is left out where it is typed.
//
// Plan files are the family's own: a new one is made readable by its owner alone (0600). Only a
// regular file of at most kMaxPlanFileBytes is read; anything else there (a device, a pipe, a
// huge file) is refused with a message before a byte of it is read.

#include "IniFile.h"

#include <QString>

#include <array>
#include <optional>

namespace kd::calapp {

constexpr int kPlanFieldCount = 26;
constexpr int kMemoFieldCount = 2;  // fields 0 and 1; field h + 2 is the hour h
using DayFields = std::array<QString, kPlanFieldCount>;

// Key of field 0..25: "予定１", "予定２", "00:00", ..., "23:00".
QString planKey(int field);
// "14:00" for 14.
QString hourKey(int hour);

// "2006年3月3日の予定表": the day's section and the planner's caption.
QString dayCaption(int year, int month, int day);
// " 20063plan.ini": what replaces the program's extension.
QString planFileSuffix(int year, int month);
// The plan file of a month for the program at programPath.
QString planFilePath(const QString& programPath, int year, int month);

// A month's text is far smaller: 31 days of 26 lines.
constexpr qint64 kMaxPlanFileBytes = 16 * 1024 * 1024;

// The plan file at path, read (empty when there is none) and written back as the user's private
// file. Throws kd::Error, in Japanese and naming the file, when something other than a regular
// file of a plan's size stands at path. A folder there is left to the INI file, which refuses to
// write over what it could not read.
IniFile openPlanFile(const QString& path);

DayFields readDay(const IniFile& plan, const QString& caption);
// Writes all 26 keys of the day's section, empty fields as empty values, each field cleaned of
// control characters.
void writeDay(IniFile& plan, const QString& caption, const DayFields& fields);

QString readCaption(const IniFile& plan);
void writeCaption(IniFile& plan, const QString& caption);

// --- The day handed over in the settings file --------------------------------------------------

struct PlanMonth {
    int year;
    int month;
};

// Years a plan file may be named for; the calendar shows 1 to 3999 and its keys reach a little
// beyond.
constexpr int kMinPlanYear = -9999;
constexpr int kMaxPlanYear = 9999;

void writeClickedDay(IniFile& settings, int year, int month, int day);
// "Click"/"Year" and "Month" when they are plain decimal numbers of a year within the range above
// and a month 1..12; nothing otherwise (they name no plan file then).
std::optional<PlanMonth> readClickedMonth(const IniFile& settings);

// --- Field texts ---------------------------------------------------------------------------------

// text without its control characters (C0, DEL, C1, line and paragraph separators).
QString withoutControls(const QString& text);
// True when code page 932 can hold text (after the look-alike mapping of its codec).
bool isStorable(const QString& text);

// The most bytes the first memo line may take in code page 932.
constexpr int kMemoMaxBytes = 255;

// What a field keeps of a text put into it at once (pasted, dropped, typed through an input
// method): each run of line breaks within it and each tab becomes one blank (line breaks at its
// ends go), other control characters go, a character code page 932 cannot hold is left out, and
// the rest is cut where it would take more than roomBytes (negative: no limit), between whole
// characters.
struct FieldText {
    QString kept;        // what goes into the field
    QString unstorable;  // the characters left out because the file cannot hold them, in order
    QString cut;         // what did not fit, from where it was cut
};
FieldText fitFieldText(const QString& text, int roomBytes);

}  // namespace kd::calapp
