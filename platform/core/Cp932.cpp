#include "Cp932.h"

#include <QList>
#include <QSet>

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace kd::cp932 {
namespace {

// Characters that Linux programs produce where Windows would have used another code point that
// looks the same. Each maps to the Unicode character that CP932 holds at the byte pair Windows
// writes for it.
char32_t windowsLookAlike(char32_t c)
{
    switch (c) {
    case 0x301C: return 0xFF5E;  // WAVE DASH -> FULLWIDTH TILDE (81 60)
    case 0x2212: return 0xFF0D;  // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS (81 7C)
    case 0x2016: return 0x2225;  // DOUBLE VERTICAL LINE -> PARALLEL TO (81 61)
    case 0x2014: return 0x2015;  // EM DASH -> HORIZONTAL BAR (81 5C)
    case 0x00A2: return 0xFFE0;  // CENT SIGN (81 91)
    case 0x00A3: return 0xFFE1;  // POUND SIGN (81 92)
    case 0x00AC: return 0xFFE2;  // NOT SIGN (81 CA)
    case 0x00A6: return 0xFFE4;  // BROKEN BAR (FA 55)
    default: return c;
    }
}

// One iconv descriptor per direction, opened once; iconv is not re-entrant per descriptor, so
// each use takes the lock (the programs are single-threaded; tests may not be).
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() { if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in; returns false when in holds a sequence that has no form in the target.
    // On success out receives the converted bytes.
    bool convert(const QByteArray& in, QByteArray& out)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 4 + 16);
        char* src = const_cast<char*>(in.constData());
        size_t srcLeft = size_t(in.size());
        char* dst = out.data();
        size_t dstLeft = size_t(out.size());
        const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
        if (r == size_t(-1) || srcLeft != 0) return false;
        out.resize(out.size() - int(dstLeft));
        return true;
    }

private:
    iconv_t cd_;
    std::mutex mutex_;
};

Converter& toUtf8() { static Converter c("UTF-8", "CP932"); return c; }
Converter& fromUtf8() { static Converter c("CP932", "UTF-8"); return c; }

// Whether b begins a two-byte character.
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Code page 932 keeps the 128 ASCII codes as they are (0x5C is the backslash, 0x7E the tilde, as
// Windows writes them): text of these alone, such as most settings files, needs no converter and
// no table, and a program that reads only such files never loads either.
bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool isAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// U+FEFF has no CP932 form. Both QString::fromUcs4 and iconv take it first in their input for a
// byte order mark and drop it without a word, so it never goes to either.
constexpr char32_t kByteOrderMark = 0xFEFF;

// The character of every byte and byte pair of the code page, taken from the converter once, so
// that decoding is a lookup per character (iconv and the UTF-8 between it and QString cost ten
// times as much). Every character of the code page lies in the BMP; U+FFFD, which the code page
// lacks, marks a byte or pair that is none.
class DecodeTable {
public:
    static constexpr char16_t kNone = 0xFFFD;

    DecodeTable()
    {
        QByteArray out;
        int leads = 0;
        for (int b = 0; b < 256; ++b) {
            if (isLeadByte(uchar(b))) {
                row_[b] = quint8(++leads);
                single_[b] = kNone;
                continue;
            }
            single_[b] = charOf(QByteArray(1, char(b)), out);
            count(single_[b]);
        }
        pairs_.assign(size_t(leads + 1) * 256, kNone);  // row 0: no pairs
        for (int b = 0; b < 256; ++b) {
            if (!row_[b]) continue;
            for (int t = 0x40; t <= 0xFC; ++t) {
                const char pair[2] = {char(b), char(t)};
                const char16_t c = charOf(QByteArray(pair, 2), out);
                pairs_[size_t(row_[b]) * 256 + size_t(t)] = c;
                count(c);
            }
        }
    }

    // The character of each single byte: kNone for a byte that is none, a lead byte too.
    const char16_t* singles() const { return single_; }
    // The row of the pairs of each lead byte (0 for a byte that leads none), and the pairs.
    const quint8* rows() const { return row_; }
    const char16_t* pairs() const { return pairs_.data(); }
    // How many byte forms the character c has (NEC and IBM rows hold some twice or three times).
    int forms(char16_t c) const { return c == kNone ? 0 : forms_[c]; }

private:
    void count(char16_t c)
    {
        if (c != kNone) ++forms_[c];
    }
    static char16_t charOf(const QByteArray& bytes, QByteArray& utf8)
    {
        if (!toUtf8().convert(bytes, utf8)) return kNone;
        const QString s = QString::fromUtf8(utf8);
        return s.size() == 1 && !s.at(0).isSurrogate() ? s.at(0).unicode() : kNone;
    }

    char16_t single_[256] = {};
    quint8 row_[256] = {};
    std::vector<char16_t> pairs_;
    std::vector<quint8> forms_ = std::vector<quint8>(65536, 0);
};

const DecodeTable& table()
{
    static const DecodeTable t;
    return t;
}

}  // namespace

