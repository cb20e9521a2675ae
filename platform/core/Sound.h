#pragma once
// Sound: WAV files and WAV data played on the default audio output.
//
//   - play(name): a file; a bare name ("01.wav") is looked up beside the executable.
//   - playData(bytes): a WAV held in memory.
//   - Async returns at once; Wait returns when the sound has ended (bounded by its length, so a
//     stuck device cannot hold the program).
//   - A new sound stops the one playing; stop() stops it without a new one.
//   - No audio device means silence: the call behaves as if the sound had played.
//   - A file that is missing or not a WAV we can read plays the desktop's alert sound instead
//     (unless Fallback::None) and the call answers false.
//
// Programs call it through kd::services().sound; tests put FakeSound (testing/Fakes.h) there.

#include <QByteArray>
#include <QString>

namespace kd {

class Sound {
public:
    enum class Mode { Async, Wait };
    enum class Fallback { Alert, None };

    virtual ~Sound() = default;
    virtual bool play(const QString& name, Mode mode = Mode::Async,
                      Fallback fallback = Fallback::Alert) = 0;
    virtual bool playData(const QByteArray& wav, Mode mode = Mode::Async) = 0;
    virtual void stop() = 0;
};

// What the WAV reader found in a file: linear PCM (8, 16, 24 or 32 bits) or 32-bit float, any
// channel count up to 8, and where its samples are.
struct WavInfo {
    bool isFloat = false;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    qsizetype dataOffset = 0;
    qsizetype dataSize = 0;  // whole frames only; a truncated data chunk gives what is there

    int bytesPerFrame() const { return channels * bitsPerSample / 8; }
    qint64 durationMs() const;
};

// Reads the RIFF/WAVE header of bytes. False, with *error saying why, for anything else.
bool parseWav(const QByteArray& bytes, WavInfo* info, QString* error = nullptr);

// Where a sound named by a program is: a name without a folder lies beside the executable.
QString soundPath(const QString& name);

}  // namespace kd
