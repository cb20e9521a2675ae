#pragma once
// What the mascots say in their tray tips: each has 34 phrases, and every time the pointer moves
// over the tray icon one of the first 33 is drawn from the suite's generator (the last phrase is
// never drawn). The generator is never seeded from the clock, so a fresh program says the same
// things in the same order each time it starts.

#include <QString>

#include <array>

namespace kd::mascots {

using Phrases = std::array<const char*, 34>;

extern const Phrases kFancyPhrases;
extern const Phrases kChaserPhrases;

// Draws the next tip: phrases[Random(33)].
QString nextTip(const Phrases& phrases);

}  // namespace kd::mascots
