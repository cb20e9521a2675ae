#pragma once
// The mascot's speech balloon: which picture of the balloon list a key leaves it showing.

#include "CalcEngine.h"
#include "CalcPictures.h"

#include <cstdint>

namespace kd::calc {

constexpr int kNoBalloon = -1;  // the balloon is empty

// The balloon picture after a key: a digit key's own digit (0 … 9), nothing after AC, the
// current picture when no key ran, and for every other key one of the exclamations, drawn from
// the suite's generator seeded with Seed (the window passes the clock's seed on every call).
int CalcBalloonPicture(const CalcEngine::KeyResult& Result, int Current, std::uint32_t Seed);

}  // namespace kd::calc
