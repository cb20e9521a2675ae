/*
 * Builds the calendar's date, clock and tray texts, with one shared format behind the short and
 * the long date.
 */
#include "CalendarTexts.h"

#include <QLocale>

namespace kd::calapp {
namespace {

QString weekday(const QDate& date)
{
    // Built on the first call and kept, as it is the same for every date.
    static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return japanese.dayName(date.dayOfWeek(), QLocale::ShortFormat);
}

// width is a minimum: March gives "3" with 1 and "03" with 2, December "12" with both.
QString dateText(const QDate& date, int width)
{
    const QLatin1Char zero('0');
    return QStringLiteral("%1年%2月%3日（%4）")
        .arg(date.year(), 4, 10, zero)
        .arg(date.month(), width, 10, zero)
        .arg(date.day(), width, 10, zero)
        .arg(weekday(date));
}

}  // namespace

QString shortDate(const QDate& date) { return dateText(date, 1); }

QString longDate(const QDate& date) { return dateText(date, 2); }

QString clockText(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

QString trayTip(const QDate& date, const QString& secondLine)
{
    return shortDate(date) + QStringLiteral("\r\n") + secondLine;
}

}  // namespace kd::calapp
