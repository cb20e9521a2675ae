#pragma once
// The date-time value the suite computes with: days since 1899-12-30 00:00 as a double, the time
// of day as its fraction (negative values count back, with the fraction still the time of day).

#include <QDateTime>

namespace kd {

double toDateTimeValue(const QDateTime& local);
QDateTime fromDateTimeValue(double value);
double encodeDate(int year, int month, int day);           // whole days
double encodeTime(int hour, int minute, int second, int ms);  // fraction of a day

}  // namespace kd
