#include "CalendarHolidays.h"

namespace kd::calapp {
namespace {

// The decimal digits of a non-negative number, appended with no format read.
void appendNumber(QString& s, int n)
{
    QChar digits[10];
    int count = 0;
    do {
        digits[count++] = QChar(u'0' + n % 10);
        n /= 10;
    } while (n > 0 && count < 10);
    while (count > 0) s += digits[--count];
}

// "Y,C," before the rest.
QString withYear(int year, char16_t condition, const QString& rest)
{
    QString entry;
    entry.reserve(rest.size() + 8);
    appendNumber(entry, year);
    entry += u',';
    entry += condition;
    entry += u',';
    entry += rest;
    return entry;
}

}  // namespace

QStringList holidayList()
{
    // Made at every start, before the calendar is first shown: each entry is joined in one string
    // made to its size, with no format read (a few hundred entries).
    QStringList list;
    list.reserve(320);
    for (const HolidayRow& row : kHolidayRows) {
        // The date part: "M,D" or "M,N,W", then the name.
        QString rest;
        appendNumber(rest, row.month);
        rest += u',';
        if (row.day > 0) {
            appendNumber(rest, row.day);
        } else {
            appendNumber(rest, row.nth);
            rest += u',';
            appendNumber(rest, row.weekday);
        }
        rest += u',';
        rest += QString::fromUtf8(row.name);
        if (row.first == 0 && row.last == 0)
            list << rest;
        else if (row.last == 0)
            list << withYear(row.first, u'2', rest);  // from that year on
        else if (row.first == 0)
            list << withYear(row.last, u'1', rest);  // up to that year
        else
            for (int year = row.first; year <= row.last; ++year) list << withYear(year, u'0', rest);
    }
    return list;
}

}  // namespace kd::calapp
