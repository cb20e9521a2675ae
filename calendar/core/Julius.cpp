// Day numbers: conversions between dates and Julian Day Numbers, weekdays, leap years, month lengths.

#include "Julius.h"
#include "JuliusInternal.h"

#include <cmath>

namespace kd::calendar {

using julius_detail::ToDayNumber;
using julius_detail::Trunc;

namespace {

constexpr std::uint8_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr std::int32_t kLastJulianDay = 2299160;   // 1582-10-04

// The sum shared by both calendars: B + A + D + 1720995 (before the Gregorian correction).
// Yp is the year moved back by one for January and February, and C = Trunc(Yp / 100).
std::int64_t JulianSum(std::int32_t Year, std::uint8_t Month, std::uint8_t Day, std::int64_t& C)
{
    std::int64_t yp = Year;
    std::int64_t mp = Month;
    if (Month < 3) {
        yp = static_cast<std::int64_t>(Year) - 1;
        mp = static_cast<std::int64_t>(Month) + 12;
    }
    // The correction applies to the given year, not to the moved one.
    const std::int64_t a = Year > 0 ? Trunc(static_cast<double>(yp) * 365.25)
                                    : Trunc(static_cast<double>(yp) * 365.25 - 0.75);
    const std::int64_t b = Trunc(static_cast<double>(mp + 1) * 30.6001);
    C = Trunc(static_cast<double>(yp) / 100.0);
    return b + a + Day + 1720995;
}

std::int64_t Julian64(std::int32_t Year, std::uint8_t Month, std::uint8_t Day)
{
    std::int64_t c = 0;
    return JulianSum(Year, Month, Day, c);
}

std::int64_t Gregorian64(std::int32_t Year, std::uint8_t Month, std::uint8_t Day)
{
    std::int64_t c = 0;
    const std::int64_t sum = JulianSum(Year, Month, Day, c);
    const std::int64_t k = 2 - c + Trunc(static_cast<double>(c) / 4.0);
    return sum + k;
}

// Steps 2 to 7 of both decoders, from B.
void DecodeFromB(std::int64_t B, std::int32_t& Year, std::uint8_t& Month, std::uint8_t& Day)
{
    const std::int64_t c = Trunc((static_cast<double>(B) - 122.1) / 365.25);
    const std::int64_t ep = Trunc(static_cast<double>(c) * 365.25);
    const std::int64_t e = Trunc(static_cast<double>(B - ep) / 30.6001);
    const std::int64_t day = B - ep - Trunc(static_cast<double>(e) * 30.6001);
    const std::int64_t month = e < 13.5 ? e - 1 : e - 13;
    const std::int64_t year = month > 2.5 ? c - 4716 : c - 4715;
    // Within 1..31 and 1..12 for every day from -1401 on; earlier days give whatever the formulas
    // give, kept to the 8-bit fields.
    Day = static_cast<std::uint8_t>(day);
    Month = static_cast<std::uint8_t>(month);
    Year = static_cast<std::int32_t>(year);   // |C| stays below 2^31 / 365 for every 32-bit day
}

// Date-time value (days since 1899-12-30) to a proleptic Gregorian date. The time of day is rounded
// to the millisecond first and the date part cut towards zero, as date-time values are read
// everywhere in the suite (-0.25 is 1899-12-30 06:00).
void DecodeDateTime(double DateTime, std::int32_t& Year, std::uint8_t& Month, std::uint8_t& Day)
{
    constexpr double kLimit = 2.0e9;   // keeps the date's day number well inside 32 bits
    if (!std::isfinite(DateTime) || std::fabs(DateTime) > kLimit)
        throw std::out_of_range("date-time value out of range");
    constexpr std::int64_t kMsPerDay = 86400000;
    const std::int64_t ms = std::llround(DateTime * static_cast<double>(kMsPerDay));
    const std::int64_t days = ms / kMsPerDay;   // truncating division

    // Days since 1970-01-01 to a civil date (Gregorian rule for every year, 400-year eras).
    std::int64_t z = days - 25569 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    Year = static_cast<std::int32_t>(y);
    Month = static_cast<std::uint8_t>(m);
    Day = static_cast<std::uint8_t>(d);
}

}  // namespace

std::int64_t julius_detail::EncodeJuliusDay64(std::int32_t Year, std::uint8_t Month, std::uint8_t Day)
{
    bool julian;
    if (Year != 1582)
        julian = Year < 1582;
    else if (Month != 10)
        julian = Month < 10;
    else if (Day < 5)
        julian = true;
    else if (Day > 14)
        julian = false;
    else
        throw EJuliusError();
    return julian ? Julian64(Year, Month, Day) : Gregorian64(Year, Month, Day);
}

std::int32_t EncodeJuliusDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day)
{
    return ToDayNumber(julius_detail::EncodeJuliusDay64(Year, Month, Day));
}

