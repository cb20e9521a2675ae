#include "Picture.h"

#include "LateLibrary.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>


#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

namespace kd {
namespace {

// The calls of libjpeg, opened at the first JPEG picture, so that a program that shows none (most
// of them at start) does not load it (filled in by openLibrary, whose table starts all null).
struct Jpeg {
    decltype(&jpeg_std_error) std_error;
    decltype(&jpeg_CreateDecompress) create_decompress;
    decltype(&jpeg_mem_src) mem_src;
    decltype(&jpeg_read_header) read_header;
    decltype(&jpeg_start_decompress) start_decompress;
    decltype(&jpeg_read_scanlines) read_scanlines;
    decltype(&jpeg_finish_decompress) finish_decompress;
    decltype(&jpeg_destroy_decompress) destroy_decompress;
};

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool cutShort;  // the data ended early or broke off: part of the picture is made up
};

void onJpegError(j_common_ptr info)
{
    auto* err = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings of damaged data are not printed. Those that mean pixels are missing mark the picture:
// the file ended (libjpeg then pads it with an end marker, and shows the rest grey), or the
// compressed data broke off before a marker.
void onJpegMessage(j_common_ptr info, int level)
{
    if (level >= 0) return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC)
        reinterpret_cast<ErrorManager*>(info->err)->cutShort = true;
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16
           | quint32(uchar(bytes[at + 2])) << 8 | quint32(uchar(bytes[at + 3]));
}

// Whether every chunk of a PNG file lies within the file. libpng sets aside the room a chunk
// claims before it reads it, so a chunk claiming more than the file holds could take gigabytes.
bool pngChunksFit(const QByteArray& bytes)
{
    qsizetype at = 8;  // after the signature
    while (at + 8 <= bytes.size()) {
        const qint64 length = bigEndian32(bytes, at);
        if (at + 12 + length > bytes.size()) return false;  // length, type, data, CRC
        if (bytes.mid(at + 4, 4) == "IEND") break;
        at += 12 + length;
    }
    return true;
}

bool isJpeg(const QByteArray& head)
{
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF;
}

}  // namespace

PictureResult damagedPicture()
{
    PictureResult r;
    r.error = QStringLiteral("画像ファイルが壊れています。");
    return r;
}

PictureResult pictureTooLarge()
{
    PictureResult r;
    r.error = QStringLiteral("画像が大きすぎます。");
    return r;
}

PictureResult loadJpeg(const QByteArray& bytes, qint64 maxPixels)
{
    PictureResult result;
    // The library the suite is built with (libjpeg62-turbo) first, then any the system names so.
    static const Jpeg* const jpeg = openLibrary<Jpeg>({"libjpeg.so.62", "libjpeg.so"}, [](LibraryCalls& lib, Jpeg& j) {
        return lib.find(j.std_error, "jpeg_std_error") && lib.find(j.create_decompress, "jpeg_CreateDecompress")
               && lib.find(j.mem_src, "jpeg_mem_src") && lib.find(j.read_header, "jpeg_read_header")
               && lib.find(j.start_decompress, "jpeg_start_decompress") && lib.find(j.read_scanlines, "jpeg_read_scanlines")
               && lib.find(j.finish_decompress, "jpeg_finish_decompress")
               && lib.find(j.destroy_decompress, "jpeg_destroy_decompress");
    });
    if (!jpeg) {
        result.error = QStringLiteral("JPEG 画像を読むためのライブラリ (libjpeg) が見つかりません。");
        return result;
    }
    jpeg_decompress_struct info{};
    ErrorManager err{};
    info.err = jpeg->std_error(&err.base);
    err.base.error_exit = onJpegError;
    err.base.emit_message = onJpegMessage;

    // Everything setjmp may return to is created before it, and nothing with a destructor lives
    // between setjmp and the decoding calls.
    QImage image;
    if (setjmp(err.jump)) {
        jpeg->destroy_decompress(&info);
        result.error = QString::fromLocal8Bit(err.message);
        return result;
    }
    jpeg->create_decompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg->mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                  static_cast<unsigned long>(bytes.size()));
    jpeg->read_header(&info, TRUE);
    if (qint64(info.image_width) * info.image_height > maxPixels) {
        jpeg->destroy_decompress(&info);
        return pictureTooLarge();
    }
    info.out_color_space = JCS_EXT_BGRX;  // straight into QImage::Format_RGB32 scan lines
    jpeg->start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg->destroy_decompress(&info);
        result.error = QStringLiteral("メモリが足りません。");
        return result;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg->read_scanlines(&info, &row, 1);
    }
    jpeg->finish_decompress(&info);
    jpeg->destroy_decompress(&info);
    result.image = image;
    result.whole = !err.cutShort;
    return result;
}

