// The code page 932 codec on any bytes and any text.
//
// Bytes: every byte ends up in one character (bad bytes as U+FFFD, one each), and text that
// decoded cleanly encodes and decodes back to itself.
// Text (the input read as UTF-16, lone surrogates included): each character (a surrogate pair, or
// a lone surrogate) becomes one stored character, which is the character itself, a look-alike
// with the same bytes, or "?" for a character named once in unencodable(); the helpers agree
// with encodeChecked(). Both directions take time linear in the input's size.

#include "Cp932.h"
#include "FuzzCheck.h"

#include <QStringList>
#include <QSet>

#include <cstdint>
#include <cstring>

using namespace kd;

namespace {

void checkBytes(const QByteArray& bytes)
{
    kd::fuzz::TimeBudget budget;
    const QString text = cp932::decode(bytes);
    budget.check(size_t(bytes.size()));

    KD_FUZZ_CHECK(text.size() <= bytes.size());
    KD_FUZZ_CHECK(bytes.isEmpty() == text.isEmpty());
    for (QChar c : text) KD_FUZZ_CHECK(!c.isSurrogate());
    if (!text.contains(QChar(0xFFFD))) {
        const cp932::EncodeResult again = cp932::encodeChecked(text);
        KD_FUZZ_CHECK(again.ok());
        KD_FUZZ_CHECK(cp932::decode(again.bytes) == text);
    }
}

// The characters of text as the encoder takes them: a surrogate pair is one character, a lone
// surrogate one of its own.
QStringList characters(const QString& text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        out << text.mid(i, len);
        i += len;
    }
    return out;
}

void checkText(const QString& text)
{
    kd::fuzz::TimeBudget budget;
    const cp932::EncodeResult r = cp932::encodeChecked(text);
    budget.check(size_t(text.size()) * 2);

    KD_FUZZ_CHECK(cp932::encode(text) == r.bytes);
    KD_FUZZ_CHECK(cp932::canEncode(text) == r.ok());
    KD_FUZZ_CHECK(cp932::byteLength(text) == r.bytes.size());

    const QStringList chars = characters(text);
    const QString stored = cp932::decode(r.bytes);
    KD_FUZZ_CHECK(cp932::storable(text) == stored);
    KD_FUZZ_CHECK(stored.size() == chars.size());
    KD_FUZZ_CHECK(r.bytes.size() <= 2 * chars.size());

    // unencodable() names each character that became "?" once, one after the other (two lone
    // surrogates named side by side may look like a pair there).
    QSet<QString> missing;
    qsizetype namedLength = 0;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QString& original = chars[i];
        if (QString(stored[i]) == original) continue;
        if (stored[i] == QLatin1Char('?') && !cp932::canEncode(original)) {
            KD_FUZZ_CHECK(r.unencodable.contains(original));
            if (!missing.contains(original)) namedLength += original.size();
            missing.insert(original);
            continue;
        }
        // A look-alike: the character Windows keeps at the bytes the original was written as.
        KD_FUZZ_CHECK(cp932::encode(QString(stored[i])) == cp932::encode(original));
    }
    KD_FUZZ_CHECK(namedLength == r.unencodable.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    checkBytes(bytes);
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size_t(text.size()) * 2);
    checkText(text);
    return 0;
}
