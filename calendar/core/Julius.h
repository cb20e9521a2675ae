#pragma once
// Calendar arithmetic of the calendar program.
//
// Every date is handled as a day number, the Julian Day Number: a whole number of days that grows by
// one from each day to the next (2451545 is 2000-01-01, 0 is 1 January −4712 in the Julian calendar).
// Dates up to 1582-10-04 (day 2299160) are Julian, dates from 1582-10-15 (day 2299161) Gregorian; the
// ten dates between do not exist and make EncodeJuliusDay throw EJuliusError. Years are astronomical
// (year 0 is 1 BC). The arithmetic is done in double precision with truncation towards zero, step by
// step, so that dates and day numbers convert back and forth exactly.
//
// The second half gives the Japanese equinox holidays of a year, the date in the old lunisolar calendar
// (from the table "JDOLDCAL" compiled into the program, covering 1989-12-28 .. 2010-12-05) and the
// rokuyō of a day. All functions are free functions without state.
//
// Results that cannot be a 32-bit day number (years beyond about ±5.8 million) throw
// std::out_of_range rather than wrap around.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kd::calendar {

// Thrown by EncodeJuliusDay (and so by IsValidDateEx and DateTimeToJuliusDay) for the ten dates
// dropped by the calendar reform; what() is JuliusErrorMessage (UTF-8).
inline constexpr const char* JuliusErrorMessage = "1582/10/5-10/14は存在しません。";

class EJuliusError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    EJuliusError() : std::runtime_error(JuliusErrorMessage) {}
};

// --- Day numbers ---------------------------------------------------------------------------------

// Day number of a date in the calendar in force on that date; throws EJuliusError for 1582-10-05 ..
// 1582-10-14. Months outside 1..12 and days outside the month are computed by the same formulas
// (2001-02-29 gives the day of 2001-03-01).
std::int32_t EncodeJuliusDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day);
std::int32_t JulianToJuliusDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day);
std::int32_t GregorianToJuliusDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day);

// The date in force on a day: Julian up to day 2299160, Gregorian from day 2299161.
void DecodeJuliusDay(std::int32_t JuliusDay, std::int32_t& Year, std::uint8_t& Month, std::uint8_t& Day);
void JuliusDayToJulian(std::int32_t JuliusDay, std::int32_t& Year, std::uint8_t& Month, std::uint8_t& Day);
void JuliusDayToGregorian(std::int32_t JuliusDay, std::int32_t& Year, std::uint8_t& Month, std::uint8_t& Day);

// Weekday 1 Sunday .. 7 Saturday (day 2451545, 2000-01-01, gives 7).
std::int32_t JuliusDayOfWeek(std::int32_t JuliusDay);

// Julian rule before 1582; from 1582 on the Gregorian rule with, in addition, every 4000th year
// common. The conversions know no 4000-year rule: 4000-02-29 exists for IsValidDateEx, while
// DaysInMonthEx(4000, 2) is 28.
bool IsLeapYearEx(std::int32_t Year);

// Days of month 1..12 of a year; 0 for any other month.
std::uint8_t DaysInMonthEx(std::int32_t Year, std::uint8_t Month);

// True when the date exists: it encodes to a day number that decodes back to the same date.
// Throws EJuliusError for 1582-10-05 .. 1582-10-14.
bool IsValidDateEx(std::int32_t Year, std::uint8_t Month, std::uint8_t Day);

// Day number of the date of a date-time value (days since 1899-12-30 00:00, the time of day as the
// fraction; the date is read in the proleptic Gregorian calendar and then encoded as above).
// Throws std::out_of_range for a value that is not finite or far outside any calendar.
std::int32_t DateTimeToJuliusDay(double DateTime);

// --- Equinoxes, old calendar and rokuyō ------------------------------------------------------------

// Day numbers of the vernal (春分の日) and autumnal (秋分の日) equinox days of a year.
std::int32_t VernalEquinoxDay(std::int32_t Year);
std::int32_t AutumnalEquinoxDay(std::int32_t Year);

// True when month and day are those of the year's equinox day.
bool IsVernalEquinoxDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day);
bool IsAutumnalEquinoxDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day);

// Month (100 + n for the leap month after month n) and day of a day in the old calendar; 0 and 0
// outside the table.
void JuliusDayToOldCalendar(std::int32_t JuliusDay, std::uint8_t& Month, std::uint8_t& Day);

// Rokuyō of a day as an index into RokuyoNames: 1..6, or 0 outside the old-calendar table.
std::int32_t JuliusDayToRokuyo(std::int32_t JuliusDay);

// UTF-8 names of the rokuyō; index 0 stands for a day outside the table.
inline constexpr std::array<const char*, 7> RokuyoNames = {
    "不明", "先勝", "友引", "先負", "仏滅", "大安", "赤口",
};

}  // namespace kd::calendar
