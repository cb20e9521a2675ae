#include "Picture.h"

#include <QFile>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace kd {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void onJpegMessage(j_common_ptr, int) {}  // warnings of damaged data are not printed

bool isJpeg(const QByteArray& head)
{
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF;
}

}  // namespace

PictureResult loadJpeg(const QByteArray& bytes, qint64 maxPixels)
{
    PictureResult result;
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = onJpegError;
    err.base.emit_message = onJpegMessage;

    // Everything setjmp may return to is created before it, and nothing with a destructor lives
    // between setjmp and the decoding calls.
    QImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        result.error = QString::fromLocal8Bit(err.message);
        return result;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (qint64(info.image_width) * info.image_height > maxPixels) {
        jpeg_destroy_decompress(&info);
        result.error = QStringLiteral("画像が大きすぎます。");
        return result;
    }
    info.out_color_space = JCS_EXT_BGRX;  // straight into QImage::Format_RGB32 scan lines
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        result.error = QStringLiteral("メモリが足りません。");
        return result;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    result.image = image;
    return result;
}

PictureResult loadPicture(const QString& path, qint64 maxPixels)
{
    PictureResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (isJpeg(bytes)) return loadJpeg(bytes, maxPixels);

    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels) {
        result.error = QStringLiteral("画像が大きすぎます。");
        return result;
    }
    // A decoder that stops at the end of a short file leaves the rest of its picture as it found
    // the memory. Handed a cleared picture of the size and format it will make, it fills that one
    // instead, so the missing part is black rather than whatever the memory held before.
    QImage image;
    const QImage::Format format = reader.imageFormat();
    if (size.isValid() && format != QImage::Format_Invalid) {
        image = QImage(size, format);
        image.fill(0);
    }
    if (!reader.read(&image)) image = QImage();
    // A picture with a colour table comes back in true colour: a damaged file may have pixels
    // that name colours past the end of its table, which some image operations read beyond; the
    // conversion shows them black.
    const QImage::Format read = image.format();
    if (read == QImage::Format_Mono || read == QImage::Format_MonoLSB || read == QImage::Format_Indexed8)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    result.image = image;
    if (result.image.isNull()) result.error = reader.errorString();
    return result;
}

}  // namespace kd