std::int32_t JulianToJuliusDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day)
{
    return ToDayNumber(Julian64(Year, Month, Day));
}

std::int32_t GregorianToJuliusDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day)
{
    return ToDayNumber(Gregorian64(Year, Month, Day));
}

void DecodeJuliusDay(std::int32_t JuliusDay, std::int32_t& Year, std::uint8_t& Month, std::uint8_t& Day)
{
    if (JuliusDay <= kLastJulianDay)
        JuliusDayToJulian(JuliusDay, Year, Month, Day);
    else
        JuliusDayToGregorian(JuliusDay, Year, Month, Day);
}

void JuliusDayToJulian(std::int32_t JuliusDay, std::int32_t& Year, std::uint8_t& Month, std::uint8_t& Day)
{
    DecodeFromB(static_cast<std::int64_t>(JuliusDay) + 1524, Year, Month, Day);
}

void JuliusDayToGregorian(std::int32_t JuliusDay, std::int32_t& Year, std::uint8_t& Month, std::uint8_t& Day)
{
    const std::int64_t j = JuliusDay;
    const std::int64_t alpha = Trunc((static_cast<double>(j) - 1867216.25) / 36524.25);
    const std::int64_t b = j + 1 + alpha - Trunc(static_cast<double>(alpha) / 4.0) + 1524;
    DecodeFromB(b, Year, Month, Day);
}

std::int32_t JuliusDayOfWeek(std::int32_t JuliusDay)
{
    // ((J + 1) rem 7) + 1, with the remainder kept non-negative so that days before -1 also get a
    // weekday 1..7 (a truncating remainder would give 0 or less there).
    std::int64_t r = (static_cast<std::int64_t>(JuliusDay) + 1) % 7;
    if (r < 0)
        r += 7;
    return static_cast<std::int32_t>(r + 1);
}

bool IsLeapYearEx(std::int32_t Year)
{
    if (Year < 1582)
        return (Year + 4712) % 4 == 0;   // cannot overflow: Year < 1582
    bool leap = Year % 4 == 0;
    if (Year % 100 == 0)
        leap = false;
    if (Year % 400 == 0)
        leap = true;
    if (Year % 4000 == 0)
        leap = false;
    return leap;
}

std::uint8_t DaysInMonthEx(std::int32_t Year, std::uint8_t Month)
{
    if (Month < 1 || Month > 12)
        return 0;
    std::uint8_t days = kDaysInMonth[Month - 1];
    if (Month == 2 && IsLeapYearEx(Year))
        ++days;
    return days;
}

bool IsValidDateEx(std::int32_t Year, std::uint8_t Month, std::uint8_t Day)
{
    const std::int64_t j = julius_detail::EncodeJuliusDay64(Year, Month, Day);
    if (j < std::numeric_limits<std::int32_t>::min() || j > std::numeric_limits<std::int32_t>::max())
        return false;   // no day number can hold it
    std::int32_t y = 0;
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    DecodeJuliusDay(static_cast<std::int32_t>(j), y, m, d);
    return y == Year && m == Month && d == Day;
}

std::int32_t DateTimeToJuliusDay(double DateTime)
{
    std::int32_t y = 0;
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    DecodeDateTime(DateTime, y, m, d);
    return EncodeJuliusDay(y, m, d);
}

}  // namespace kd::calendar
