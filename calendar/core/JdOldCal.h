#pragma once
// The old-calendar table "JDOLDCAL" compiled into the calendar, and its lookup.
//
// The table is plain ASCII text, one row per month of the old Japanese lunisolar calendar, as
// "2447889,12" followed by CR LF: the month's first day (day number) and its number (1..12, or
// 100 + n for the leap month after month n), ascending. The last row only marks where the covered
// range ends. tools/make_oldcal.py writes data/JDOLDCAL.txt; the build embeds its bytes unchanged.

#include <cstdint>
#include <string_view>
#include <vector>

namespace kd::calendar {

struct TOldCalendarRow {
    std::int32_t JuliusDay;   // first day of the month
    std::int32_t Month;       // 1..12, or 100 + n for a leap month
};

// The bytes of "JDOLDCAL".
std::string_view OldCalendarResource();

// Rows of a table text. Lines end with CR LF, CR or LF; each is split at its first comma and both
// fields are read as decimal integers. Throws std::invalid_argument naming the line when a field
// is not a 32-bit decimal integer.
std::vector<TOldCalendarRow> ParseOldCalendarTable(std::string_view Text);

// Month and day of JuliusDay in the months that Rows list, 0 and 0 before the first row, on or after
// the last (the end marker) or when Rows is empty.
void LookupOldCalendar(const std::vector<TOldCalendarRow>& Rows, std::int32_t JuliusDay,
                       std::uint8_t& Month, std::uint8_t& Day);

}  // namespace kd::calendar
