/*
 * Converts between calendar dates and times and one double, counting whole days from a fixed epoch
 * and milliseconds within the day.
 */
#include "DateTime.h"

#include <cmath>

namespace kd {
namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
}  // namespace

double encodeDate(int year, int month, int day)
{
    return double(kEpoch.daysTo(QDate(year, month, day)));
}

double encodeTime(int hour, int minute, int second, int ms)
{
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + ms) / kMsPerDay;
}

double toDateTimeValue(const QDateTime& local)
{
    const double days = double(kEpoch.daysTo(local.date()));
    const double time = local.time().msecsSinceStartOfDay() / kMsPerDay;
    // Subtracting keeps the fraction readable by trunc and fabs: day -1 at 06:00 is -1.25, not
    // -0.75.
    return days >= 0 ? days + time : days - time;
}

QDateTime fromDateTimeValue(double value)
{
    const double whole = std::trunc(value);
    const double fraction = std::fabs(value - whole);
    const QDate date = kEpoch.addDays(qint64(whole));
    const int ms = int(std::lround(fraction * kMsPerDay));
    // Rounding can reach 86400000, which addMSecs would wrap to 00:00 of the same day.
    return QDateTime(date, QTime(0, 0).addMSecs(qMin(ms, 86399999)));
}

}  // namespace kd
