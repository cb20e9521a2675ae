// Layout and hit-test arithmetic of the month grid, without any widget.

#include "DateText.h"
#include "CalExGrid.h"
#include "Julius.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace kd::calendar;

namespace {


// Checks the arithmetic of the month grid as plain functions: which day stands in the first cell,
// how many rows there are, where a cell lies and which cell a point hits. A table of months and
// settings feeds one parameterized test, and a sweep over 2011 checks the rules behind it.
// RowCount gives one row more than the weeks shown, and the expected row counts include it.
// Geometry is compared with fixed numbers first, then by tiling whole client areas.
struct LayoutCase {
    const char* name;
    int year, month;
    TDayOfWeek first;
    bool autoResize, firstRowFirstDay, lastRowLastDay;
    const char* firstCell;
    int rows;
};

// With no flag set, the 1st stays out of the first cell and the month's last day out of the last
// one. February 2009 from Sunday begins at January 25 and reaches the 28th after exactly 35 cells,
// so a sixth week follows and the count is 7. Each flag drops one extra week: 6 rows with one
// flag, 5 with both. Without AutoResize the count stays 7.
const LayoutCase kLayoutCases[] = {
    // February 2009: the 1st a Sunday, 28 days, so the month fills four whole weeks.
    {"Feb2009", 2009, 2, dowSun, true, false, false, "2009-01-25", 7},
    {"Feb2009LastRowLastDay", 2009, 2, dowSun, true, false, true, "2009-01-25", 6},
    {"Feb2009FirstRowFirstDay", 2009, 2, dowSun, true, true, false, "2009-02-01", 6},
    {"Feb2009BothFlags", 2009, 2, dowSun, true, true, true, "2009-02-01", 5},
    {"Feb2009NoAutoResize", 2009, 2, dowSun, false, true, true, "2009-02-01", 7},
    {"Feb2009Monday", 2009, 2, dowMon, true, false, false, "2009-01-26", 6},
    // March 2006: the 1st a Wednesday.
    {"Mar2006", 2006, 3, dowSun, true, false, false, "2006-02-26", 6},
    {"Mar2006FirstRowFirstDay", 2006, 3, dowSun, true, true, false, "2006-02-26", 6},
    {"Mar2006LastRowLastDay", 2006, 3, dowSun, true, false, true, "2006-02-26", 6},
    {"Mar2006NoAutoResize", 2006, 3, dowSun, false, false, false, "2006-02-26", 7},
    // June 2009 starts on a Monday.
    {"Jun2009Monday", 2009, 6, dowMon, true, false, false, "2009-05-25", 7},
    {"Jun2009MondayFirstRowFirstDay", 2009, 6, dowMon, true, true, false, "2009-06-01", 6},
    {"Jun2009Saturday", 2009, 6, dowSat, true, false, false, "2009-05-30", 6},
    // October 1582 loses ten days to the reform.
    {"Oct1582", 1582, 10, dowSun, true, false, false, "1582-09-30", 5},
};

class LayoutTable : public testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, FirstCellAndRows)
{
    const LayoutCase& c = GetParam();
    TMonthLayout layout;
    layout.FirstDayOfWeek = c.first;
    layout.AutoResize = c.autoResize;
    layout.FirstRowFirstDay = c.firstRowFirstDay;
    layout.LastRowLastDay = c.lastRowLastDay;
    const auto m = static_cast<std::uint8_t>(c.month);
    EXPECT_EQ(Date(FirstCellJuliusDay(layout, c.year, m)), c.firstCell);
    EXPECT_EQ(RowCount(layout, c.year, m), c.rows);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(CalExGrid, LayoutTable, testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalExGrid, EveryDayOfTheMonthHasACell)
{
    for (int m = 1; m <= 12; ++m)
        for (int flags = 0; flags < 4; ++flags)
            for (int dow = 0; dow < 7; ++dow) {
                // AutoResize keeps its default for the checks on weeks, which need a row count
                // that follows the month.
                TMonthLayout layout;
                layout.FirstDayOfWeek = static_cast<TDayOfWeek>(dow);
                layout.FirstRowFirstDay = flags & 1;
                layout.LastRowLastDay = flags & 2;
                const auto month = static_cast<std::uint8_t>(m);
                const std::int32_t first = FirstCellJuliusDay(layout, 2011, month);
                const std::int32_t first1 = EncodeJuliusDay(2011, month, 1);
                const std::int32_t last = EncodeJuliusDay(2011, month, DaysInMonthEx(2011, month));
                const int weeks = RowCount(layout, 2011, month) - 1;
                EXPECT_EQ(JuliusDayOfWeek(first), dow + 1);
                if (layout.FirstRowFirstDay) {
                    EXPECT_TRUE(first1 - 6 <= first && first <= first1);
                } else {
                    // The strict bound matters when the 1st falls on the first weekday: a full
                    // week of the previous month then precedes it.
                    EXPECT_TRUE(first1 - 7 <= first && first < first1);
                }
                if (!layout.LastRowLastDay && (last - first + 1) % 7 == 0) {
                    EXPECT_EQ(last, first + 7 * (weeks - 1) - 1);  // a row of the next month follows
                } else {
                    EXPECT_TRUE(first + 7 * (weeks - 1) <= last && last <= first + 7 * weeks - 1);
                }
                layout.AutoResize = false;
                // Six weeks hold even the longest case: with the 1st at offset 7, a 31-day month
                // ends at offset 37, and the last cell has offset 41.
                EXPECT_LE(last, first + 7 * 6 - 1) << m << " " << flags << " " << dow;
            }
}

TEST(CalExGrid, CellRectanglesAreTruncated)
{
    // 216 x 110 is the client area of the calendar program's 220 x 114 control.
    EXPECT_EQ(CellRect(0, 0, 216, 110, 7), QRect(0, 0, 30, 15));
    // Edges are cut to whole pixels, and a size is the distance to the next edge. Column 1 starts
    // at 216 * 1 / 7 = 30 and column 2 at 61, so the width is 31; row 1 runs from 15 to 31.
    EXPECT_EQ(CellRect(1, 1, 216, 110, 7), QRect(30, 15, 31, 16));
    EXPECT_EQ(CellRect(3, 2, 216, 110, 7), QRect(92, 31, 31, 16));
    EXPECT_EQ(CellRect(6, 6, 216, 110, 7), QRect(185, 94, 31, 16));
    EXPECT_EQ(CellRect(6, 4, 216, 110, 5), QRect(185, 88, 31, 22));
}

struct HitCase {
    int x, y, rows;
    bool inside;
    int col, row;
};

TEST(CalExGrid, HitTestsAtTheCellBoundaries)
{
    const HitCase cases[] = {
        {0, 0, 7, true, 0, 0},       {29, 14, 7, true, 0, 0},   {30, 14, 7, true, 1, 0},
        {30, 15, 7, true, 1, 1},     {184, 93, 7, true, 5, 5},  {185, 94, 7, true, 6, 6},
        {215, 109, 7, true, 6, 6},   {215, 87, 5, true, 6, 3},  {215, 88, 5, true, 6, 4},
        {216, 50, 7, false, 0, 0},   {50, 110, 7, false, 0, 0}, {-1, 50, 7, false, 0, 0},
        {50, -1, 7, false, 0, 0},
    };
    for (const HitCase& c : cases) {
        int col = -1;
        int row = -1;
        EXPECT_EQ(CellFromPoint(c.x, c.y, 216, 110, c.rows, col, row), c.inside) << c.x << "," << c.y;
        if (c.inside) {
            EXPECT_EQ(col, c.col) << c.x << "," << c.y;
            EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        } else {
            // A miss must leave the caller's column as it was.
            EXPECT_EQ(col, -1);
        }
    }
}

TEST(CalExGrid, CellsTileTheClientAreaAndHitTestsAgreeWithThem)
{
    // The 5 x 3 area has fewer pixels than columns. Its column edges 0, 0, 1, 2, 2, 3, 4, 5 leave
    // columns 0 and 3 without width, so x = 0 has to hit column 1.
    const QSize sizes[] = {{216, 110}, {296, 246}, {7, 7}, {5, 3}, {100, 13}};
    for (const QSize& size : sizes)
        for (int rows = 5; rows <= 7; ++rows) {
            long long area = 0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < 7; ++c) {
                    const QRect rect = CellRect(c, r, size.width(), size.height(), rows);
                    area += static_cast<long long>(rect.width()) * rect.height();
                }
            // Equal area alone could hide a gap balanced by an overlap. The pixel loop below rules
            // that out, since the cell hit by a point must contain it.
            EXPECT_EQ(area, static_cast<long long>(size.width()) * size.height());
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    int col = -1;
                    int row = -1;
                    ASSERT_TRUE(CellFromPoint(x, y, size.width(), size.height(), rows, col, row));
                    ASSERT_TRUE(CellRect(col, row, size.width(), size.height(), rows).contains(x, y))
                        << size.width() << "x" << size.height() << " " << x << "," << y;
                }
        }
}

TEST(CalExGrid, WeekdayNamesAreJapaneseWhateverTheLocale)
{
    // The default locale is shared by the whole process, so it is put back for the tests that
    // follow.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    QString names;
    for (int w = 0; w < 7; ++w) names += DayOfWeekName(w);
    QLocale::setDefault(saved);
    EXPECT_EQ(names, QString::fromUtf8("日月火水木金土"));
    EXPECT_EQ(DayOfWeekName(7), QString::fromUtf8("日"));
}

}  // namespace
