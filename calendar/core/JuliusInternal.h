#pragma once
// Helpers shared by the implementation files of Julius.h; not part of its interface.

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace kd::calendar::julius_detail {

// Cuts towards zero. Every caller passes a finite value far inside the 64-bit range.
inline std::int64_t Trunc(double x)
{
    return static_cast<std::int64_t>(x);
}

// A computed day number as the 32-bit value that the interface carries.
inline std::int32_t ToDayNumber(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("day number out of range");
    return static_cast<std::int32_t>(value);
}

// EncodeJuliusDay without the narrowing to 32 bits.
std::int64_t EncodeJuliusDay64(std::int32_t Year, std::uint8_t Month, std::uint8_t Day);

}  // namespace kd::calendar::julius_detail
