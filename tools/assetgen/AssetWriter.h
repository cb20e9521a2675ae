#pragma once
// What the asset sets draw and write with.
//
// A set is a function that draws its program's pictures with QPainter (or renders SVG text) and
// synthesizes its sounds, and hands each to the AssetWriter under its file name:
//
//   KD_ASSET_SET(clock) {
//       QImage face = ...;
//       out.picture("frame1.png", face);
//       Wave chime(22050); chime.bell(0.0, 880, 1.5); out.sound("01.wav", chime);
//   }
//
// Pictures are written losslessly (PNG, BMP or ICO by the file name's ending), so key colours stay
// exact. Draw keyed pictures without antialiasing where an edge meets the key colour.

#include <QImage>
#include <QString>
#include <vector>

namespace kd::assets {

// A mono sound being synthesized, as floating-point samples from -1 to 1.
class Wave {
public:
    explicit Wave(int sampleRate = 22050) : rate_(sampleRate) {}

    int sampleRate() const { return rate_; }
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    double seconds() const { return double(samples_.size()) / rate_; }

    // Adds a sine tone with its overtones (amplitudes relative to the fundamental), a short attack
    // and an exponential decay with the given time constant, starting at start seconds.
    void tone(double start, double frequency, double duration, double amplitude,
              double decay, const std::vector<double>& overtones = {});
    // A struck bell: inharmonic partials, long decay.
    void bell(double start, double frequency, double duration, double amplitude = 0.5);
    // Scales the whole wave so that its loudest sample is peak.
    void normalize(double peak = 0.9);

    // The RIFF/WAVE bytes: 16-bit PCM, mono.
    QByteArray toWav() const;

private:
    void ensure(std::size_t n) { if (samples_.size() < n) samples_.resize(n, 0.0f); }
    int rate_;
    std::vector<float> samples_;
};

class AssetWriter {
public:
    explicit AssetWriter(const QString& folder) : folder_(folder) {}

    // Writes image under name (".png", ".bmp" or ".ico"). Failure ends the generator with an error.
    void picture(const QString& name, const QImage& image);
    void sound(const QString& name, const Wave& wave);
    void bytes(const QString& name, const QByteArray& data);

    const QString& folder() const { return folder_; }

private:
    QString folder_;
};

// A transparent canvas for a keyed picture: draw on it with antialiasing, then key() it.
QImage canvas(QSize size);
// Every pixel of drawn either opaque in its own colour or exactly the key colour: pixels at least
// half covered keep their colour (nudged off the key colour where they would hit it), the rest
// become the key. No half-tone fringe meets the key colour, while the insides stay smooth.
QImage keyed(const QImage& drawn, QRgb key = qRgb(0, 255, 0));

using MakeSet = void (*)(AssetWriter&);
bool registerSet(const char* name, MakeSet make);

}  // namespace kd::assets

#define KD_ASSET_SET(NAME)                                                              \
    static void kd_make_##NAME(kd::assets::AssetWriter& out);                           \
    static const bool kd_registered_##NAME = kd::assets::registerSet(#NAME, kd_make_##NAME); \
    static void kd_make_##NAME(kd::assets::AssetWriter& out)
