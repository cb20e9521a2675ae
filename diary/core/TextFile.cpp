#include "TextFile.h"

#include "Cp932.h"
#include "DiaryStore.h"
#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kd::diary {

namespace {

const QByteArrayView kUtf8Mark("\xEF\xBB\xBF", 3);

// Whether bytes are UTF-8 throughout, given piece by piece: shortest forms only, no surrogates,
// nothing past U+10FFFF. A sequence may be cut between two pieces.
class Utf8Check {
public:
    void feed(QByteArrayView piece)
    {
        if (!valid_) return;
        if (!carry_.isEmpty()) {
            // The cut sequence, with as much of this piece as it needs.
            const qsizetype take = qMin<qsizetype>(4 - carry_.size(), piece.size());
            carry_ += piece.first(take).toByteArray();
            const qsizetype used = check(carry_, true) - (carry_.size() - take);
            if (!valid_) return;
            if (used <= 0) return;  // still cut: the piece was shorter than the sequence
            carry_.clear();
            piece = piece.sliced(used);
        }
        const qsizetype done = check(piece, false);
        if (valid_ && done < piece.size()) carry_ = piece.sliced(done).toByteArray();
    }
    // True when the pieces were UTF-8 to their end; beyondAscii: they hold more than ASCII.
    bool valid() const { return valid_ && carry_.isEmpty(); }
    bool beyondAscii() const { return beyondAscii_; }

private:
    // Checks bytes up to a sequence cut at their end: the bytes checked, or fewer than all when the
    // last sequence is cut (with first, one that may be cut is only looked at).
    qsizetype check(QByteArrayView bytes, bool first)
    {
        const auto* const begin = reinterpret_cast<const uchar*>(bytes.data());
        const uchar* p = begin;
        const uchar* const end = p + bytes.size();
        while (p < end) {
            if (*p < 0x80) {
                ++p;
                continue;
            }
            beyondAscii_ = true;
            const uchar b = *p;
            int more = 0;
            uchar low = 0x80, high = 0xBF;  // the range of the byte after the first
            if (b >= 0xC2 && b <= 0xDF) more = 1;
            else if (b == 0xE0) more = 2, low = 0xA0;
            else if (b == 0xED) more = 2, high = 0x9F;
            else if (b >= 0xE1 && b <= 0xEF) more = 2;
            else if (b == 0xF0) more = 3, low = 0x90;
            else if (b >= 0xF1 && b <= 0xF3) more = 3;
            else if (b == 0xF4) more = 3, high = 0x8F;
            else return fail();
            for (int k = 1; k <= more; ++k) {
                if (p + k == end) return p - begin;  // cut here: the next piece goes on
                if (p[k] < (k == 1 ? low : 0x80) || p[k] > (k == 1 ? high : 0xBF)) return fail();
            }
            p += more + 1;
            if (first) return p - begin;
        }
        return p - begin;
    }
    qsizetype fail()
    {
        valid_ = false;
        return 0;
    }

    bool valid_ = true;
    bool beyondAscii_ = false;
    QByteArray carry_;
};

// The text of a text file's bytes, given in pieces that end after a line end (CR or LF, which
// stand inside no character of either encoding) or at the end of the file: appended to the text,
// every line end as one "\n".
class TextDecoder {
public:
    TextDecoder(TextEncoding encoding, QString* text) : encoding_(encoding), text_(text) {}

