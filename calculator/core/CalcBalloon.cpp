/*
 * Turns a key's result into a balloon picture index, drawing at random only for exclamations.
 */
#include "CalcBalloon.h"

#include "Random.h"

namespace kd::calc {

int CalcBalloonPicture(const CalcEngine::KeyResult& Result, int Current, std::uint32_t Seed)
{
    switch (Result.BalloonChange) {
    case CalcEngine::Balloon::Unchanged: return Current;
    case CalcEngine::Balloon::Empty: return kNoBalloon;
    case CalcEngine::Balloon::Digit: return Result.Digit;
    case CalcEngine::Balloon::Exclamation: break;
    }
    // Only an exclamation gets here; the other cases return without reseeding the generator.
    Random::setSeed(Seed);
    return kFirstExclamation + int(Random::next(kExclamationCount));
}

}  // namespace kd::calc
