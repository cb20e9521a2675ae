#pragma once
// A small voice synthesizer for the sets' sounds: a baby's babble made of syllables, each a buzzing
// source at a gliding pitch through the resonances (formants) of a vowel that may turn into
// another, and a tone whose pitch glides, for toy engines and "boing"s.
//
//   Wave w;
//   babble(w, {{0.0, 0.22, 380, 520, kVowelA, kVowelA}, {0.2, 0.4, 520, 430, kVowelA, kVowelU}});
//   glide(w, 0.42, 0.16, 500, 900, 0.25);

#include "AssetWriter.h"

#include <vector>

namespace kd::assets {

// The first three formants of a vowel, in hertz.
struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel kVowelA{1050, 1800, 3300}, kVowelU{480, 1250, 2900}, kVowelI{420, 2900, 3800},
    kVowelO{620, 1100, 3100}, kVowelE{700, 2400, 3400}, kVowelN{300, 1700, 2800};

// One syllable from start seconds for length seconds: the pitch glides from pitchFrom to
// pitchTo and the vowel from from to to, both along an eased curve.
struct Syllable {
    double start, length;
    double pitchFrom, pitchTo;
    Vowel from, to;
    double loudness = 1;
};

// Adds the syllables to the wave, which grows to hold them.
void babble(Wave& w, const std::vector<Syllable>& syllables);

// Adds a tone from start seconds for length seconds whose pitch glides from from to to hertz, with
// its second and third harmonics at harmonics and half of it.
void glide(Wave& w, double start, double length, double from, double to, double amplitude,
           double harmonics = 0.3);

}  // namespace kd::assets
