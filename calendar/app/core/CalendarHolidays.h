#pragma once
// The holidays the calendar marks, in the entry forms of its month grid (CalExDays.h): fixed days,
// and days that moved to a Monday from a given year on. The equinox days and substitute holidays
// the grid finds itself.

#include <QString>
#include <QStringList>

namespace kd::calapp {

inline QStringList holidayList()
{
    static const char* const entries[] = {
        "1,1,元旦",
        "1999,1,1,15,成人の日",     // up to 1999: 15 January
        "2000,2,1,2,2,成人の日",    // from 2000: the second Monday of January
        "2,11,建国の日",
        "4,29,みどりの日",
        "5,3,憲法記念日",
        "5,4,国民の休日",
        "5,5,こどもの日",
        "2002,1,7,20,海の日",       // up to 2002: 20 July
        "2003,2,7,3,2,海の日",      // from 2003: the third Monday of July
        "2002,1,9,15,敬老の日",
        "2003,2,9,3,2,敬老の日",
        "1999,1,10,10,体育の日",
        "2000,2,10,2,2,体育の日",
        "11,3,文化の日",
        "11,23,勤労感謝の日",
        "12,23,天皇誕生日",
    };
    QStringList list;
    for (const char* e : entries) list << QString::fromUtf8(e);
    return list;
}

}  // namespace kd::calapp
