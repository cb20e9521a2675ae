// The old-calendar table compiled into the program, and the lookup on it.

#include "JdOldCal.h"
#include "Julius.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kd::calendar;

namespace {

// Checks the old-calendar table at three levels: the raw bytes, the parsed rows and the day
// lookup. A row gives the day number on which a lunar month starts and the month, with 100 added
// for a leap month. A month lasts until the next row starts, so the last row is an end marker and
// covers no day itself. Small handwritten tables then test the parser and the lookup apart from
// the compiled data.
bool HasRow(const std::vector<TOldCalendarRow>& rows, std::int32_t day, std::int32_t month)
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const TOldCalendarRow& r) { return r.JuliusDay == day && r.Month == month; });
}

std::string Lookup(const std::vector<TOldCalendarRow>& rows, std::int32_t j)
{
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    LookupOldCalendar(rows, j, m, d);
    return std::to_string(m) + "/" + std::to_string(d);
}

TEST(OldCalendarTable, BytesAreAsciiRowsEndedByCrLf)
{
    const std::string_view text = OldCalendarResource();
    // The size follows from the rows: 260 rows with a 7-digit day, a comma and CR LF take 2600
    // bytes. The months add 339: 189 with one digit, 63 with two and 8 leap months with three.
    EXPECT_EQ(text.size(), 2939u);
    int lines = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        // Must stop the test: with npos, the step to end + 2 would wrap round to 1 and the loop
        // would not end.
        ASSERT_NE(end, std::string_view::npos) << "row " << lines << " without CR LF";
        const std::string_view line = text.substr(pos, end - pos);
        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string_view::npos) << line;
        ASSERT_GT(comma, 0u) << line;
        ASSERT_LT(comma + 1, line.size()) << line;
        // Only the first comma is exempt, so a second comma, a sign, a space or a stray CR or LF
        // fails here.
        for (std::size_t i = 0; i < line.size(); ++i)
            ASSERT_TRUE(i == comma || (line[i] >= '0' && line[i] <= '9')) << "row " << lines << ": " << line;
        pos = end + 2;
        ++lines;
    }
    EXPECT_EQ(lines, 260);
}

TEST(OldCalendarTable, RowsFollowTheLunarMonths)
{
    const std::vector<TOldCalendarRow> rows = ParseOldCalendarTable(OldCalendarResource());
    ASSERT_EQ(rows.size(), 260u);

    const TOldCalendarRow listed[] = {
        // first and last rows
        {2447889, 12}, {2447919, 1}, {2447948, 2}, {2447978, 3},
        {2455448, 8}, {2455478, 9}, {2455507, 10}, {2455537, 11},
        // leap months
        {2448066, 105}, {2449100, 103}, {2449986, 108}, {2450989, 105},
        {2452053, 104}, {2453086, 102}, {2453972, 107}, {2455006, 105},
        // new moons just after midnight JST
        {2449927, 7}, {2450488, 1}, {2453707, 11},
    };
    for (const TOldCalendarRow& r : listed)
        EXPECT_TRUE(HasRow(rows, r.JuliusDay, r.Month)) << r.JuliusDay << "," << r.Month;
    EXPECT_EQ(rows.front().JuliusDay, 2447889);
    EXPECT_EQ(rows.back().JuliusDay, 2455537);

    int leapMonths = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const TOldCalendarRow& a = rows[i - 1];
        const TOldCalendarRow& b = rows[i];
        SCOPED_TRACE(std::to_string(a.JuliusDay) + "," + std::to_string(a.Month));
        const std::int32_t gap = b.JuliusDay - a.JuliusDay;
        // A lunar month has 29 or 30 days, so a lost or doubled row shows up as a wrong gap.
        EXPECT_TRUE(gap == 29 || gap == 30) << gap;
        // After month n comes month n + 1 (1 after 12) or the leap month 100 + n; after a leap
        // month 100 + n comes month n + 1.
        const std::int32_t base = a.Month > 100 ? a.Month - 100 : a.Month;
        const std::int32_t next = base % 12 + 1;
        if (b.Month > 100) {
            ++leapMonths;
            // Uses a.Month and not base, so a leap month directly after another leap month fails:
            // after 102 this would ask for 202.
            EXPECT_EQ(b.Month, 100 + a.Month);
        } else {
            EXPECT_EQ(b.Month, next);
        }
    }
    EXPECT_EQ(leapMonths, 8);
}

