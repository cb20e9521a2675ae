// The WAV reader on any bytes: it accepts only a format the player can play, the samples it
// points at lie inside the bytes in whole frames, a refusal says why, and reading takes time
// linear in the file's size whatever its chunk sizes claim.

#include "FuzzCheck.h"
#include "Sound.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    kd::WavInfo info;
    QString error;
    kd::fuzz::TimeBudget budget;
    const bool ok = kd::parseWav(bytes, &info, &error);
    budget.check(size);

    if (!ok) {
        KD_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    KD_FUZZ_CHECK(info.channels >= 1 && info.channels <= 8);
    KD_FUZZ_CHECK(info.bitsPerSample == 8 || info.bitsPerSample == 16 || info.bitsPerSample == 24
                  || info.bitsPerSample == 32);
    KD_FUZZ_CHECK(!info.isFloat || info.bitsPerSample == 32);
    KD_FUZZ_CHECK(info.sampleRate >= 1000 && info.sampleRate <= 384000);
    KD_FUZZ_CHECK(info.bytesPerFrame() > 0);
    KD_FUZZ_CHECK(info.dataOffset >= 12 && info.dataSize >= 0);
    KD_FUZZ_CHECK(info.dataOffset + info.dataSize <= bytes.size());
    KD_FUZZ_CHECK(info.dataSize % info.bytesPerFrame() == 0);
    KD_FUZZ_CHECK(bytes.mid(info.dataOffset - 8, 4) == "data");
    KD_FUZZ_CHECK(info.durationMs() >= 0 && info.durationMs() <= info.dataSize);
    return 0;
}
