/*
 * Maps a month to grid rows and pixels, and pixels back to cells. RowCount builds on
 * FirstCellJuliusDay, and its result is the Rows value for CellRect and CellFromPoint. Those two
 * agree on a cell only when given the same sizes, since both take their borders from Edge.
 */
#include "CalExGrid.h"

#include "Julius.h"

#include <QString>

namespace kd::calendar {

namespace {

// Multiplies before dividing, in 64 bits so that the product cannot overflow. Width 10 gives the
// column borders 0, 1, 2, 4, 5, 7, 8, 10.
int Edge(int Size, int Index, int Count)
{
    return static_cast<int>(static_cast<std::int64_t>(Size) * Index / Count);
}

}  // namespace

std::int32_t FirstCellJuliusDay(const TMonthLayout& Layout, std::int32_t Year, std::uint8_t Month)
{
    const std::int32_t f1 = EncodeJuliusDay(Year, Month, 1);
    const std::int32_t w = JuliusDayOfWeek(f1);
    // Both weekdays are 1..7 here, so + 7 keeps the dividend positive.
    std::int32_t result = f1 - ((w - (Layout.FirstDayOfWeek + 1) + 7) % 7);
    if (!Layout.FirstRowFirstDay && result == f1) result = f1 - 7;
    return result;
}

int RowCount(const TMonthLayout& Layout, std::int32_t Year, std::uint8_t Month)
{
    if (!Layout.AutoResize) return 7;
    const std::int32_t l = EncodeJuliusDay(Year, Month, DaysInMonthEx(Year, Month));
    const std::int32_t f = FirstCellJuliusDay(Layout, Year, Month);
    // One row for the header, one because the quotient counts from 0: January 2006 by default has
    // l - f = 37, so 5 + 2 = 7.
    int n = (l - f) / 7 + 2;
    if (!Layout.LastRowLastDay && (l - f + 1) % 7 == 0) ++n;
    return n;
}

QRect CellRect(int Col, int Row, int Width, int Height, int Rows)
{
    const int left = Edge(Width, Col, 7);
    const int top = Edge(Height, Row, Rows);
    const int right = Edge(Width, Col + 1, 7);
    const int bottom = Edge(Height, Row + 1, Rows);
    // QRect's corner points are inclusive, hence the - 1.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool CellFromPoint(int X, int Y, int Width, int Height, int Rows, int& Col, int& Row)
{
    if (X < 0 || Y < 0 || X >= Width || Y >= Height || Rows <= 0) return false;
    int col = 0;
    while (col < 6 && Edge(Width, col + 1, 7) <= X) ++col;
    int row = 0;
    while (row < Rows - 1 && Edge(Height, row + 1, Rows) <= Y) ++row;
    Col = col;
    Row = row;
    return true;
}

QString DayOfWeekName(int Weekday)
{
    static const char16_t kNames[] = u"日月火水木金土";
    return QString(QChar(kNames[((Weekday % 7) + 7) % 7]));
}

}  // namespace kd::calendar
