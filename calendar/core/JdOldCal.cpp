// Reading and looking up the old-calendar table.

#include "JdOldCal.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace kd::calendar {

namespace {

// A whole field as a 32-bit decimal integer, with an optional sign.
bool ParseInt32(std::string_view field, std::int32_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    if (i == field.size())
        return false;
    // Accumulating in 64 bits lets the range check below run after each digit, before a long field
    // could overflow.
    std::int64_t v = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // The bound is one above the 32-bit maximum so that the digits of -2147483648 pass; the
        // final range check rejects the same digits without a minus.
        if (v > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

std::vector<TOldCalendarRow> ParseOldCalendarTable(std::string_view Text)
{
    std::vector<TOldCalendarRow> rows;
    std::size_t pos = 0;
    std::size_t lineNumber = 0;
    while (pos < Text.size()) {
        std::size_t end = Text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = Text.size();
        const std::string_view line = Text.substr(pos, end - pos);
        pos = end;
        // CR and LF are skipped one after the other, so CR LF counts as one break. A break at the
        // very end adds no row, but an empty line elsewhere fails as a pair of empty fields.
        if (pos < Text.size() && Text[pos] == '\r')
            ++pos;
        if (pos < Text.size() && Text[pos] == '\n')
            ++pos;

        const std::size_t comma = line.find(',');
        const std::string_view first = line.substr(0, comma);
        // Without a comma the second field is empty, which ParseInt32 refuses. A further comma
        // stays in this field and is refused as well.
        const std::string_view second =
            comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
        TOldCalendarRow row{};
        if (!ParseInt32(first, row.JuliusDay) || !ParseInt32(second, row.Month))
            throw std::invalid_argument("old-calendar table, line " + std::to_string(lineNumber + 1) + ": '"
                                        + std::string(line) + "' is not a pair of integers");
        rows.push_back(row);
        ++lineNumber;
    }
    return rows;
}

void LookupOldCalendar(const std::vector<TOldCalendarRow>& Rows, std::int32_t JuliusDay,
                       std::uint8_t& Month, std::uint8_t& Day)
{
    Month = 0;
    Day = 0;
    if (Rows.empty() || JuliusDay < Rows.front().JuliusDay || JuliusDay > Rows.back().JuliusDay)
        return;
    // Finds the first row that starts after the day; the row before it is the month. This relies
    // on ascending rows. With rows 100,1 and 130,2, day 105 stops at i = 1 and gives month 1, day
    // 105 - 100 + 1 = 6.
    for (std::size_t i = 1; i < Rows.size(); ++i) {
        if (Rows[i].JuliusDay > JuliusDay) {
            const TOldCalendarRow& month = Rows[i - 1];
            // The largest month number, 112 for a leap month after month 12, still fits 8 bits.
            Month = static_cast<std::uint8_t>(month.Month);
            Day = static_cast<std::uint8_t>(static_cast<std::int64_t>(JuliusDay) - month.JuliusDay + 1);
            return;
        }
    }
    // JuliusDay is the end marker's day: not covered.
}

}  // namespace kd::calendar
