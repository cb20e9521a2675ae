// The documented values of the calendar arithmetic, one case per row. Each case renders what it
// computes as text, so that dates, pairs, Booleans and errors share one table.

#include "DateText.h"
#include "Julius.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>

using namespace kd::calendar;

namespace {


// Compares the calendar functions with a table of known results, each written as text so that one
// loop can check day numbers, dates, Booleans and old-calendar values alike. The small helpers
// turn a result into that text, and a row pairs a deferred call with the string it must give. The
// calls run inside the test, not while the table is built. A second test fixes the order of the
// rokuyō names, because the helper here uses the computed number as an index into them.
std::string Old(std::int32_t j)
{
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    JuliusDayToOldCalendar(j, m, d);
    // std::to_string promotes the bytes to int, so they print as digits. A leap month keeps its
    // 100: day 2453097 gives "102/12".
    return std::to_string(m) + "/" + std::to_string(d);
}

std::string Rokuyo(std::int32_t j)
{
    const std::int32_t k = JuliusDayToRokuyo(j);
    // The number is 0 for a day the table does not cover and 1 to 6 otherwise. With at(), a number
    // outside the names throws instead of reading past them; a negative one becomes a huge index
    // and throws too.
    return std::to_string(k) + " " + RokuyoNames.at(static_cast<std::size_t>(k));
}

// The wide parameter also takes the byte from DaysInMonthEx, which then prints as a number.
std::string Num(std::int64_t v) { return std::to_string(v); }
std::string Bool(bool v) { return v ? "true" : "false"; }

struct Case {
    const char* name;
    // Held as a function so that the call happens under the trace of its own row, and a failure
    // shows which case it was.
    std::function<std::string()> actual;
    const char* expected;
};

// Years are not padded by Date, hence "0-03-01" and "-1-03-01". The year 4000 is special:
// IsLeapYearEx and DaysInMonthEx treat it as a common year, while encoding, decoding and
// IsValidDateEx accept its February 29, and the rows fix both results. In the old calendar a day
// counts from the start of its month: 2455536 lies in month 10, which starts at 2455507, so it is
// day 30. The next day, 2455537, only closes that month and gives 0/0.
const Case kCases[] = {
    // Day numbers
    {"encode 2000-01-01", [] { return Num(EncodeJuliusDay(2000, 1, 1)); }, "2451545"},
    {"decode 2451545", [] { return Date(2451545); }, "2000-01-01"},
    {"weekday of 2000-01-01 is Saturday", [] { return Num(JuliusDayOfWeek(2451545)); }, "7"},
    {"last Julian day", [] { return Num(EncodeJuliusDay(1582, 10, 4)); }, "2299160"},
    {"first Gregorian day", [] { return Num(EncodeJuliusDay(1582, 10, 15)); }, "2299161"},
    {"decode last Julian day", [] { return Date(2299160); }, "1582-10-04"},
    {"decode first Gregorian day", [] { return Date(2299161); }, "1582-10-15"},
    {"decode day 0", [] { return Date(0); }, "-4712-01-01"},
    {"encode 0001-01-01", [] { return Num(EncodeJuliusDay(1, 1, 1)); }, "1721424"},
    {"encode 0000-03-01", [] { return Num(EncodeJuliusDay(0, 3, 1)); }, "1721118"},
    {"encode 0000-02-29", [] { return Num(EncodeJuliusDay(0, 2, 29)); }, "1721117"},
    {"encode -0001-03-01", [] { return Num(EncodeJuliusDay(-1, 3, 1)); }, "1720752"},
    {"decode 1721118", [] { return Date(1721118); }, "0-03-01"},
    {"decode 1721117", [] { return Date(1721117); }, "0-02-29"},
    {"decode 1720752", [] { return Date(1720752); }, "-1-03-01"},
    {"leap 1500 (Julian rule)", [] { return Bool(IsLeapYearEx(1500)); }, "true"},
    {"leap 1900", [] { return Bool(IsLeapYearEx(1900)); }, "false"},
    {"leap 2000", [] { return Bool(IsLeapYearEx(2000)); }, "true"},
    {"leap 2100", [] { return Bool(IsLeapYearEx(2100)); }, "false"},
    {"leap 4000", [] { return Bool(IsLeapYearEx(4000)); }, "false"},
    {"encode 4000-02-29", [] { return Num(EncodeJuliusDay(4000, 2, 29)); }, "3182089"},
    {"decode 3182089", [] { return Date(3182089); }, "4000-02-29"},
    {"4000-02-29 is valid", [] { return Bool(IsValidDateEx(4000, 2, 29)); }, "true"},
    {"February 4000 has 28 days", [] { return Num(DaysInMonthEx(4000, 2)); }, "28"},
    {"2001-02-29 is invalid", [] { return Bool(IsValidDateEx(2001, 2, 29)); }, "false"},
    {"1900-02-29 is invalid", [] { return Bool(IsValidDateEx(1900, 2, 29)); }, "false"},
    {"1500-02-29 is valid", [] { return Bool(IsValidDateEx(1500, 2, 29)); }, "true"},
    {"2001-02-29 overflows to March 1", [] { return Date(EncodeJuliusDay(2001, 2, 29)); }, "2001-03-01"},

    // Equinox days
    {"vernal equinox 2000", [] { return Num(VernalEquinoxDay(2000)); }, "2451624"},
    {"vernal equinox 2000 date", [] { return Date(VernalEquinoxDay(2000)); }, "2000-03-20"},
    {"autumnal equinox 2000", [] { return Num(AutumnalEquinoxDay(2000)); }, "2451811"},
    {"autumnal equinox 2000 date", [] { return Date(AutumnalEquinoxDay(2000)); }, "2000-09-23"},
    {"vernal equinox 2006", [] { return Date(VernalEquinoxDay(2006)); }, "2006-03-21"},
    {"autumnal equinox 2012", [] { return Date(AutumnalEquinoxDay(2012)); }, "2012-09-22"},
    {"2000-03-20 is the vernal equinox day", [] { return Bool(IsVernalEquinoxDay(2000, 3, 20)); }, "true"},
    {"2000-03-21 is not", [] { return Bool(IsVernalEquinoxDay(2000, 3, 21)); }, "false"},
    {"2000-09-23 is the autumnal equinox day", [] { return Bool(IsAutumnalEquinoxDay(2000, 9, 23)); }, "true"},

    // Old calendar and rokuyō
    {"day before the table", [] { return Old(2447888); }, "0/0"},
    {"first day of the table", [] { return Old(2447889); }, "12/1"},
    {"last day of the table", [] { return Old(2455536); }, "10/30"},
    {"end marker day", [] { return Old(2455537); }, "0/0"},
    {"2000-01-01 old date", [] { return Old(2451545); }, "11/25"},
    {"2000-01-01 rokuyo", [] { return Rokuyo(2451545); }, "5 大安"},
    {"2004-04-01 old date (leap month)", [] { return Old(2453097); }, "102/12"},
    {"2004-04-01 rokuyo", [] { return Rokuyo(2453097); }, "1 先勝"},
    {"2006-02-28 old date", [] { return Old(2453795); }, "2/1"},
    {"2006-02-28 rokuyo", [] { return Rokuyo(2453795); }, "2 友引"},
    {"1997-02-08 old date", [] { return Old(2450488); }, "1/1"},
    {"rokuyo before the table", [] { return Rokuyo(2447888); }, "0 不明"},
    {"rokuyo on the end marker", [] { return Rokuyo(2455537); }, "0 不明"},
};

TEST(JuliusCases, EveryDocumentedValue)
{
    std::set<std::string> names;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // insert reports false for a name already seen; two rows with one name could not be told
        // apart in a failure.
        EXPECT_TRUE(names.insert(c.name).second) << "duplicate case name";
        EXPECT_EQ(c.actual(), c.expected);
    }
}

TEST(JuliusCases, RokuyoNames)
{
    const char* const expected[] = {"不明", "先勝", "友引", "先負", "仏滅", "大安", "赤口"};
    // This has to stop the test on a mismatch, because the loop runs to the size of RokuyoNames
    // and would read past the seven expected strings if there were more.
    ASSERT_EQ(RokuyoNames.size(), 7u);
    for (std::size_t i = 0; i < RokuyoNames.size(); ++i)
        EXPECT_STREQ(RokuyoNames[i], expected[i]) << i;
}

}  // namespace
