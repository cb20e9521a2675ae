#pragma once
// The pseudo-random generator every program of the suite draws from: a 32-bit linear congruence,
//   seed := seed * 134775813 + 1  (mod 2^32),
// where a draw below n is the high 32 bits of the 64-bit product of the new seed and n.
// The seed starts at 0 in each program; randomize() sets it from the clock.

#include <cstdint>

namespace kd {

class Random {
public:
    // Draws a number from 0 to n - 1 (0 when n is 0).
    static std::uint32_t next(std::uint32_t n);
    // A value in [0, 1), as the generator's floating-point draw.
    static double nextDouble();
    static void randomize();
    static std::uint32_t seed();
    static void setSeed(std::uint32_t seed);
};

}  // namespace kd
