#include "MetafileDecoder.h"

#include "Metafile.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <vector>

#include <emf2svg.h>
extern "C" {
#include <libwmf/api.h>
#include <libwmf/font.h>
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

// The one font of every text in a metafile's picture: libwmf measures texts with it through
// FreeType, Qt draws them with it. Read whole into memory, so that neither opens a file later.
QByteArray fontBytes()
{
    for (const char* path : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                             "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) return file.readAll();
    }
    return {};
}

// The font as FreeType and libwmf see it; the face lives as long as the process.
struct WmfFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

WmfFont& sharedFont()
{
    static WmfFont font;
    return font;
}

// libwmf's choice of a font for a text: always the one face, given as libwmf's own font data,
// allocated through the API so that the API frees it.
void mapFont(wmfAPI* api, wmfFont* font)
{
    auto* chosen = static_cast<wmfIPAFont*>(wmf_malloc(api, sizeof(wmfIPAFont)));
    if (!chosen) return;
    chosen->ps_name = wmf_strdup(api, "IPAGothic");
    chosen->ft_face = sharedFont().face;
    font->user_data = chosen;
}

}  // namespace

// libwmf made ready to play a WMF from memory: the API, with its text through mapFont.
class MetafileDrawer::WmfPlayer {
public:
    explicit WmfPlayer(const QByteArray& bytes) : data_(bytes.begin(), bytes.end())
    {
        options_.context = &allocations_;
        options_.malloc = countedMalloc;
        options_.realloc = countedRealloc;
        options_.free = countedFree;
        options_.function = wmf_svg_function;
        const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR
                                    | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&api_, flags, &options_) != wmf_E_None) return;
        static_cast<wmfFontData*>(api_->font_data)->map = mapFont;
        open_ = wmf_mem_open(api_, data_.data(), long(data_.size())) == wmf_E_None;
    }
    ~WmfPlayer()
    {
        if (open_) wmf_mem_close(api_);
        if (api_) wmf_api_destroy(api_);
    }
    WmfPlayer(const WmfPlayer&) = delete;
    WmfPlayer& operator=(const WmfPlayer&) = delete;

    QByteArray svg(QString* error)
    {
        QByteArray svg;
        if (open_ && sharedFont().face) {
            wmfD_Rect box{};
            unsigned int width = 0, height = 0;
            if (wmf_scan(api_, 0, &box) == wmf_E_None
                && wmf_display_size(api_, &width, &height, 96, 96) == wmf_E_None && width > 0 && height > 0) {
                wmf_svg_t* device = WMF_SVG_GetData(api_);
                char description[] = "";
                device->out = wmf_stream_create(api_, nullptr);
                device->Description = description;
                device->bbox = box;
                device->width = qMin(width, unsigned(kMaxMetafileSide));
                device->height = qMin(height, unsigned(kMaxMetafileSide));
                const bool played = wmf_play(api_, 0, &box) == wmf_E_None;
                char* text = nullptr;
                unsigned long length = 0;
                wmf_stream_destroy(api_, device->out, &text, &length);
                if (played && text) svg = QByteArray(text, qsizetype(length));
                // The stream's memory belongs to the API and goes with it.
            }
        }
        if (!sharedFont().face) *error = QStringLiteral("WMF を描くためのフォントが見つかりません。");
        else if (svg.isEmpty()) *error = QStringLiteral("WMF ファイルを描けません。");
        return svg;
    }

private:
    std::vector<unsigned char> data_;
    Allocations allocations_;
    wmfAPI_Options options_{};
    wmfAPI* api_ = nullptr;
    bool open_ = false;
};

MetafileDrawer::MetafileDrawer(const QByteArray& bytes) : bytes_(bytes), kind_(metafileKind(bytes))
{
    // The font, once for the process: Qt draws the picture's texts with it (as an application
    // font, from memory), and FreeType reads it from memory for libwmf.
    static const QByteArray font = fontBytes();
    static const bool registered = !font.isEmpty() && QFontDatabase::addApplicationFontFromData(font) >= 0;
    if (registered && !sharedFont().library && FT_Init_FreeType(&sharedFont().library) == 0) {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(sharedFont().library, reinterpret_cast<const FT_Byte*>(font.constData()),
                               FT_Long(font.size()), 0, &face) == 0) {
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);
            sharedFont().face = face;
        }
    }
    if (kind_ == MetafileKind::Wmf) wmf_ = std::make_unique<WmfPlayer>(bytes);
    if (kind_ == MetafileKind::Emf) {
        // libemf2svg turns texts from UTF-16 with iconv, whose converter is a module loaded at its
        // first use: loaded now, and kept.
        static const iconv_t utf16 = iconv_open("UTF-8", "UTF-16LE");
        Q_UNUSED(utf16);
    }
    // Qt and fontconfig set up what they need for texts at the first text drawn (the program's
    // name, the font's engine, the fallbacks of each script): a few characters drawn now.
    static const bool textReady = [] {
        QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        for (const char* family : {"Arial", "ＭＳ ゴシック", "Symbol"}) {
            painter.setFont(QFont(QString::fromUtf8(family), 6));
            painter.drawText(0, 8, QStringLiteral("Ag あ亜ｱ①"));
        }
        return true;
    }();
    Q_UNUSED(textReady);
}

MetafileDrawer::~MetafileDrawer() = default;

QByteArray MetafileDrawer::svg(QString* error)
{
    switch (kind_) {
    case MetafileKind::Emf: return emfSvg(bytes_, error);
    case MetafileKind::Wmf: return wmf_->svg(error);
    case MetafileKind::None: break;
    }
    *error = QStringLiteral("メタファイルではありません。");
    return {};
}

QImage MetafileDrawer::draw(QString* error)
{
    const QByteArray svg = this->svg(error);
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