namespace {

PictureResult decodePicture(const QByteArray& bytes, qint64 maxPixels)
{
    PictureResult result;
    if (isJpeg(bytes)) return loadJpeg(bytes, maxPixels);
    if (bytes.startsWith("BM")) return loadBmp(bytes, maxPixels);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.format() == "png" && !pngChunksFit(bytes)) return damagedPicture();
    const QSize size = reader.size();
    if (qint64(qAbs(size.width())) * qAbs(size.height()) > maxPixels) return pictureTooLarge();
    QImage image;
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

}  // namespace

PictureResult loadPicture(const QString& path, qint64 maxPixels)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {QImage(), file.errorString()};
    return decodePicture(file.readAll(), maxPixels);
}

PictureResult loadWebPicture(const QByteArray& bytes, qint64 maxPixels)
{
    const bool png = bytes.startsWith("\x89PNG\r\n\x1a\n");
    const bool bmp = bytes.startsWith("BM");
    if (!png && !bmp && !isJpeg(bytes)) return {QImage(), QStringLiteral("PNG、JPEG、BMP のどれでもありません。")};
    return decodePicture(bytes, maxPixels);
}

QImage loadPngBytes(const QByteArray& bytes)
{
    if (!pngChunksFit(bytes)) return {};

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size()))) return {};
    if (qint64(png.width) * png.height > kMaxPicturePixels) {
        png_image_free(&png);
        return {};
    }
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // The byte order of QImage's 32-bit formats, whose pixels are 0xAARRGGBB words.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(png.width), int(png.height), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()
        || !png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return {};
    }
    return image;
}

namespace {

QImage decodePng(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return loadPngBytes(file.readAll());
}

// A picture decoded ahead. Whoever comes to it first decodes it: a worker, or the program asking
// for it before a worker has begun it (on a busy machine the workers may start late).
struct Ahead {
    explicit Ahead(const QString& path) : path(path) {}
    const QString path;
    std::atomic<bool> claimed{false};
    std::promise<QImage> decoded;
    std::shared_future<QImage> picture = decoded.get_future().share();
};

// Pictures being decoded ahead, by path. The workers' futures wait for their threads when the
// program ends.
struct Prefetch {
    std::mutex lock;
    QHash<QString, std::shared_ptr<Ahead>> pictures;
    std::vector<std::future<void>> workers;
};

Prefetch& prefetched()
{
    static Prefetch p;
    return p;
}

}  // namespace

QImage loadPng(const QString& path)
{
    std::shared_ptr<Ahead> ahead;
    {
        Prefetch& p = prefetched();
        const std::lock_guard<std::mutex> guard(p.lock);
        ahead = p.pictures.take(path);
    }
    if (!ahead || !ahead->claimed.exchange(true)) return decodePng(path);
    return ahead->picture.get();
}

void prefetchPng(const QStringList& paths)
{
    auto batch = std::make_shared<std::vector<std::shared_ptr<Ahead>>>();
    Prefetch& p = prefetched();
    const std::lock_guard<std::mutex> guard(p.lock);
    for (const QString& path : paths) {
        if (path.isEmpty() || p.pictures.contains(path)) continue;
        batch->push_back(std::make_shared<Ahead>(path));
        p.pictures.insert(path, batch->back());
    }
    // Workers that are done are let go (their threads joined), so that a program that fetches
    // ahead again and again does not keep a thread for every time.
    p.workers.erase(std::remove_if(p.workers.begin(), p.workers.end(),
                                   [](const std::future<void>& f) {
                                       return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                                   }),
                    p.workers.end());
    // A few workers take the pictures in turn.
    auto next = std::make_shared<std::atomic<size_t>>(0);
    const size_t workers = std::min<size_t>(batch->size(), 4);
    for (size_t w = 0; w < workers; ++w) {
        p.workers.push_back(std::async(std::launch::async, [batch, next] {
            for (size_t i; (i = (*next)++) < batch->size();) {
                Ahead& a = *(*batch)[i];
                if (a.claimed.exchange(true)) continue;  // the program took it itself
                try {
                    a.decoded.set_value(decodePng(a.path));
                } catch (...) {  // out of memory: the picture reads as missing
                    a.decoded.set_value(QImage());
                }
            }
        }));
    }
}

QIcon pngIcon(const QString& path)
{
    const QImage image = loadPng(path);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace kd
