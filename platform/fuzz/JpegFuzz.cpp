// The JPEG decoder on any bytes: a picture or an error, never both and never neither; a picture
// within the pixel limit, the same on every decoding (no memory read before it was written), and
// decoded in time linear in the file's size and the picture's pixels.

#include "FuzzCheck.h"
#include "Picture.h"

#include <cstdint>

namespace {
// Smaller than the programs' limit so that the fuzzer spends its time on many pictures rather
// than on a few large ones; the code that enforces the limit is the same.
constexpr qint64 kMaxPixels = 4LL * 1024 * 1024;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    kd::fuzz::TimeBudget budget({100, 20, 0.5});
    const kd::PictureResult first = kd::loadJpeg(bytes, kMaxPixels);
    const QImage& image = first.image;
    budget.check(size, double(image.width()) * image.height());

    KD_FUZZ_CHECK(image.isNull() != first.error.isEmpty());
    if (image.isNull()) return 0;
    KD_FUZZ_CHECK(qint64(image.width()) * image.height() <= kMaxPixels);
    KD_FUZZ_CHECK(image.format() == QImage::Format_RGB32);
    KD_FUZZ_CHECK(kd::loadJpeg(bytes, kMaxPixels).image == image);
    // Refused, not cut, under a smaller limit.
    KD_FUZZ_CHECK(kd::loadJpeg(bytes, qint64(image.width()) * image.height() - 1).image.isNull());
    return 0;
}
