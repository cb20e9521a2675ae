// Equinox days, the old-calendar date and the rokuyō of a day.

#include "JdOldCal.h"
#include "Julius.h"
#include "JuliusInternal.h"

#include <cmath>

namespace kd::calendar {

using julius_detail::ToDayNumber;
using julius_detail::Trunc;

namespace {

constexpr double kPi = 3.14159265358979323846;

double SinDeg(double degrees)
{
    return std::sin(degrees / 180.0 * kPi);
}

// X, the day number plus the fraction of the day (from midnight JST) of the equinox; the sums are
// taken in this order and each intermediate is a double.
struct EquinoxConstants {
    double s1, s3, s4, s5, s6;   // phases of the periodic terms (S2 is the same for both)
    double tSign;                // the linear term of P is subtracted in spring, added in autumn
    double yearLength, epoch;
};

std::int32_t EquinoxDay(std::int32_t Year, const EquinoxConstants& k)
{
    const double t = static_cast<double>(static_cast<std::int64_t>(Year) - 2000);
    const double S1 = SinDeg(k.s1 - 30.37 * t);
    const double S2 = SinDeg(249 + 0.19 * t);
    const double S3 = SinDeg(k.s3 - 132.57 * t);
    const double S4 = SinDeg(k.s4 - 90.37 * t);
    const double S5 = SinDeg(k.s5 - 134.81 * t);
    const double S6 = SinDeg(k.s6 - 19.34 * t);
    const double P = 0.002 * (((S1 + S2) + S3) + S4) + k.tSign * (0.00004871850323926 * t) + 0.001 * S5
                   + 0.005 * S6;
    const double Q = (t * 0.0000001) * t - P;
    const double X = (k.yearLength * t + k.epoch) + Q;
    return ToDayNumber(Trunc(X));
}

constexpr EquinoxConstants kVernal = {321, 202, 84, 132, 239, -1.0, 365.24229, 2451624.683};
constexpr EquinoxConstants kAutumnal = {485, 268.2, 309.2, 244.6, 248.6, +1.0, 365.24206, 2451811.096};

bool IsEquinox(std::int32_t EquinoxJuliusDay, std::uint8_t Month, std::uint8_t Day)
{
    std::int32_t y = 0;
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    DecodeJuliusDay(EquinoxJuliusDay, y, m, d);
    return m == Month && d == Day;   // the year is not compared
}

const std::vector<TOldCalendarRow>& OldCalendarRows()
{
    // The table is compiled in and never changes, so it is read once.
    static const std::vector<TOldCalendarRow> rows = ParseOldCalendarTable(OldCalendarResource());
    return rows;
}

}  // namespace

std::int32_t VernalEquinoxDay(std::int32_t Year)
{
    return EquinoxDay(Year, kVernal);
}

std::int32_t AutumnalEquinoxDay(std::int32_t Year)
{
    return EquinoxDay(Year, kAutumnal);
}

bool IsVernalEquinoxDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day)
{
    return IsEquinox(VernalEquinoxDay(Year), Month, Day);
}

bool IsAutumnalEquinoxDay(std::int32_t Year, std::uint8_t Month, std::uint8_t Day)
{
    return IsEquinox(AutumnalEquinoxDay(Year), Month, Day);
}

void JuliusDayToOldCalendar(std::int32_t JuliusDay, std::uint8_t& Month, std::uint8_t& Day)
{
    LookupOldCalendar(OldCalendarRows(), JuliusDay, Month, Day);
}

std::int32_t JuliusDayToRokuyo(std::int32_t JuliusDay)
{
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    JuliusDayToOldCalendar(JuliusDay, m, d);
    if (m == 0 || d == 0)
        return 0;
    std::int32_t month = m;
    if (month > 100)
        month -= 100;   // a leap month counts as the month it follows
    return ((month - 1) + (d - 1)) % 6 + 1;
}

}  // namespace kd::calendar
