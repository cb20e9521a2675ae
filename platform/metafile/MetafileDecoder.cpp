#include "MetafileDecoder.h"

#include "Metafile.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <emf2svg.h>
extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace kd {
namespace {

quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// --- EMF ----------------------------------------------------------------------------------------

constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrEof = 14;
constexpr int kEmfHeaderMinimum = 88;

// The EMF as a chain of whole records from its header to its end record, with the header's
// description text dropped (the converter reads it without checking its bounds). Empty when the
// file is no such chain.
QByteArray checkedEmf(const QByteArray& bytes)
{
    QByteArray emf = bytes;
    if (emf.size() < kEmfHeaderMinimum || u32(emf, 0) != kEmrHeader || u32(emf, 4) < quint32(kEmfHeaderMinimum))
        return {};
    for (qsizetype at = 0; at + 8 <= emf.size();) {
        const quint32 type = u32(emf, at), size = u32(emf, at + 4);
        if (size < 8 || size % 4 != 0 || size > quint64(emf.size() - at)) return {};
        if (type == kEmrEof) return emf.left(at + size);
        at += size;
    }
    return {};
}

QByteArray emfSvg(const QByteArray& bytes, QString* error)
{
    QByteArray emf = checkedEmf(bytes);
    if (emf.isEmpty()) {
        *error = QStringLiteral("EMF ファイルが壊れています。");
        return {};
    }
    std::memset(emf.data() + 60, 0, 8);  // nDescription, offDescription
    generatorOptions options{};
    char noNamespace[] = "";
    options.nameSpace = noNamespace;
    options.svgDelimiter = true;
    options.emfplus = false;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(emf.data(), size_t(emf.size()), &out, &length, &options);
    QByteArray svg = ok && out ? QByteArray(out, qsizetype(length)) : QByteArray();
    std::free(out);
    if (svg.isEmpty()) *error = QStringLiteral("EMF ファイルを描けません。");
    return svg;
}

// --- WMF ----------------------------------------------------------------------------------------

// libwmf's memory, counted: a file that asks for more than the limit fails instead of taking it.
struct Allocations {
    size_t used = 0;
    size_t limit = 256u << 20;
};

constexpr size_t kHeader = 16;  // each block starts with its size, keeping the payload aligned

void* countedMalloc(void* context, size_t size)
{
    auto* a = static_cast<Allocations*>(context);
    if (size > a->limit - a->used) return nullptr;
    auto* block = static_cast<char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    a->used += size;
    return block + kHeader;
}

void countedFree(void* context, void* memory)
{
    if (!memory) return;
    auto* a = static_cast<Allocations*>(context);
    char* block = static_cast<char*>(memory) - kHeader;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    a->used -= size;
    std::free(block);
}

void* countedRealloc(void* context, void* memory, size_t size)
{
    if (!memory) return countedMalloc(context, size);
    auto* a = static_cast<Allocations*>(context);
    char* block = static_cast<char*>(memory) - kHeader;
    size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    if (size > old && size - old > a->limit - a->used) return nullptr;
    auto* grown = static_cast<char*>(std::realloc(block, size + kHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    a->used = a->used - old + size;
    return grown + kHeader;
}

// A font file for libwmf, which measures text with FreeType and will not start without one.
QByteArray fontFile()
{
    for (const char* path : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                             "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (QFileInfo(QString::fromLatin1(path)).isFile()) return QByteArray(path);
    return {};
}

QByteArray wmfSvg(const QByteArray& bytes, QString* error)
{
    QByteArray font = fontFile();
    if (font.isEmpty()) {
        *error = QStringLiteral("WMF を描くためのフォントが見つかりません。");
        return {};
    }
    // Every standard font name of libwmf maps to the one file.
    static const char* const names[] = {"Times-Roman", "Times-Italic", "Times-Bold", "Times-BoldItalic",
                                        "Helvetica", "Helvetica-Oblique", "Helvetica-Bold",
                                        "Helvetica-BoldOblique", "Courier", "Courier-Oblique",
                                        "Courier-Bold", "Courier-BoldOblique", "Symbol"};
    std::vector<wmfMapping> fonts;
    for (const char* name : names)
        fonts.push_back(wmfMapping{const_cast<char*>(name), font.data(), FT_ENCODING_NONE});
    fonts.push_back(wmfMapping{nullptr, nullptr, FT_ENCODING_NONE});

    Allocations allocations;
    wmfAPI_Options options{};
    options.context = &allocations;
    options.malloc = countedMalloc;
    options.realloc = countedRealloc;
    options.free = countedFree;
    options.function = wmf_svg_function;
    options.font.ps = fonts.data();
    const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_FONTMAP | WMF_OPT_IGNORE_NONFATAL
                                | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;

    wmfAPI* api = nullptr;
    QByteArray svg;
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    if (wmf_api_create(&api, flags, &options) == wmf_E_None
        && wmf_mem_open(api, data.data(), long(data.size())) == wmf_E_None) {
        wmfD_Rect box{};
        unsigned int width = 0, height = 0;
        if (wmf_scan(api, 0, &box) == wmf_E_None
            && wmf_display_size(api, &width, &height, 96, 96) == wmf_E_None && width > 0 && height > 0) {
            wmf_svg_t* device = WMF_SVG_GetData(api);
            char description[] = "";
            device->out = wmf_stream_create(api, nullptr);
            device->Description = description;
            device->bbox = box;
            device->width = qMin(width, unsigned(kMaxMetafileSide));
            device->height = qMin(height, unsigned(kMaxMetafileSide));
            const bool played = wmf_play(api, 0, &box) == wmf_E_None;
            char* text = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &text, &length);
            if (played && text) svg = QByteArray(text, qsizetype(length));
            // The stream's memory belongs to the API and goes with it.
        }
        wmf_mem_close(api);
    }
    if (api) wmf_api_destroy(api);
    if (svg.isEmpty()) *error = QStringLiteral("WMF ファイルを描けません。");
    return svg;
}

}  // namespace

QByteArray metafileSvg(const QByteArray& bytes, QString* error)
{
    switch (metafileKind(bytes)) {
    case MetafileKind::Emf: return emfSvg(bytes, error);
    case MetafileKind::Wmf: return wmfSvg(bytes, error);
    case MetafileKind::None: break;
    }
    *error = QStringLiteral("メタファイルではありません。");
    return {};
}

QImage decodeMetafile(const QByteArray& bytes, QString* error)
{
    const QByteArray svg = metafileSvg(bytes, error);
    if (svg.isEmpty()) return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        *error = QStringLiteral("メタファイルから描いた絵が読めません。");
        return {};
    }
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty()) size = renderer.viewBoxF().size();
    if (!(size.width() >= 1 && size.height() >= 1)) {
        *error = QStringLiteral("メタファイルの絵に大きさがありません。");
        return {};
    }
    const QSize side(kMaxMetafileSide, kMaxMetafileSide);
    QSize pixels = size.toSize().expandedTo(QSize(1, 1));
    if (pixels.width() > side.width() || pixels.height() > side.height())
        pixels = pixels.scaled(side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        *error = QStringLiteral("メモリが足りません。");
        return {};
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return image;
}

}  // namespace kd
