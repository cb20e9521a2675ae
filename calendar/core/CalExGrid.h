#pragma once
// Layout arithmetic of the month grid, without any widget.
//
// The grid has 7 columns and RowCount rows: row 0 is the header of weekday names, each row r >= 1 a
// week. In a client area W x H with R rows, cell (c, r) is the rectangle
//   Left = Trunc(W*c/7), Top = Trunc(H*r/R), Right = Trunc(W*(c+1)/7), Bottom = Trunc(H*(r+1)/R)
// (right and bottom exclusive), so the cells tile the client area exactly. Column c shows weekday
// (FirstDayOfWeek + c) mod 7 (0 Sunday); cell (c, r >= 1) shows the day FirstCellJuliusDay + 7(r-1) + c.

#include <QRect>

#include <cstdint>

namespace kd::calendar {

// Weekday of a column; 0 is Sunday.
enum TDayOfWeek : std::uint8_t { dowSun, dowMon, dowTue, dowWed, dowThu, dowFri, dowSat };

struct TMonthLayout {
    TDayOfWeek FirstDayOfWeek = dowSun;
    bool AutoResize = true;         // the row count follows the month; else always 7 rows
    bool FirstRowFirstDay = false;  // the 1st may stand in the first week row
    bool LastRowLastDay = false;    // no extra row when the month's last day ends a row
};

// Day number of row 1, column 0 for the month Year/Month.
std::int32_t FirstCellJuliusDay(const TMonthLayout& Layout, std::int32_t Year, std::uint8_t Month);

// Rows including the header for the month Year/Month.
int RowCount(const TMonthLayout& Layout, std::int32_t Year, std::uint8_t Month);

// Rectangle of cell (Col, Row) in a client area Width x Height with Rows rows.
QRect CellRect(int Col, int Row, int Width, int Height, int Rows);

// The cell whose rectangle holds the point; false (Col and Row untouched) for a point outside the
// client area.
bool CellFromPoint(int X, int Y, int Width, int Height, int Rows, int& Col, int& Row);

// Abbreviated Japanese name of a weekday (0 Sunday .. 6 Saturday), whatever the user's locale.
QString DayOfWeekName(int Weekday);

}  // namespace kd::calendar
