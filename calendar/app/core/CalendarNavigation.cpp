/*
 * Moves a selected day by loading its day number into a SelectedDate, changing one part at a time
 * and answering the resulting number; no state is kept between calls. A setter checks its new part
 * together with the other two, so the steps lower the day before they touch the month or year. The
 * jump and the key check work out a target day directly, without the setters.
 */
#include "CalendarNavigation.h"

#include "CalExDays.h"

#include <algorithm>

namespace kd::calapp {

using kd::calendar::DaysInMonthEx;
using kd::calendar::DecodeJuliusDay;
using kd::calendar::EncodeJuliusDay;
using kd::calendar::IsValidDateEx;

SelectedDate::SelectedDate(std::int32_t juliusDay) : FJuliusDay(juliusDay)
{
    DecodeJuliusDay(FJuliusDay, FYear, FMonth, FDay);
}

void SelectedDate::Set(std::int32_t y, std::uint8_t m, std::uint8_t d)
{
    if (!IsValidDateEx(y, m, d)) return;  // throws for the days dropped in 1582
    FJuliusDay = EncodeJuliusDay(y, m, d);
    DecodeJuliusDay(FJuliusDay, FYear, FMonth, FDay);
}

void SelectedDate::SetYear(std::int32_t value) { Set(value, FMonth, FDay); }
void SelectedDate::SetMonth(std::uint8_t value) { Set(FYear, value, FDay); }
void SelectedDate::SetDay(std::uint8_t value) { Set(FYear, FMonth, value); }

namespace {

std::int32_t stepYear(std::int32_t juliusDay, int delta)
{
    SelectedDate d(juliusDay);
    // Otherwise SetYear(2023) on 29 February 2024 would be ignored as no date, and the step would
    // do nothing.
    if (d.Month() == 2 && d.Day() == 29) d.SetDay(28);
    d.SetYear(d.Year() + delta);
    // The year may pass a limit by one and is put back here, so a step on from 3999 ends in 3999
    // again.
    if (d.Year() == kFirstYear - 1) d.SetYear(kFirstYear);
    if (d.Year() == kLastYear + 1) d.SetYear(kLastYear);
    return d.JuliusDay();
}

}  // namespace

std::int32_t yearBack(std::int32_t juliusDay) { return stepYear(juliusDay, -1); }

std::int32_t yearForward(std::int32_t juliusDay) { return stepYear(juliusDay, +1); }

std::int32_t monthBack(std::int32_t juliusDay)
{
    SelectedDate d(juliusDay);
    const bool january = d.Month() == 1;
    const std::int32_t year = january ? d.Year() - 1 : d.Year();
    const std::uint8_t month = january ? 12 : std::uint8_t(d.Month() - 1);
    const std::uint8_t last = DaysInMonthEx(year, month);
    // 31 March 2023 first becomes 28 March, then 28 February; with the day still 31, SetMonth(2)
    // would be ignored.
    if (d.Day() > last) d.SetDay(last);
    if (january) {
        // 15 January 2024 passes through 15 December 2024 to reach 15 December 2023.
        d.SetMonth(12);
        d.SetYear(d.Year() - 1);
    } else {
        d.SetMonth(month);
    }
    if (d.Month() == 12 && d.Year() == kFirstYear - 1) d.SetYear(kFirstYear);
    return d.JuliusDay();
}

bool keyStaysInYears(int key, std::int32_t juliusDay)
{
    std::int32_t target = 0;
    try {
        // False means the key is no step of the grid, so target is not read.
        if (!kd::calendar::KeyStepDay(key, juliusDay, target)) return true;
    } catch (const kd::calendar::EJuliusError&) {
        return true;
    }
    std::int32_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    DecodeJuliusDay(target, year, month, day);
    return year >= kFirstYear && year <= kLastYear;
}

std::int32_t monthForward(std::int32_t juliusDay)
{
    SelectedDate d(juliusDay);
    const bool december = d.Month() == 12;
    const std::int32_t year = december ? d.Year() + 1 : d.Year();
    const std::uint8_t month = december ? 1 : std::uint8_t(d.Month() + 1);
    const std::uint8_t last = DaysInMonthEx(year, month);
    if (d.Day() > last) d.SetDay(last);
    if (december) {
        d.SetMonth(1);
        d.SetYear(d.Year() + 1);
    } else {
        d.SetMonth(month);
    }
    if (d.Month() == 1 && d.Year() == kLastYear + 1) d.SetYear(kLastYear);
    return d.JuliusDay();
}

std::int32_t yearFromField(const QString& maskedText, std::int32_t currentYear)
{
    QString text = maskedText;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    text = text.trimmed();
    // Nine digits fit in 32 bits, whereas a longer number could overflow and make toInt answer 0.
    if (text.isEmpty() || text.size() > 9) return currentYear;
    // A sign is refused as well, so the year answered from the field is not negative.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return currentYear;
    return text.toInt();
}

JumpResult jumpTarget(std::int32_t juliusDay, const QString& maskedYear, int month)
{
    const SelectedDate current(juliusDay);
    JumpResult result;
    std::int32_t y = yearFromField(maskedYear, current.Year());
    int m = month;
    // A bad month raises the same flag as a bad year. Both parts fall back together, so the target
    // is then the day the calendar already shows.
    if (y < kFirstYear || y > kLastYear || m < 1 || m > 12) {
        result.yearOutOfRange = true;
        y = current.Year();
        m = current.Month();
    }
    const std::uint8_t d = std::min(current.Day(), DaysInMonthEx(y, std::uint8_t(m)));
    result.target = EncodeJuliusDay(y, std::uint8_t(m), d);
    return result;
}

}  // namespace kd::calapp