QString decode(QByteArrayView bytes)
{
    // A byte that is no character, a lead byte whose pair is none (its next byte is then read
    // again as a character of its own) and a lead byte at the end are U+FFFD each.
    if (bytes.isEmpty()) return QStringLiteral("");  // (a view of no bytes may have no address)
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    const DecodeTable& t = table();
    const char16_t* const singles = t.singles();
    const quint8* const rows = t.rows();
    const char16_t* const pairs = t.pairs();
    const uchar* in = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = in + bytes.size();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* const first = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = first;
    // The step after a pair never waits for the pair's character: a pair that is none is rare,
    // and taken back when it comes.
    while (in + 1 < end) {
        const unsigned row = rows[*in];
        if (row == 0) {
            *out++ = singles[*in++];
            continue;
        }
        const char16_t c = pairs[row * 256 + in[1]];
        if (Q_UNLIKELY(c == DecodeTable::kNone)) {
            *out++ = c;
            ++in;
            continue;
        }
        *out++ = c;
        in += 2;
    }
    if (in < end) *out++ = singles[*in];  // a lead byte at the end has no pair: kNone
    text.truncate(out - first);
    return text;
}

bool hasOneForm(QStringView text)
{
    const DecodeTable& t = table();
    for (QChar c : text)
        if (t.forms(c.unicode()) != 1) return false;
    return true;
}

EncodeResult encodeChecked(const QString& text)
{
    // A surrogate pair is one character; a lone surrogate (which no encoding can store) is a
    // character of its own, reported as it was and not as the U+FFFD that toUcs4() makes of it.
    const auto charLengthAt = [&text](qsizetype i) -> qsizetype {
        return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                   ? 2 : 1;
    };
    bool lone = false;
    for (qsizetype i = 0; i < text.size() && !lone; i += charLengthAt(i))
        lone = charLengthAt(i) == 1 && text.at(i).isSurrogate();

    EncodeResult result;
    if (isAscii(text)) {
        result.bytes = text.toLatin1();
        return result;
    }
    if (!lone && !text.contains(QChar(kByteOrderMark))) {
        QList<uint> codes = text.toUcs4();
        for (uint& code : codes) code = windowsLookAlike(char32_t(code));
        const QString mapped = QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()),
                                                 codes.size());
        if (fromUtf8().convert(mapped.toUtf8(), result.bytes)) return result;
    }

    // Something has no CP932 form: go character by character to find it and put "?" in its place.
    result.bytes.clear();
    QByteArray out;
    QSet<QString> reported;  // a lone surrogate is not the same character as a pair it starts
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = charLengthAt(i);
        const char32_t code = len == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                       : char32_t(text.at(i).unicode());
        const char32_t mapped = windowsLookAlike(code);
        if (!QChar::isSurrogate(code) && code != kByteOrderMark
            && fromUtf8().convert(QString::fromUcs4(&mapped, 1).toUtf8(), out)) {
            result.bytes += out;
        } else {
            result.bytes += '?';
            const QString original = text.mid(i, len);
            if (!reported.contains(original)) {
                reported.insert(original);
                result.unencodable += original;
            }
        }
        i += len;
    }
    return result;
}

QByteArray encode(const QString& text) { return encodeChecked(text).bytes; }

bool canEncode(const QString& text) { return encodeChecked(text).ok(); }

bool holdsExactly(const QString& text)
{
    const EncodeResult bytes = encodeChecked(text);
    return bytes.ok() && decode(bytes.bytes) == text;
}

QString storable(const QString& text) { return decode(encode(text)); }

int byteLength(const QString& text) { return int(encode(text).size()); }

}  // namespace kd::cp932
