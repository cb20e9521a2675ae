// The picture loader on any file: a picture or an error, never both and never neither; a picture
// within the pixel limit, whose pixels name colours its table holds, and the same on every loading; a JPEG recognised by its content whatever
// the file is called; and loading in time linear in the file's size and the picture's pixels.
// Its seeds are BMP pictures, the other format the programs load from files the user chooses, some
// of them files whose data ends early. The suite's own PNG reader (kd::loadPng) reads every input
// too, and the reader of pictures from the network (kd::loadWebPicture) as well.

#include "FuzzCheck.h"
#include "Picture.h"

#include <QGuiApplication>

#include <cstdint>

namespace {
// Smaller than the programs' limit, as in the JPEG target.
constexpr qint64 kMaxPixels = 4LL * 1024 * 1024;

QString writeFile(const QByteArray& bytes) { return kd::fuzz::inputFile(QStringLiteral("picture.bmp"), bytes); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The programs load pictures with their application object in place (some formats draw
    // text); the image plugins load on the first picture, which is no reader's time.
    static int argc = 1;
    static char name[] = "platform_picture_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    kd::loadPicture(writeFile(QByteArray("BM")), kMaxPixels);
    return 0;
}

static void checkPng(const QString& path, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    const QString path = writeFile(bytes);
    checkPng(path, size);
    kd::fuzz::TimeBudget budget({100, 20, 0.5});
    const kd::PictureResult first = kd::loadPicture(path, kMaxPixels);
    const QImage& image = first.image;
    budget.check(size, double(image.width()) * image.height());

    KD_FUZZ_CHECK(image.isNull() != first.error.isEmpty());
    // A picture from the network: read as from a file when it begins as a PNG, a JPEG or a BMP,
    // refused otherwise.
    const kd::PictureResult web = kd::loadWebPicture(bytes, kMaxPixels);
    if (bytes.startsWith("\x89PNG\r\n\x1a\n") || bytes.startsWith("\xFF\xD8\xFF") || bytes.startsWith("BM"))
        KD_FUZZ_CHECK(web.image == image && web.error == first.error);
    else
        KD_FUZZ_CHECK(web.image.isNull() && !web.error.isEmpty());
    if (bytes.startsWith("\xFF\xD8\xFF")) {
        const kd::PictureResult jpeg = kd::loadJpeg(bytes, kMaxPixels);
        KD_FUZZ_CHECK(jpeg.image == image && jpeg.error == first.error);
    }
    if (image.isNull()) return 0;
    KD_FUZZ_CHECK(qint64(image.width()) * image.height() <= kMaxPixels);
    const QImage::Format f = image.format();
    // Bitmaps come in true colour, every pixel defined.
    if (bytes.startsWith("BM")) KD_FUZZ_CHECK(f == QImage::Format_RGB32 || f == QImage::Format_ARGB32);
    if (f == QImage::Format_Mono || f == QImage::Format_MonoLSB || f == QImage::Format_Indexed8) {
        // Every pixel of a picture with a colour table names one of its colours.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) KD_FUZZ_CHECK(image.pixelIndex(x, y) < image.colorCount());
    }
    KD_FUZZ_CHECK(kd::loadPicture(path, kMaxPixels).image == image);
    return 0;
}

// The suite's own PNG reader on the same file: a picture in one of its two formats, within its
// pixel limit, or none; the same picture when it was fetched ahead; in time linear in the file's
// size and the picture's pixels.
static void checkPng(const QString& path, std::size_t size)
{
    kd::fuzz::TimeBudget budget({100, 20, 0.5});
    const QImage png = kd::loadPng(path);
    budget.check(size, double(png.width()) * png.height());
    if (!png.isNull()) {
        KD_FUZZ_CHECK(png.format() == QImage::Format_ARGB32 || png.format() == QImage::Format_RGB32);
        KD_FUZZ_CHECK(qint64(png.width()) * png.height() <= kd::kMaxPicturePixels);
    }
    kd::prefetchPng({path});
    KD_FUZZ_CHECK(kd::loadPng(path) == png);
}
