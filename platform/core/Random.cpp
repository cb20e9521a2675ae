/*
 * Both draws advance the one shared seed before scaling it, so putting back a saved seed replays
 * the same sequence.
 */
#include "Random.h"

#include <QDateTime>

namespace kd {
namespace {
std::uint32_t g_seed = 0;

void step() { g_seed = g_seed * 134775813u + 1u; }
}  // namespace

std::uint32_t Random::next(std::uint32_t n)
{
    step();
    // With n = 100, seed 0 steps to 1 and draws 0, then to 134775814 and draws 3.
    return std::uint32_t((std::uint64_t(g_seed) * n) >> 32);
}

double Random::nextDouble()
{
    step();
    return double(g_seed) / 4294967296.0;
}

void Random::randomize()
{
    // Milliseconds since midnight, as the generator's clock seed.
    g_seed = std::uint32_t(QTime::currentTime().msecsSinceStartOfDay());
}

std::uint32_t Random::seed() { return g_seed; }
void Random::setSeed(std::uint32_t seed) { g_seed = seed; }

}  // namespace kd
