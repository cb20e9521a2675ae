#pragma once
// Moving the calendar's selected day: the year buttons, the month arrows and the jump to a year
// and month. Each step works on a day number and answers the day to select, in one step, so the
// window sets the calendar once.
//
// The steps change the year, month and day as the calendar's own setters do: a part set to a
// value that gives no date (30 February) is ignored, and a date dropped in 1582 (5 to 14 October)
// throws EJuliusError with nothing changed.
//
//   ▲ / ▼            29 February becomes the 28th first; then year - 1 / + 1, kept to 1..3999
//   month back/on     the day is first lowered to the target month's last day; January back is
//                     December of the year before, December on January of the year after; the
//                     first and last years wrap within themselves (January 1 back: December 1)

#include "Julius.h"

#include <QString>

#include <cstdint>

namespace kd::calapp {

constexpr std::int32_t kFirstYear = 1;
constexpr std::int32_t kLastYear = 3999;

// A selected date with the setters of the calendar control.
class SelectedDate {
public:
    explicit SelectedDate(std::int32_t juliusDay);
    std::int32_t JuliusDay() const { return FJuliusDay; }
    std::int32_t Year() const { return FYear; }
    std::uint8_t Month() const { return FMonth; }
    std::uint8_t Day() const { return FDay; }
    void SetYear(std::int32_t value);
    void SetMonth(std::uint8_t value);
    void SetDay(std::uint8_t value);

private:
    void Set(std::int32_t y, std::uint8_t m, std::uint8_t d);
    std::int32_t FJuliusDay;
    std::int32_t FYear = 0;
    std::uint8_t FMonth = 0;
    std::uint8_t FDay = 0;
};

std::int32_t yearBack(std::int32_t juliusDay);      // ▲
std::int32_t yearForward(std::int32_t juliusDay);   // ▼
std::int32_t monthBack(std::int32_t juliusDay);     // the spin button's up arrow
std::int32_t monthForward(std::int32_t juliusDay);  // its down arrow

// The grid's own keys (arrows a day or a week, Page Up and Down a month) stop at the first and
// last years as the buttons do: false for a key that would move the day outside 1..3999, which
// then does nothing. Any other key, and a step into the days dropped in 1582 (which the grid
// itself refuses with its message), answer true.
bool keyStaysInYears(int key, std::int32_t juliusDay);

// --- The jump to a year and month -------------------------------------------------------------

inline const QString kYearRangeMessage = QStringLiteral("西暦は１から３９９９の間の数値を入力してください。");

// The year field holds up to four digits; the places not typed show as "_". Its text is read as
// typed: the blanks become spaces, leading and trailing ones are dropped, and what is left must
// be a number ("_20_" is 20, "2_06" and "____" are none).
// Answers the year, or currentYear when the field holds no number.
std::int32_t yearFromField(const QString& maskedText, std::int32_t currentYear);

struct JumpResult {
    bool yearOutOfRange = false;  // beep and kYearRangeMessage; the date stays
    std::int32_t target = 0;      // the day to select
};

// The day the jump selects from the calendar's day: year from the field, the month, the day
// lowered to that month's last. A year outside 1..3999 keeps the calendar's year and month.
// Throws EJuliusError when the target is a date dropped in 1582.
JumpResult jumpTarget(std::int32_t juliusDay, const QString& maskedYear, int month);

}  // namespace kd::calapp
