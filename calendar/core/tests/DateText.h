#pragma once
// Small helpers the calendar tests share: a day number from a date, and a date as "yyyy-mm-dd".

#include "Julius.h"

#include <cstdint>
#include <cstdio>
#include <string>

inline std::int32_t J(std::int32_t y, int m, int d)
{
    return kd::calendar::EncodeJuliusDay(y, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(d));
}

inline std::string Date(std::int32_t j)
{
    std::int32_t y = 0;
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    kd::calendar::DecodeJuliusDay(j, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", y, m, d);
    return text;
}
