/*
 * Checks the random generator's exact sequence and the conversion between dates and day counts in
 * both directions, with expected values worked out by hand.
 */
#include "DateTime.h"
#include "Random.h"

#include <gtest/gtest.h>

using namespace kd;

TEST(Random, FollowsTheLinearCongruenceFromSeedZero)
{
    Random::setSeed(0);
    // seed 1, 134775814, ...; a draw below n is the high half of seed * n.
    EXPECT_EQ(Random::next(100), 0u);             // (1 * 100) >> 32
    EXPECT_EQ(Random::seed(), 1u);
    EXPECT_EQ(Random::next(100), 3u);             // (134775814 * 100) >> 32
    EXPECT_EQ(Random::seed(), 134775814u);
    // Unsigned 32-bit arithmetic wraps here, which supplies the generator's modulus of 2^32.
    const std::uint32_t third = 134775814u * 134775813u + 1u;
    EXPECT_EQ(Random::next(7), std::uint32_t((std::uint64_t(third) * 7) >> 32));
    EXPECT_EQ(Random::next(0), 0u);
}

TEST(DateTimeValue, CountsDaysFromTheEndOf1899)
{
    struct Case { QDateTime when; double value; };
    // Before day zero the time of day still counts away from zero: 18:00 on the day before is -1
    // with a fraction of 0.75, hence -1.75 and not -0.25.
    const Case cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5},
        {QDateTime(QDate(2006, 3, 15), QTime(6, 0)), 38791.25},
        {QDateTime(QDate(1899, 12, 29), QTime(18, 0)), -1.75},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(toDateTimeValue(c.when), c.value) << c.when.toString().toStdString();
        EXPECT_EQ(fromDateTimeValue(c.value), c.when) << c.value;
    }
    EXPECT_DOUBLE_EQ(encodeDate(2006, 3, 15) + encodeTime(6, 0, 0, 0), 38791.25);
}