TEST(OldCalendarTable, EveryCoveredDayHasAMonthDayAndRokuyo)
{
    const std::vector<TOldCalendarRow> rows = ParseOldCalendarTable(OldCalendarResource());
    std::size_t row = 0;
    for (std::int32_t j = rows.front().JuliusDay; j < rows.back().JuliusDay; ++j) {
        // One step a day is enough, as months are longer than a day. Reading row + 1 stays in
        // range because j stops before the last row's day.
        if (rows[row + 1].JuliusDay == j)
            ++row;
        std::uint8_t m = 0;
        std::uint8_t d = 0;
        JuliusDayToOldCalendar(j, m, d);
        const std::int32_t k = JuliusDayToRokuyo(j);
        // The first day of a month is day 1, hence the + 1. Rokuyō 0 is reserved for days outside
        // the table, so it counts as a failure here.
        if (m != rows[row].Month || d != j - rows[row].JuliusDay + 1 || k < 1 || k > 6) {
            ADD_FAILURE() << "day " << j << ": " << int(m) << "/" << int(d) << ", rokuyo " << k;
            return;
        }
    }
    for (std::int32_t j : {2447887, 2447888, 2455537, 2455538, 0, -1, 2147483647})
        EXPECT_EQ(JuliusDayToRokuyo(j), 0) << j;
}

TEST(OldCalendarTable, ParsingAndLookupOnASmallTable)
{
    // Mixed line ends; the last line has none.
    const std::vector<TOldCalendarRow> rows = ParseOldCalendarTable("10,1\r\n40,2\n69,102\r99,3");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].JuliusDay, 69);
    EXPECT_EQ(rows[2].Month, 102);

    EXPECT_EQ(Lookup(rows, 9), "0/0");
    EXPECT_EQ(Lookup(rows, 10), "1/1");
    // 39 - 10 + 1 = 30, the last day before the row at 40 takes over.
    EXPECT_EQ(Lookup(rows, 39), "1/30");
    EXPECT_EQ(Lookup(rows, 40), "2/1");
    EXPECT_EQ(Lookup(rows, 98), "102/30");
    EXPECT_EQ(Lookup(rows, 99), "0/0");   // the end marker
    EXPECT_EQ(Lookup(rows, 100), "0/0");

    EXPECT_EQ(Lookup({}, 10), "0/0");
    EXPECT_TRUE(ParseOldCalendarTable("").empty());
    EXPECT_EQ(Lookup(ParseOldCalendarTable("10,1\r\n"), 10), "0/0");   // a lone end marker covers nothing
}

TEST(OldCalendarTable, RowsThatAreNotIntegersAreErrors)
{
    // An empty line between rows is an error, though a line end after the last row is not. A
    // number too large for the day raises the same exception as text that is no number.
    for (const char* text : {"10,1\r\nx,2\r\n", "10,1\r\n\r\n40,2\r\n", "10\r\n", "10,\r\n", ",1\r\n",
                             "10,1,2\r\n", "10 ,1\r\n", "99999999999,1\r\n", "10,1.5\r\n"}) {
        EXPECT_THROW(ParseOldCalendarTable(text), std::invalid_argument) << text;
    }
    // Signs are accepted by the parser, although the compiled table has none.
    EXPECT_EQ(ParseOldCalendarTable("-5,+3").at(0).JuliusDay, -5);
}

}  // namespace
