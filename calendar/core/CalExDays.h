#pragma once
// What the calendar control knows about a date, without any widget: the day attributes (Sunday,
// Saturday, holiday, substitute holiday, in-between holiday, special day) decided from the holiday
// and special-day lists, the names of a day, and stepping the selected day by day and by month.
//
// List entries, one per line, fields separated by "," (numbers decimal, W a weekday 1 Sunday ..
// 7 Saturday):
//   M,D,Name            month M, day D, every year
//   M,N,W,Name          the N-th weekday W of month M, every year
//   Y0,C,M,D,Name       month M, day D in the years chosen by C
//   Y0,C,M,N,W,Name     the N-th weekday W of month M in the years chosen by C
// C: 0 only in Y0, 1 every year up to Y0, 2 every year from Y0 on, anything else every year.
// Any other field count names nothing. A fifth weekday that does not exist gives a day beyond the
// month's end and so names nothing either.
//
// A holiday is a day the holiday list names, or an equinox day (AutoEquinox). Two rules make further
// days off of the holidays, each as the law of the day's year has it:
//   substitute (振替休日, AutoFurikae)   from 1973-04-12 the Monday after a holiday that falls on a
//                                        Sunday; from 2007 the first day after such a Sunday that
//                                        is no holiday itself
//   in-between (国民の休日, AutoKokumin)  from 1986 a day that is no Sunday, no holiday and no
//                                        substitute, with a holiday the day before and the day after
// Both ask for the holidays of the days around them through GetDayAttributes, so an override that
// adds holidays moves these days too; while it answers for such a neighbour only the day's own
// attributes are wanted (no substitute or in-between of the neighbour's own).
//
// Nothing is cached: every question parses the lists again.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <stdexcept>

namespace kd::calendar {

// Thrown when a numeric field of an entry is not a decimal integer.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Day attributes, held in one byte.
using TDayAttributes = std::uint8_t;
enum : TDayAttributes {
    daSunday = 1,
    daSaturday = 2,
    daHoliday = 4,
    daFurikae = 8,  // substitute holiday
    daSpecial = 16,
    daKokumin = 32,  // in-between holiday
};

// Indexes of the seven calendar fonts.
enum TCalExFontIndex : int {
    cfWeekday = 0,
    cfSaturday = 1,
    cfSunday = 2,
    cfDayOfWeek = 3,   // weekday header row
    cfHoliday = 4,     // holidays and substitute holidays
    cfSpecialDay = 5,
    cfRokuyo = 6,
};

// Appends the pieces of Text between the separators to List, in order and untrimmed: k separators
// give k + 1 pieces, an empty text one empty piece.
void SplitByChar(const QString& Text, QStringList& List, QChar Separator);

// The framework's comma text of a list: items joined by ",", an item holding a blank, a control
// character, a comma or a double quote put in double quotes (inner quotes doubled); a list of one
// empty item gives "\"\"".
QString CommaText(const QStringList& List);

class TCalExDays {
public:
    virtual ~TCalExDays() = default;

    QStringList HolidayList;
    QStringList SpecialDayList;
    bool AutoEquinox = true;   // the equinox days are holidays
    bool AutoFurikae = true;   // the substitute holidays after Sunday holidays
    bool AutoKokumin = true;   // the in-between holidays

    // Reads one entry for Year. On entry Month holds the wanted month (0: any). When the entry names a
    // date of that month in that year, Month and Day receive it and Name its name; otherwise Month is
    // 13, Day 32 and Name empty, which match no date. Throws EConvertError for a numeric field that is
    // not an integer (only the fields that are looked at are converted).
    static void ParseDayEntry(const QString& Entry, std::int32_t Year, QString& Name, int& Day,
                              int& Month);

    // Attributes of a date. Throws EJuliusError for the dates dropped in 1582.
    virtual TDayAttributes GetDayAttributes(std::int32_t Y, std::uint8_t M, std::uint8_t D) const;

    // Index of the font a date is drawn in: Weekday, Saturday or Sunday, then Holiday for holidays,
    // substitute and in-between holidays, then SpecialDay; the last that applies wins.
    int GetDayFontIndex(std::int32_t Y, std::uint8_t M, std::uint8_t D) const;

    // Comma text of the day's names: special days, holidays, the equinox day, then "振替休日" or
    // "国民の休日".
    QString GetDayNames(std::int32_t Y, std::uint8_t M, std::uint8_t D) const;

private:
    bool HolidayOn(std::int32_t JuliusDay) const;  // the day's own attributes hold daHoliday
    // Both are asked only for a day that is no holiday and follows one.
    bool IsSubstitute(std::int32_t JuliusDay) const;
    bool IsInBetween(std::int32_t JuliusDay) const;
    static bool Matches(const QStringList& List, std::int32_t Y, std::uint8_t M, std::uint8_t D,
                        QStringList* Names);

    mutable bool FOwnOnly = false;  // answering for a neighbour: the day's own attributes only
};

// The day one month later (earlier): the same day of the month, limited to the target month's length.
// Throws EJuliusError when that date is one of the days dropped in 1582.
std::int32_t NextMonthDay(std::int32_t JuliusDay);
std::int32_t PrevMonthDay(std::int32_t JuliusDay);

// The day a key moves the selection to: Right/Left a day, Down/Up a week, Page Down/Page Up a month.
// Returns false (and leaves Result alone) for any other key. Key is a Qt::Key value.
bool KeyStepDay(int Key, std::int32_t JuliusDay, std::int32_t& Result);

}  // namespace kd::calendar
