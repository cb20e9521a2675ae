// Windows bitmaps (BMP), decoded here rather than by Qt's reader, which leaves the pixels that a
// short or run-length file never reaches as whatever memory the picture was given.
//
// What is read: the 12-byte core header and the 40- to 124-byte info headers; 1, 4 and 8 bits
// with a colour table, 16 and 32 bits (the default layouts or bit fields, with alpha), 24 bits;
// uncompressed, RLE8, RLE4, bit fields; bottom-up and top-down rows. The picture starts black and
// opaque, so every pixel the data does not reach (a short file, a run-length file that ends
// early or jumps over pixels, an index past the colour table) is black. Such a file still gives
// its picture, marked as not whole.

#include "Picture.h"

#include <QtEndian>

#include <climits>

namespace kd {
namespace {

constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr QRgb kBlack = 0xFF000000u;

quint16 u16(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// One channel of a bit-field pixel: where its bits lie and how to scale them to 0..255.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;

    explicit Channel(quint32 m = 0) : mask(m)
    {
        if (!mask) return;
        while (!(mask >> shift & 1)) ++shift;
        max = mask >> shift;
    }
    int operator()(quint32 pixel) const
    {
        return max ? int(qint64((pixel & mask) >> shift) * 255 / qint64(max)) : 0;
    }
};

struct Layout {
    int width = 0, height = 0;  // height as stored: negative for top-down rows
    int bits = 0;
    quint32 compression = kRgb;
    QList<QRgb> colours;        // the colour table, for 8 bits and fewer
    Channel red, green, blue, alpha;
    qint64 pixelsAt = 0;        // where the pixel data starts in the file
};

// The decoding of one file into a picture that starts all black.
class Decoder {
public:
    Decoder(const QByteArray& bytes, const Layout& l, QImage& image)
        : bytes_(bytes), l_(l), rows_(qAbs(qint64(l.height))), bits_(image.bits()), stride_(image.bytesPerLine())
    {
    }

    // False when the data ended before the picture did.
    bool run()
    {
        switch (l_.compression) {
        case kRle8: return runLength(8);
        case kRle4: return runLength(4);
        default: return uncompressed();
        }
    }

private:
    // The picture's row for the file's row r.
    QRgb* row(qint64 r) const
    {
        return reinterpret_cast<QRgb*>(bits_ + (l_.height < 0 ? r : rows_ - 1 - r) * stride_);
    }
    QRgb colour(quint32 index) const { return index < quint32(l_.colours.size()) ? l_.colours[index] : kBlack; }
    QRgb fields(quint32 p) const
    {
        const int a = l_.alpha.mask ? l_.alpha(p) : 255;
        return qRgba(l_.red(p), l_.green(p), l_.blue(p), a);
    }

    bool uncompressed()
    {
        const qint64 stride = (qint64(l_.width) * l_.bits + 31) / 32 * 4;
        for (qint64 r = 0; r < rows_; ++r) {
            const qint64 at = l_.pixelsAt + r * stride;
            const qint64 have = qBound<qint64>(0, bytes_.size() - at, stride);
            if (have == 0) return false;
            const auto* in = reinterpret_cast<const uchar*>(bytes_.constData() + at);
            QRgb* out = row(r);
            // The pixels whose bytes are all in the file.
            const int count = int(qMin<qint64>(l_.width, have * 8 / l_.bits));
            for (int x = 0; x < count; ++x) out[x] = pixel(in, x);
            if (have < stride) return false;
        }
        return true;
    }

    QRgb pixel(const uchar* in, int x) const
    {
        switch (l_.bits) {
        case 1: return colour(in[x >> 3] >> (7 - (x & 7)) & 1);
        case 4: return colour(in[x >> 1] >> ((x & 1) ? 0 : 4) & 0x0F);
        case 8: return colour(in[x]);
        case 16: return fields(qFromLittleEndian<quint16>(in + 2 * x));
        case 24: return qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
        default: return fields(qFromLittleEndian<quint32>(in + 4 * x));
        }
    }

    // Pairs of a count and a value: a run of count pixels of one index (two alternating ones for
    // four bits), or with count 0 an escape: the end of a row, the end of the picture, a jump
    // right and down, or that many indices as they are, padded to a whole 16-bit word. Pixels
    // beyond the right edge are dropped.
    bool runLength(int bits)
    {
        const qint64 size = bytes_.size();
        const auto* data = reinterpret_cast<const uchar*>(bytes_.constData());
        auto nibble = [bits](quint8 b, qint64 i) -> quint32 { return bits == 8 ? b : (i & 1 ? b & 0x0F : b >> 4); };
        qint64 at = l_.pixelsAt, x = 0, y = 0;
        while (y < rows_) {
            if (at + 2 > size) return false;
            const quint8 count = data[at], value = data[at + 1];
            at += 2;
            if (count > 0) {
                QRgb* out = row(y);
                const qint64 shown = qBound<qint64>(0, l_.width - x, count);
                for (qint64 i = 0; i < shown; ++i) out[x + i] = colour(nibble(value, i));
                x += count;
            } else if (value == 0) {  // end of the row
                x = 0;
                ++y;
            } else if (value == 1) {  // end of the picture
                return true;
            } else if (value == 2) {  // a jump
                if (at + 2 > size) return false;
                x += data[at];
                y += data[at + 1];
                at += 2;
            } else {  // indices as they are
                const qint64 length = bits == 8 ? value : (value + 1) / 2;
                const qint64 present = qMin<qint64>(value, (size - at) * 8 / bits);
                QRgb* out = row(y);
                const qint64 shown = qBound<qint64>(0, l_.width - x, present);
                for (qint64 i = 0; i < shown; ++i)
                    out[x + i] = colour(nibble(data[at + (bits == 8 ? i : i / 2)], i));
                if (present < value) return false;
                x += value;
                at += length + (length & 1);
            }
        }
        return true;
    }

