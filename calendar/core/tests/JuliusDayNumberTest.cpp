// Day numbers across the whole calendar: round trips, the 1582 change, weekdays, and the handling
// of values outside the calendar.

#include "Julius.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace kd::calendar;

namespace {

constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// Proleptic Gregorian day number by an independent integer method (400-year eras).
std::int64_t GregorianDayNumber(std::int64_t y, std::int64_t m, std::int64_t d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 2440588;   // 2440588 is 1970-01-01
}

struct Ymd {
    std::int32_t y = 0;
    std::uint8_t m = 0;
    std::uint8_t d = 0;
};

Ymd Decode(std::int32_t j)
{
    Ymd r;
    DecodeJuliusDay(j, r.y, r.m, r.d);
    return r;
}

// Walks every date of the years -4712 .. 3999 in order: each must get the next day number, decode
// back to itself, be valid, and carry the next weekday; the day after each month's last is invalid.
TEST(JuliusDayNumber, EveryDayFromYearMinus4712To3999)
{
    std::int64_t expected = 0;        // -4712-01-01 is day 0
    std::int32_t weekday = 2;         // ... a Monday
    std::int64_t checked = 0;
    for (std::int32_t y = -4712; y <= 3999; ++y) {
        for (std::uint8_t m = 1; m <= 12; ++m) {
            const std::uint8_t last = DaysInMonthEx(y, m);
            for (std::uint8_t d = 1; d <= last; ++d) {
                if (y == 1582 && m == 10 && d >= 5 && d <= 14)
                    continue;
                const std::int32_t j = EncodeJuliusDay(y, m, d);
                const Ymd back = Decode(j);
                const bool ok = j == expected && back.y == y && back.m == m && back.d == d
                                && JuliusDayOfWeek(j) == weekday && IsValidDateEx(y, m, d)
                                && (y < 1583 || j == GregorianDayNumber(y, m, d));
                if (!ok) {
                    ADD_FAILURE() << y << "-" << int(m) << "-" << int(d) << ": day " << j << " (expected "
                                  << expected << "), decodes to " << back.y << "-" << int(back.m) << "-"
                                  << int(back.d) << ", weekday " << JuliusDayOfWeek(j);
                    return;
                }
                ++expected;
                weekday = weekday % 7 + 1;
                ++checked;
            }
            if (!(y == 1582 && m == 10)) {
                EXPECT_FALSE(IsValidDateEx(y, m, static_cast<std::uint8_t>(last + 1))) << y << "-" << int(m);
            }
        }
    }
    EXPECT_EQ(expected - 1, EncodeJuliusDay(3999, 12, 31));
    EXPECT_EQ(checked, 3182030);
}

TEST(JuliusDayNumber, TheCalendarChangeIsOneDayApart)
{
    EXPECT_EQ(EncodeJuliusDay(1582, 10, 15) - EncodeJuliusDay(1582, 10, 4), 1);
    EXPECT_EQ(JuliusDayOfWeek(EncodeJuliusDay(1582, 10, 4)), 5);    // Thursday
    EXPECT_EQ(JuliusDayOfWeek(EncodeJuliusDay(1582, 10, 15)), 6);   // Friday
    // Either calendar on its own is still available on both sides of the change.
    EXPECT_EQ(JulianToJuliusDay(1582, 10, 5), 2299161);
    EXPECT_EQ(GregorianToJuliusDay(1582, 10, 14), 2299160);
    Ymd r;
    JuliusDayToGregorian(2299160, r.y, r.m, r.d);
    EXPECT_EQ(r.y * 10000 + r.m * 100 + r.d, 15821014);
    JuliusDayToJulian(2299161, r.y, r.m, r.d);
    EXPECT_EQ(r.y * 10000 + r.m * 100 + r.d, 15821005);
}

TEST(JuliusDayNumber, TheTenDroppedDatesRaiseEJuliusError)
{
    for (std::uint8_t d = 5; d <= 14; ++d) {
        SCOPED_TRACE(d);
        try {
            EncodeJuliusDay(1582, 10, d);
            ADD_FAILURE() << "no error";
        } catch (const EJuliusError& e) {
            EXPECT_EQ(std::string(e.what()), "1582/10/5-10/14は存在しません。");
        }
        EXPECT_THROW(IsValidDateEx(1582, 10, d), EJuliusError);
    }
    // The conversion from a date-time value reads a proleptic Gregorian date and then encodes it:
    // -115863 is 1582-10-10 (Gregorian).
    EXPECT_THROW(DateTimeToJuliusDay(-115863.0), EJuliusError);
    EXPECT_EQ(DateTimeToJuliusDay(-115858.0), 2299161);   // 1582-10-15
    EXPECT_EQ(DateTimeToJuliusDay(-115869.0), 2299160);   // 1582-10-04, read as Julian
}

TEST(JuliusDayNumber, DateTimeValues)
{
    struct {
        double value;
        std::int32_t day;
    } const cases[] = {
        {0.0, 2415019},         // 1899-12-30
        {0.75, 2415019},        // 18:00 the same day
        {-0.5, 2415019},        // 1899-12-30 12:00: the date part is cut towards zero
        {-1.25, 2415018},       // 1899-12-29 06:00
        {36526.0, 2451545},     // 2000-01-01
        {36526.999, 2451545},
        {38778.5, 2453797},     // 2006-03-02 12:00
        {2958465.0, 5373484},   // 9999-12-31
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeToJuliusDay(c.value), c.day) << c.value;

    EXPECT_THROW(DateTimeToJuliusDay(std::nan("")), std::out_of_range);
    EXPECT_THROW(DateTimeToJuliusDay(HUGE_VAL), std::out_of_range);
    EXPECT_THROW(DateTimeToJuliusDay(-1e300), std::out_of_range);
}

TEST(JuliusDayNumber, MonthsAndDaysOutsideTheirRangeUseTheSameFormulas)
{
    EXPECT_EQ(EncodeJuliusDay(2000, 13, 1), EncodeJuliusDay(2001, 1, 1));
    EXPECT_EQ(EncodeJuliusDay(2000, 0, 1), EncodeJuliusDay(1999, 12, 1));
    EXPECT_EQ(EncodeJuliusDay(2000, 3, 0), EncodeJuliusDay(2000, 2, 29));
    EXPECT_FALSE(IsValidDateEx(2000, 13, 1));
    EXPECT_FALSE(IsValidDateEx(2000, 0, 1));
    EXPECT_FALSE(IsValidDateEx(2000, 1, 0));
    EXPECT_FALSE(IsValidDateEx(2000, 1, 255));
}

TEST(JuliusDayNumber, ValuesAtTheLimitsAreSafe)
{
    for (std::uint8_t m : {0, 13, 99, 255})
        EXPECT_EQ(DaysInMonthEx(2000, m), 0) << int(m);
    EXPECT_EQ(DaysInMonthEx(kMax32, 2), 28);
    EXPECT_EQ(DaysInMonthEx(kMin32, 2), 29);   // divisible by 4, Julian rule

    // Years whose day numbers do not fit 32 bits: an error, not a wrapped number.
    EXPECT_THROW(EncodeJuliusDay(kMax32, 1, 1), std::out_of_range);
    EXPECT_THROW(EncodeJuliusDay(kMin32, 1, 1), std::out_of_range);
    EXPECT_THROW(GregorianToJuliusDay(kMax32, 12, 31), std::out_of_range);
    EXPECT_THROW(JulianToJuliusDay(kMin32, 1, 1), std::out_of_range);
    EXPECT_FALSE(IsValidDateEx(kMax32, 1, 1));
    EXPECT_FALSE(IsValidDateEx(kMin32, 1, 1));
    EXPECT_THROW(VernalEquinoxDay(kMax32), std::out_of_range);
    EXPECT_THROW(AutumnalEquinoxDay(kMin32), std::out_of_range);

    // The largest day number decodes to a date that encodes back to it.
    const Ymd top = Decode(kMax32);
    EXPECT_EQ(EncodeJuliusDay(top.y, top.m, top.d), kMax32);
    Decode(kMin32);   // defined, whatever date it gives

    // Weekdays stay 1..7 and keep their cycle below day 0 as well.
    EXPECT_EQ(JuliusDayOfWeek(-1), 1);
    for (std::int32_t j = -30; j < 0; ++j)
        EXPECT_EQ(JuliusDayOfWeek(j + 1), JuliusDayOfWeek(j) % 7 + 1) << j;
    for (std::int32_t j : {kMin32, kMin32 + 1, kMax32 - 1, kMax32}) {
        EXPECT_GE(JuliusDayOfWeek(j), 1) << j;
        EXPECT_LE(JuliusDayOfWeek(j), 7) << j;
    }
    EXPECT_EQ(JuliusDayOfWeek(kMax32), JuliusDayOfWeek(kMax32 - 1) % 7 + 1);
}

}  // namespace
