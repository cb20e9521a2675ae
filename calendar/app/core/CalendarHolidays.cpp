#include "CalendarHolidays.h"

namespace kd::calapp {

QStringList holidayList()
{
    QStringList list;
    for (const HolidayRow& row : kHolidayRows) {
        // The date part: "M,D" or "M,N,W", then the name.
        const QString date = row.day > 0 ? QStringLiteral("%1,%2").arg(row.month).arg(row.day)
                                         : QStringLiteral("%1,%2,%3").arg(row.month).arg(row.nth).arg(row.weekday);
        const QString rest = date + QLatin1Char(',') + QString::fromUtf8(row.name);
        if (row.first == 0 && row.last == 0)
            list << rest;
        else if (row.last == 0)
            list << QStringLiteral("%1,2,").arg(row.first) + rest;  // from that year on
        else if (row.first == 0)
            list << QStringLiteral("%1,1,").arg(row.last) + rest;  // up to that year
        else
            for (int year = row.first; year <= row.last; ++year) list << QStringLiteral("%1,0,").arg(year) + rest;
    }
    return list;
}

}  // namespace kd::calapp
