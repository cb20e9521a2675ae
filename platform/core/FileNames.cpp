/*
 * Translates file names between raw bytes and QString so that what decodeFileName() makes of a
 * name, encodeFileName() turns back into the same bytes. Decoding tries a strict UTF-8 sequence at
 * each position and escapes a single byte where there is none. The strictness matters: a laxer
 * decoder would accept bytes that encoding writes differently.
 */
#include "FileNames.h"

namespace kd {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at bytes[i] and its code point; 0 when there is
// none (a stray byte, an overlong form, a surrogate, a code point past U+10FFFF, a cut sequence).
int utf8Sequence(const QByteArray& bytes, qsizetype i, char32_t* code)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b = at(i);
    int length = 0;
    // Only the second byte needs a narrower range. After E0 it shuts out overlong forms, after ED
    // surrogates: ED B2 80 would otherwise give U+DC80, which encodes as the single byte 80.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0) low = 0xA0;
        if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0) low = 0x90;
        if (b == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    // Keeps the lead byte's payload bits: the mask is 1F, 0F or 07 for length 2, 3 or 4. E3 81 82
    // starts with 3, then gives C1, then U+3042.
    char32_t c = b & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        if (!continuation(at(i + k))) return 0;
        c = (c << 6) | (at(i + k) & 0x3F);
    }
    *code = c;
    return length;
}

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

QByteArray encodeFileName(const QString& path)
{
    QByteArray out;
    out.reserve(path.size() + path.size() / 2);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else if (const int byte = escapedFileNameByte(c); byte >= 0) {
            out += char(byte);
        } else if (c.isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(c, path[i + 1]));
            // The low half must be skipped, as it may look like an escaped byte: U+1F480 is D83D
            // DC80, and DC80 alone would add a stray byte 80.
            ++i;
        } else if (c.isSurrogate()) {
            appendUtf8(out, 0xFFFD);  // a lone surrogate no name read from the system holds
        } else {
            appendUtf8(out, c.unicode());
        }
    }
    return out;
}

QString decodeFileName(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char32_t code = 0;
        if (b < 0x80) {
            out += QChar(char16_t(b));
            ++i;
        } else if (const int length = utf8Sequence(bytes, i, &code); length > 0) {
            if (code >= 0x10000) {
                out += QChar(QChar::highSurrogate(code));
                out += QChar(QChar::lowSurrogate(code));
            } else {
                out += QChar(char16_t(code));
            }
            i += length;
        } else {
            // One byte is taken, never the whole failed sequence, so the next is tried afresh: 83
            // 5C becomes U+DC83 and a backslash. Here b is at least 0x80, which keeps the result
            // within what escapedFileNameByte() recognizes.
            out += QChar(char16_t(kEscapeBase + b));
            ++i;
        }
    }
    return out;
}

}  // namespace kd