    const QByteArray& bytes_;
    const Layout& l_;
    const qint64 rows_;
    uchar* const bits_;
    const qint64 stride_;
};

}  // namespace

PictureResult loadBmp(const QByteArray& bytes, qint64 maxPixels)
{
    constexpr qint64 kFileHeader = 14;
    if (bytes.size() < kFileHeader + 12 || !bytes.startsWith("BM")) return damagedPicture();
    Layout l;
    const quint32 headerSize = u32(bytes, kFileHeader);
    int tableEntry = 4;  // bytes per colour of the table
    if (headerSize == 12) {
        l.width = u16(bytes, kFileHeader + 4);
        l.height = u16(bytes, kFileHeader + 6);
        l.bits = u16(bytes, kFileHeader + 10);
        tableEntry = 3;
    } else if (headerSize >= 40 && headerSize <= 124 && bytes.size() >= kFileHeader + 40) {
        l.width = qint32(u32(bytes, kFileHeader + 4));
        l.height = qint32(u32(bytes, kFileHeader + 8));
        l.bits = u16(bytes, kFileHeader + 14);
        l.compression = u32(bytes, kFileHeader + 16);
    } else {
        return damagedPicture();
    }
    if (l.width <= 0 || l.height == 0 || l.height == INT_MIN) return damagedPicture();
    const qint64 pixels = qint64(l.width) * qAbs(qint64(l.height));
    if (pixels > maxPixels) return pictureTooLarge();

    // What each kind of compression goes with.
    const bool paletted = l.bits == 1 || l.bits == 4 || l.bits == 8;
    const bool ok = (l.compression == kRgb && (paletted || l.bits == 16 || l.bits == 24 || l.bits == 32))
                    || (l.compression == kRle8 && l.bits == 8) || (l.compression == kRle4 && l.bits == 4)
                    || ((l.compression == kBitFields || l.compression == kAlphaBitFields)
                        && (l.bits == 16 || l.bits == 32));
    if (!ok) return damagedPicture();

    // The bit fields: in the header from 52 bytes on, else right after a 40-byte header.
    qint64 tableAt = kFileHeader + headerSize;
    if (l.compression == kBitFields || l.compression == kAlphaBitFields) {
        const int masks = l.compression == kAlphaBitFields ? 4 : 3;
        const qint64 masksAt = kFileHeader + 40;
        if (headerSize == 40) tableAt += 4 * masks;
        if (bytes.size() < masksAt + 4 * masks) return damagedPicture();
        l.red = Channel(u32(bytes, masksAt));
        l.green = Channel(u32(bytes, masksAt + 4));
        l.blue = Channel(u32(bytes, masksAt + 8));
        if (masks == 4 || (headerSize >= 56 && bytes.size() >= masksAt + 16))
            l.alpha = Channel(u32(bytes, masksAt + 12));
    } else if (l.bits == 16) {
        l.red = Channel(0x7C00);
        l.green = Channel(0x03E0);
        l.blue = Channel(0x001F);
    } else if (l.bits == 32) {
        l.red = Channel(0xFF0000);
        l.green = Channel(0xFF00);
        l.blue = Channel(0xFF);
    }

    l.pixelsAt = u32(bytes, 10);
    if (l.pixelsAt < tableAt) return damagedPicture();
    if (paletted) {
        // The table holds the colours the header names (all 2^bits when it names none), as far
        // as they lie before the pixels and in the file.
        const quint32 used = headerSize >= 40 ? u32(bytes, kFileHeader + 32) : 0;
        const qint64 wanted = used == 0 || used > (1u << l.bits) ? qint64(1) << l.bits : used;
        const qint64 room = (qMin<qint64>(bytes.size(), l.pixelsAt) - tableAt) / tableEntry;
        const qint64 present = qBound<qint64>(0, room, wanted);
        for (qint64 i = 0; i < present; ++i) {
            const auto* c = reinterpret_cast<const uchar*>(bytes.constData() + tableAt + i * tableEntry);
            l.colours << qRgb(c[2], c[1], c[0]);
        }
    }

    PictureResult result;
    QImage image(l.width, int(qAbs(qint64(l.height))), l.alpha.mask ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        result.error = QStringLiteral("メモリが足りません。");
        return result;
    }
    image.fill(kBlack);
    result.whole = Decoder(bytes, l, image).run();
    result.image = image;
    return result;
}

}  // namespace kd
