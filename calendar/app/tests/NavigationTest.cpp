// Moving the selected day: the year buttons and month arrows, and the jump to a year and month.

#include "CalendarNavigation.h"
#include "DateText.h"

#include <Qt>

#include <gtest/gtest.h>

using namespace kd::calapp;
using kd::calendar::EJuliusError;

namespace {

// The four moves as data, so that a table row can carry one. A failing row prints the enumerator's
// number, from 0 for YearBack to 3 for MonthForward.
enum class Step { YearBack, YearForward, MonthBack, MonthForward };

std::int32_t step(Step s, std::int32_t j)
{
    switch (s) {
    case Step::YearBack: return yearBack(j);
    case Step::YearForward: return yearForward(j);
    case Step::MonthBack: return monthBack(j);
    case Step::MonthForward: return monthForward(j);
    }
    // Reached only by a value outside the four enumerators; the day is then given back unmoved.
    return j;
}

// Each row is turned into a Julius day number, moved one step and turned back into text. The year
// steps hold at the ends, but the month steps wrap inside the same year: back from 1-01-20 gives
// 1-12-20, and forward from 3999-12-20 gives 3999-01-20.
TEST(NavigationTest, YearAndMonthSteps)
{
    struct Case {
        int y, m, d;
        Step step;
        // The year is written without padding, the month and day with two digits, as in "1-06-01".
        const char* expected;
    } cases[] = {
        // the day is lowered to the target month's last day
        {2006, 5, 31, Step::MonthBack, "2006-04-30"},
        {2024, 3, 31, Step::MonthBack, "2024-02-29"},
        {2000, 3, 31, Step::MonthBack, "2000-02-29"},
        {2023, 3, 31, Step::MonthBack, "2023-02-28"},
        {1900, 3, 31, Step::MonthBack, "1900-02-28"},
        {2024, 1, 31, Step::MonthForward, "2024-02-29"},
        {2023, 1, 31, Step::MonthForward, "2023-02-28"},
        {2006, 8, 31, Step::MonthForward, "2006-09-30"},
        // month then year across the turn of the year
        {2006, 1, 15, Step::MonthBack, "2005-12-15"},
        {2006, 12, 31, Step::MonthForward, "2007-01-31"},
        // 29 February first becomes the 28th
        {2024, 2, 29, Step::YearBack, "2023-02-28"},
        {2024, 2, 29, Step::YearForward, "2025-02-28"},
        {2024, 3, 15, Step::YearBack, "2023-03-15"},
        // the first and last years hold
        {1, 6, 1, Step::YearBack, "1-06-01"},
        {3999, 6, 1, Step::YearForward, "3999-06-01"},
        {1, 1, 20, Step::MonthBack, "1-12-20"},
        {3999, 12, 20, Step::MonthForward, "3999-01-20"},
        // across the calendar reform: Julian before, Gregorian after
        {1583, 10, 4, Step::YearBack, "1582-10-04"},
        {1582, 11, 15, Step::MonthBack, "1582-10-15"},
        {1582, 9, 30, Step::MonthForward, "1582-10-30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Date(step(c.step, J(c.y, c.m, c.d))), c.expected)
            << c.y << "-" << c.m << "-" << c.d << " step " << int(c.step);
}

// A step that would land on 5 to 14 October 1582 must throw rather than slide to a neighbouring
// day. The rows take each of the four steps once and include both ends of the gap, the 5th and the
// 14th; the table above has the 4th and 15th as valid targets.
TEST(NavigationTest, AStepIntoTheDaysDroppedIn1582Throws)
{
    struct Case {
        int y, m, d;
        Step step;
    } cases[] = {
        {1583, 10, 10, Step::YearBack},
        {1581, 10, 5, Step::YearForward},
        {1582, 11, 14, Step::MonthBack},
        {1582, 9, 10, Step::MonthForward},
    };
    for (const Case& c : cases) {
        // Caught by hand because the message is checked as well as the type.
        try {
            step(c.step, J(c.y, c.m, c.d));
            ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d << " did not throw";
        } catch (const EJuliusError& e) {
            EXPECT_STREQ(e.what(), "1582/10/5-10/14は存在しません。");
        }
    }
}

// The arrows move by 1 or 7 days. Down from 3999-12-25 would need a 32nd of December and is
// refused, while from the 24th it reaches the 31st and is allowed.
TEST(NavigationTest, TheGridsKeysStopAtTheFirstAndLastYears)
{
    struct Case {
        int y, m, d;
        int key;
        // True lets the key through, which includes keys that move nothing, such as Home.
        bool moves;
    } cases[] = {
        {3999, 12, 31, Qt::Key_Right, false}, {3999, 12, 30, Qt::Key_Right, true},
        {3999, 12, 25, Qt::Key_Down, false},  {3999, 12, 24, Qt::Key_Down, true},
        {3999, 12, 15, Qt::Key_PageDown, false}, {3999, 11, 30, Qt::Key_PageDown, true},
        {1, 1, 1, Qt::Key_Left, false},       {1, 1, 2, Qt::Key_Left, true},
        {1, 1, 7, Qt::Key_Up, false},         {1, 1, 8, Qt::Key_Up, true},
        {1, 1, 15, Qt::Key_PageUp, false},    {1, 2, 28, Qt::Key_PageUp, true},
        {3999, 12, 31, Qt::Key_Left, true},   {1, 1, 1, Qt::Key_PageDown, true},
        // other keys, and a step into the dropped days that the grid refuses itself
        {3999, 12, 31, Qt::Key_Home, true},   {1582, 9, 10, Qt::Key_PageDown, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyStaysInYears(c.key, J(c.y, c.m, c.d)), c.moves) << c.y << "-" << c.m << "-" << c.d << " key " << c.key;
}

// Underscores are the field's blanks. Around the digits they are dropped, so "_20_" is 20; between
// digits, or with no digit at all, the fallback 1999 is returned. 0 and 4000 come through as
// typed, and JumpTable shows them refused.
TEST(NavigationTest, TheYearFieldIsReadAsTyped)
{
    struct Case {
        const char* text;
        int year;
    } cases[] = {
        {"2006", 2006}, {"1___", 1}, {"_20_", 20}, {"0___", 0}, {"4000", 4000},
        {"____", 1999}, {"2_06", 1999}, {"", 1999}, {"  7 ", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(yearFromField(c.text, 1999), c.year) << c.text;
}

// The day is fitted to the final month only: 2024-02-29 to March 2023 stays the 29th, though
// February 2023 has 28 days. An empty year field keeps the calendar's year, and a year out of
// range leaves the whole date alone, the chosen month included.
TEST(NavigationTest, JumpTable)
{
    struct Case {
        int y, m, d;       // the calendar's day
        const char* year;  // the year field as shown
        int month;
        const char* expected;
        bool outOfRange;
    } cases[] = {
        {2006, 1, 31, "2006", 4, "2006-04-30", false},
        {2024, 2, 29, "2023", 3, "2023-03-29", false},
        {2024, 2, 29, "2023", 2, "2023-02-28", false},
        {2006, 5, 10, "0___", 3, "2006-05-10", true},
        {2006, 5, 10, "4000", 3, "2006-05-10", true},
        {2006, 5, 10, "____", 7, "2006-07-10", false},
        {2006, 5, 10, "1___", 1, "1-01-10", false},
        {2006, 5, 10, "3999", 12, "3999-12-10", false},
        {1582, 5, 4, "1582", 10, "1582-10-04", false},
        {1582, 5, 15, "1582", 10, "1582-10-15", false},
    };
    for (const Case& c : cases) {
        const JumpResult r = jumpTarget(J(c.y, c.m, c.d), c.year, c.month);
        EXPECT_EQ(Date(r.target), c.expected) << c.year << " " << c.month;
        EXPECT_EQ(r.yearOutOfRange, c.outOfRange) << c.year << " " << c.month;
    }
    // The 10th falls among the dropped days, so there is no result to look at, only the exception.
    EXPECT_THROW(jumpTarget(J(2006, 5, 10), "1582", 10), EJuliusError);
}

}  // namespace
