#pragma once
// A holiday list in the entry forms of the month grid, for the grid's own tests: the calendar
// program's first list, with fixed days, days that moved to a Monday, and year conditions.

#include <QString>
#include <QStringList>

inline QStringList ProgramHolidays()
{
    return QString::fromUtf8(
               "1,1,元旦|1999,1,1,15,成人の日|2000,2,1,2,2,成人の日|2,11,建国の日|4,29,みどりの日|"
               "5,3,憲法記念日|5,4,国民の休日|5,5,こどもの日|2002,1,7,20,海の日|2003,2,7,3,2,海の日|"
               "2002,1,9,15,敬老の日|2003,2,9,3,2,敬老の日|1999,1,10,10,体育の日|"
               "2000,2,10,2,2,体育の日|11,3,文化の日|11,23,勤労感謝の日|12,23,天皇誕生日")
        .split(QLatin1Char('|'));
}
