// The metafile reader on any bytes, both halves of it: the program's reading of the helper's
// answer (a picture within the limits or an error, never both; a good answer is the picture's own
// bytes again), and the whole way through the helper program (a picture within the limits or an
// error, whatever the file does to the helper). Seeds: the sample EMF and WMF drawings.

#include "Metafile.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

void checkPicture(const kd::PictureResult& r)
{
    check(r.image.isNull() != r.error.isEmpty());
    if (r.image.isNull()) return;
    check(r.image.width() <= kd::kMaxMetafileSide && r.image.height() <= kd::kMaxMetafileSide);
    check(qint64(r.image.width()) * r.image.height() <= kd::kMaxPicturePixels);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "platform_metafile_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    kd::setMetafileHelper(QStringLiteral(KD_METAFILE_HELPER));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    const kd::PictureResult answer = kd::readMetafileAnswer(bytes);
    checkPicture(answer);
    if (!answer.image.isNull()) check(kd::writeMetafileAnswer(answer.image) == bytes);

    const kd::PictureResult drawn = kd::loadMetafile(bytes);
    checkPicture(drawn);
    if (kd::metafileKind(bytes) == kd::MetafileKind::None) check(drawn.image.isNull());
    return 0;
}