    void feed(QByteArrayView piece)
    {
        if (piece.isEmpty()) return;
        const QString decoded = encoding_ == TextEncoding::Utf8 ? QString::fromUtf8(piece) : cp932::decode(piece);
        // Stretch by stretch between two CRs: CR LF and a CR alone become "\n" (a CR LF may be cut
        // between two pieces).
        qsizetype from = 0;
        if (cutAfterCr_ && decoded.startsWith(QLatin1Char('\n'))) from = 1;
        cutAfterCr_ = false;
        for (;;) {
            const qsizetype cr = decoded.indexOf(QLatin1Char('\r'), from);
            const qsizetype to = cr < 0 ? decoded.size() : cr;
            append(QStringView(decoded).sliced(from, to - from));
            if (cr < 0) break;
            append(u"\n");
            from = cr + 1;
            if (from == decoded.size()) cutAfterCr_ = true;
            else if (decoded.at(from) == QLatin1Char('\n')) ++from;
        }
    }
    // The last line gets its "\n"; an empty text is one empty line.
    void finish()
    {
        if (text_->isEmpty() || !text_->endsWith(QLatin1Char('\n'))) append(u"\n");
    }
    qsizetype lines() const { return lines_; }

private:
    void append(QStringView part)
    {
        text_->append(part);
        for (qsizetype at = part.indexOf(QLatin1Char('\n')); at >= 0; at = part.indexOf(QLatin1Char('\n'), at + 1))
            ++lines_;
    }

