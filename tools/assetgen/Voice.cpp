/*
 * Synthesizes sound straight into a wave, placing each part by its start time and the wave's own
 * sample rate. Samples are added to what is there, so parts that overlap in time mix. For speech,
 * a pulse source feeds three resonators side by side, whose weighted sum passes a DC blocker and
 * then an envelope; the gliding tone sums sines instead.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace kd::assets {

namespace {

// One two-pole resonator of a formant filter.
struct Resonator {
    double a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
    void tune(double frequency, double bandwidth, int rate)
    {
        // A positive bandwidth keeps r below 1, so the ringing dies away; a wider one shortens it.
        const double r = std::exp(-M_PI * bandwidth / rate);
        a1 = 2 * r * std::cos(2 * M_PI * frequency / rate);
        a2 = -r * r;
        gain = 1 - r;
    }
    double run(double x)
    {
        const double y = gain * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

void babble(Wave& w, const std::vector<Syllable>& syllables)
{
    const int rate = w.sampleRate();
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> jitter(-1, 1);
    for (const Syllable& s : syllables) {
        const std::size_t first = std::size_t(s.start * rate);
        const std::size_t n = std::size_t(s.length * rate);
        if (w.samples().size() < first + n) w.samples().resize(first + n, 0.0f);
        // Fresh filters per syllable, so no ringing carries over from the one before.
        Resonator f1, f2, f3;
        double phase = 0, lastIn = 0, lastOut = 0;  // a DC blocker after the resonators
        for (std::size_t i = 0; i < n; ++i) {
            const double t = double(i) / n;
            const double ease = t * t * (3 - 2 * t);
            const double pitch = (s.pitchFrom + (s.pitchTo - s.pitchFrom) * ease)
                                 * (1 + 0.03 * std::sin(2 * M_PI * 6 * i / rate));
            // Summing the phase step by step keeps the pulse continuous while the pitch moves;
            // wrapping it to 0..1 serves the 0.6 test below.
            phase += pitch / rate;
            phase -= std::floor(phase);
            // a soft glottal pulse: a rounded sawtooth with a breath of noise
            const double source = (phase < 0.6 ? std::sin(M_PI * phase / 0.6) : 0) * 1.0
                                  + 0.05 * jitter(noise);
            auto mix = [&](double a, double b) { return a + (b - a) * ease; };
            // Retuning leaves y1 and y2 alone, so the vowel glides without a break.
            f1.tune(mix(s.from.f1, s.to.f1), 90, rate);
            f2.tune(mix(s.from.f2, s.to.f2), 120, rate);
            f3.tune(mix(s.from.f3, s.to.f3), 200, rate);
            const double voiced = f1.run(source) * 1.0 + f2.run(source) * 0.6 + f3.run(source) * 0.25;
            const double v = voiced - lastIn + 0.995 * lastOut;
            lastIn = voiced;
            lastOut = v;
            // Rises over the first 8% and falls over the last 25%: t = 0.04 gives 0.5.
            double env = std::min(1.0, t / 0.08) * std::min(1.0, (1 - t) / 0.25);
            w.samples()[first + i] += float(v * env * s.loudness);
        }
    }
}

void glide(Wave& w, double start, double length, double from, double to, double amplitude, double harmonics)
{
    const int rate = w.sampleRate();
    const std::size_t first = std::size_t(start * rate), n = std::size_t(length * rate);
    if (w.samples().size() < first + n) w.samples().resize(first + n, 0.0f);
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / n;
        // Equal ratios in equal times: 500 to 900 passes about 671 halfway, not 700. Both ends
        // must be above zero.
        const double f = from * std::pow(to / from, t);
        phase += f / rate;
        const double v = std::sin(2 * M_PI * phase) + harmonics * std::sin(4 * M_PI * phase)
                         + harmonics * 0.5 * std::sin(6 * M_PI * phase);
        const double env = std::min(1.0, t / 0.04) * std::min(1.0, (1 - t) / 0.3);
        w.samples()[first + i] += float(amplitude * v * env);
    }
}

}  // namespace kd::assets