    TextEncoding encoding_;
    QString* text_;
    qsizetype lines_ = 0;
    bool cutAfterCr_ = false;
};

// The pieces in which a text file is read.
constexpr qsizetype kPiece = 1024 * 1024;

// Reads fd into buffer (from its start) as far as it goes up to buffer's size: the bytes read, or
// -1 with errno set.
qsizetype readUpTo(int fd, char* buffer, qsizetype size)
{
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, buffer + got, size_t(size - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

}  // namespace

TextEncoding textEncodingOf(QByteArrayView bytes)
{
    if (bytes.startsWith(kUtf8Mark)) return TextEncoding::Utf8;
    Utf8Check check;
    check.feed(bytes);
    return check.valid() && check.beyondAscii() ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

QString textFileText(QByteArrayView bytes, qsizetype* lines)
{
    QString text;
    const TextEncoding encoding = textEncodingOf(bytes);
    TextDecoder decoder(encoding, &text);
    decoder.feed(encoding == TextEncoding::Utf8 && bytes.startsWith(kUtf8Mark) ? bytes.sliced(kUtf8Mark.size()) : bytes);
    decoder.finish();
    if (lines) *lines = decoder.lines();
    return text;
}

QStringList textFileLines(const QByteArray& bytes)
{
    QStringList lines = textFileText(bytes).split(QLatin1Char('\n'));
    lines.removeLast();  // after the last line's end
    return lines;
}

QByteArray textFileBytes(const QStringList& lines, QString* unencodable)
{
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    cp932::EncodeResult r = cp932::encodeChecked(text);
    if (unencodable) *unencodable = r.unencodable;
    return r.bytes;
}

TextFileRead readTextFile(const QString& path)
{
    // Twice through the file, a piece at a time, never whole in memory: first to see whether it
    // is text and in which encoding, then to decode it. A file that changes between the two is
    // not taken.
    TextFileRead read;
    if (path.isEmpty()) return read;  // NotFound
    // O_NONBLOCK: a pipe opens at once instead of waiting for a writer, and is refused below.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return read;  // NotFound
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return read;  // NotFound: a folder, a device
    // A page holds at most kMaxPageChars characters; a character takes at least one byte in code
    // page 932 and at most three in UTF-8 (four for two UTF-16 units), so a larger file cannot fit.
    constexpr qint64 kMaxBytes = kMaxPageChars * 3;
    const auto outcome = [&read](TextReadOutcome o, const QString& error = QString()) {
        read.outcome = o;
        read.error = error;
        read.text = QString();
        read.lines = 0;
        return read;
    };
    if (qint64(st.st_size) > kMaxBytes) return outcome(TextReadOutcome::TooLarge);

    QByteArray buffer(kPiece, Qt::Uninitialized);
    Utf8Check utf8;
    bool mark = false;
    qint64 total = 0;
    for (;;) {
        const qsizetype n = readUpTo(fd, buffer.data(), buffer.size());
        if (n < 0) return outcome(TextReadOutcome::Failed, fileErrorText(errno));
        const QByteArrayView piece(buffer.constData(), n);
        if (total == 0) mark = piece.startsWith(kUtf8Mark);
        if (piece.contains('\0')) return outcome(TextReadOutcome::NotText);
        utf8.feed(piece);
        total += n;
        if (total > kMaxBytes) return outcome(TextReadOutcome::TooLarge);
        if (n < buffer.size()) break;
    }
    read.encoding = mark || (utf8.valid() && utf8.beyondAscii()) ? TextEncoding::Utf8 : TextEncoding::Cp932;

    // The text, decoded piece by piece: each piece ends after its last line end, and what follows
    // goes with the next (a line longer than a piece makes the piece longer).
    if (::lseek(fd, 0, SEEK_SET) != 0) return outcome(TextReadOutcome::Failed, fileErrorText(errno));
    QString text;
    text.reserve(qsizetype(total) + 1);
    TextDecoder decoder(read.encoding, &text);
    qsizetype kept = 0;  // bytes of the piece before, after its last line end
    qint64 again = 0;
    bool changed = false;
    for (bool first = true;; first = false) {
        if (buffer.size() - kept < kPiece) buffer.resize(kept + kPiece);
        const qsizetype n = readUpTo(fd, buffer.data() + kept, buffer.size() - kept);
        if (n < 0) return outcome(TextReadOutcome::Failed, fileErrorText(errno));
        again += n;
        changed = again > total || QByteArrayView(buffer.constData() + kept, n).contains('\0');
        if (changed) break;
        const bool atEnd = kept + n < buffer.size();
        const qsizetype start = first && mark ? qMin(kUtf8Mark.size(), kept + n) : 0;  // the mark is no text
        const QByteArrayView piece(buffer.constData() + start, kept + n - start);
        qsizetype cut = piece.size();
        if (!atEnd) {
            while (cut > 0 && piece[cut - 1] != '\n' && piece[cut - 1] != '\r') --cut;
        }
        decoder.feed(piece.first(cut));
        if (text.size() > kMaxPageChars || decoder.lines() > kMaxPageLines) return outcome(TextReadOutcome::TooLarge);
        kept = piece.size() - cut;
        std::memmove(buffer.data(), piece.data() + cut, size_t(kept));
        if (atEnd) break;
    }
    if (changed || again != total)
        return outcome(TextReadOutcome::Failed, QStringLiteral("ファイルが読み込みの途中で変わりました。"));
    decoder.finish();
    if (text.size() > kMaxPageChars || decoder.lines() > kMaxPageLines) return outcome(TextReadOutcome::TooLarge);
    read.outcome = TextReadOutcome::Read;
    read.lines = decoder.lines();
    read.text = std::move(text);
    return read;
}

TextFileWrite writeTextFile(const QString& path, const QStringList& lines)
{
    TextFileWrite result;
    const QByteArray bytes = textFileBytes(lines, &result.unencodable);
    // The user's own document: made with the usual access of new files, as other programs do.
    QString error;
    if (!writeFileAtomically(path, bytes, FileAccess::Shared, &error)) {
        result.error = QStringLiteral("ファイル %1 に書き込めません。\n%2")
                           .arg(QDir::toNativeSeparators(path), error);
        return result;
    }
    result.ok = true;
    return result;
}

SourceSplit splitSourcePath(const QString& fileName)
{
    const qsizetype slash = qMax(fileName.lastIndexOf(QLatin1Char('\\')),
                                 fileName.lastIndexOf(QLatin1Char('/')));
    if (slash < 0) return {QString(), fileName};
    return {fileName.left(slash), fileName.mid(slash + 1)};
}

bool hasPictureExtension(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    const QString ext = path.mid(dot + 1).toLower();
    for (const char* picture : {"bmp", "jpeg", "jpg", "ico", "emf", "wmf"})
        if (ext == QLatin1String(picture)) return true;
    return false;
}

}  // namespace kd::diary
