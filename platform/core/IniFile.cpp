#include "IniFile.h"

#include "Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kd {
namespace {

// The form of a name that compares equal exactly when QString::compare without regard to case
// does: every code point by its simple case folding.
QString folded(const QString& name)
{
    // Most names are digits and lower-case ASCII, which fold to themselves: shared, not copied.
    const bool asIs = std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.unicode() < 0x80 && !(c.unicode() >= 'A' && c.unicode() <= 'Z');
    });
    if (asIs) return name;

    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

// Trims characters with codes up to 32 at both ends, as the INI reader does.
QStringView trimControls(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 32) ++begin;
    while (end > begin && s[end - 1].unicode() <= 32) --end;
    return s.mid(begin, end - begin);
}

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

enum class ReadOutcome { Missing, Read, Failed };

// Reads the file at path whole into *bytes. A file that is not there is Missing; anything but a
// regular file of at most maxSize bytes is Failed, with *error saying why for the user.
ReadOutcome readWhole(const QString& path, qint64 maxSize, QByteArray* bytes, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: a pipe opens at once instead of waiting for a writer, and is refused below.
    int fd;
    do fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::Missing;
        *error = fileErrorText(errno);
        return ReadOutcome::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *error = fileErrorText(errno);
        return ReadOutcome::Failed;
    }
    if (S_ISDIR(st.st_mode)) {
        *error = fileErrorText(EISDIR);
        return ReadOutcome::Failed;
    }
    if (!S_ISREG(st.st_mode)) {
        *error = QStringLiteral("普通のファイルではありません（装置やパイプなど）。");
        return ReadOutcome::Failed;
    }
    const auto tooLarge = [&](qint64 size) {
        *error = QStringLiteral("ファイルが大きすぎます（%1 バイト）。読み込めるのは %2 MB までです。")
                     .arg(size)
                     .arg(maxSize / (1024 * 1024));
        return ReadOutcome::Failed;
    };
    if (st.st_size > maxSize) return tooLarge(st.st_size);

    // The size may change while we read: read to the end, but never past the limit.
    QByteArray data;
    data.resize(qsizetype(st.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == data.size()) {
            if (got > maxSize) return tooLarge(got);
            data.resize(qMin<qint64>(qint64(data.size()) * 2, maxSize + 1));
        }
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = fileErrorText(errno);
            return ReadOutcome::Failed;
        }
        if (n == 0) break;
        got += n;
    }
    if (got > maxSize) return tooLarge(got);
    data.truncate(got);
    *bytes = std::move(data);
    return ReadOutcome::Read;
}

// The characters of text that no encoding can store (lone surrogates), each once, and text with
// "?" in their place.
QString withoutLoneSurrogates(const QString& text, QString* lone)
{
    QString out;
    QSet<QString> reported;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c.isSurrogate()) {
            out += QLatin1Char('?');
            if (!reported.contains(QString(c))) {
                reported.insert(QString(c));
                *lone += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

bool parseIniInteger(const QString& text, int* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$'))) {
        const QString digits = t.mid(1);
        if (!digits.isEmpty() && digits.size() <= 8) v = digits.toLongLong(&ok, 16);
        if (ok) v = qint32(quint32(v));  // "$FFFFFFFF" is -1, as a 32-bit value
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        if (!digits.isEmpty() && digits.size() <= 8) v = digits.toLongLong(&ok, 16);
        if (ok) v = qint32(quint32(v));
    } else {
        v = t.toLongLong(&ok, 10);
        if (ok && (v < INT_MIN || v > INT_MAX)) ok = false;
        // toLongLong accepts a leading "+"; so does the reader of the files we share.
    }
    if (ok && value) *value = int(v);
    return ok;
}

IniFile::IniFile(const QString& path, FileAccess access) : path_(path), access_(access)
{
    QByteArray bytes;
    switch (readWhole(path_, kMaxFileSize, &bytes, &readError_)) {
    case ReadOutcome::Missing:
        break;
    case ReadOutcome::Read:
        existed_ = true;
        setBytes(bytes);
        break;
    case ReadOutcome::Failed:
        existed_ = true;
        readFailed_ = true;
        error_ = readError_;
        break;
    }
    modified_ = false;
}

void IniFile::setBytes(const QByteArray& bytes)
{
    preamble_.clear();
    sections_.clear();
    sectionIndex_.clear();
    bytes_ = bytes;
    byteOrderMark_ = bytes_.startsWith(kByteOrderMark);
    const qsizetype bodyStart = byteOrderMark_ ? kByteOrderMark.size() : 0;
    const QByteArrayView body = QByteArrayView(bytes_).sliced(bodyStart);

    encoding_ = Encoding::Cp932;
    QString text;
    if (byteOrderMark_) {
        // A second mark would be a character of the text, not a mark to drop.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                        | QStringConverter::Flag::ConvertInitialBom);
        text = utf8.decode(body);
        if (!utf8.hasError()) encoding_ = Encoding::Utf8;
    }
    if (encoding_ == Encoding::Cp932) text = cp932::decode(byteOrderMark_ ? body.toByteArray() : bytes_);

    // Line by line through views of the text, and through the bytes alongside: CR and LF are the
    // same one byte in the file and one character in the text (in code page 932 and in UTF-8 no
    // other character holds their byte), so the n-th line of one is the n-th line of the other.
    // CR LF, LF and a CR alone each end a line, as in the reader of the Windows programs; so a
    // value never holds a line break, and one written back reads back the same.
    const QStringView all(text);
    const char* const data = bytes_.constData();
    const auto isBreak = [](auto c) { return c == '\n' || c == '\r'; };
    Section* current = nullptr;
    qsizetype byteStart = bodyStart;
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = start;
        while (end < all.size() && !isBreak(all[end].unicode())) ++end;
        qsizetype byteEnd = byteStart;
        while (byteEnd < bytes_.size() && !isBreak(data[byteEnd])) ++byteEnd;
        const Span raw{byteStart, byteEnd - byteStart};
        const QStringView line = trimControls(all.mid(start, end - start));
        start = end + 1;
        byteStart = byteEnd + 1;

        if (line.isEmpty()) continue;  // written back as the one empty line after each section
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &addSection(trimControls(line.mid(1, line.size() - 2)).toString(), raw);
            continue;
        }
        const qsizetype eq = line.startsWith(QLatin1Char(';')) ? -1 : line.indexOf(QLatin1Char('='));
        if (!current)
            preamble_.push_back(Line{QString(), QString(), false, raw});
        else if (eq < 0)  // a comment, or a line that names no key
            addLine(*current, Line{QString(), QString(), false, raw});
        else
            addLine(*current, Line{trimControls(line.left(eq)).toString(),
                                   trimControls(line.mid(eq + 1)).toString(), true, raw});
    }
    modified_ = true;
}

IniFile::Section& IniFile::addSection(const QString& name, Span raw)
{
    // A second section of the same name is kept and written back, but lookups find the first.
    const QString key = folded(name);
    if (!sectionIndex_.contains(key)) sectionIndex_.insert(key, int(sections_.size()));
    sections_.push_back(Section{name, raw, {}, {}});
    return sections_.back();
}

void IniFile::addLine(Section& s, Line line)
{
    // Likewise a repeated key: the first entry is the one read and written.
    if (line.isEntry) {
        const QString key = folded(line.key);
        if (!s.keys.contains(key)) s.keys.insert(key, int(s.lines.size()));
    }
    s.lines.push_back(std::move(line));
}

void IniFile::reindex()
{
    sectionIndex_.clear();
    for (int i = int(sections_.size()) - 1; i >= 0; --i) {
        Section& s = sections_[size_t(i)];
        sectionIndex_.insert(folded(s.name), i);
        s.keys.clear();
        for (int k = int(s.lines.size()) - 1; k >= 0; --k)
            if (s.lines[size_t(k)].isEntry) s.keys.insert(folded(s.lines[size_t(k)].key), k);
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    const auto it = sectionIndex_.constFind(folded(name));
    return it == sectionIndex_.cend() ? nullptr : &sections_[size_t(it.value())];
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

const IniFile::Line* IniFile::findEntry(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s) return nullptr;
    const auto it = s->keys.constFind(folded(key));
    return it == s->keys.cend() ? nullptr : &s->lines[size_t(it.value())];
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const Line* l = findEntry(section, key);
    return l ? l->value : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const Line* l = findEntry(section, key);
    int v = def;
    if (l && parseIniInteger(l->value, &v)) return v;
    return def;
}

bool IniFile::readFlag(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) == 1;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A value is one line of the file: line breaks in it would open new entries. Otherwise it is
    // written as given; the reader trims it.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    Section* s = findSection(section);
    if (!s) s = &addSection(section, Span());
    const auto it = s->keys.constFind(folded(key));
    if (it != s->keys.cend()) {
        Line& l = s->lines[size_t(it.value())];
        if (l.value != clean) {
            l.value = clean;
            l.raw = Span();  // encoded anew from now on
            modified_ = true;
        }
        return;
    }
    addLine(*s, Line{key, clean, true, Span()});
    modified_ = true;
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

bool IniFile::sectionExists(const QString& section) const { return findSection(section); }

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return findEntry(section, key);
}

QStringList IniFile::readSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = findSection(section))
        for (const Line& l : s->lines)
            if (l.isEntry) keys << l.key;
    return keys;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    for (const Section& s : sections_) names << s.name;
    return names;
}

void IniFile::eraseSection(const QString& section)
{
    const auto it = sectionIndex_.constFind(folded(section));
    if (it == sectionIndex_.cend()) return;
    sections_.erase(sections_.begin() + it.value());
    reindex();
    modified_ = true;
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s) return;
    const auto it = s->keys.constFind(folded(key));
    if (it == s->keys.cend()) return;
    s->lines.erase(s->lines.begin() + it.value());
    reindex();
    modified_ = true;
}

void IniFile::pruneSection(const QString& section, const std::function<bool(const QString& key)>& keep)
{
    const QString name = folded(section);
    bool changed = false;
    bool first = true;
    for (auto s = sections_.begin(); s != sections_.end();) {
        if (folded(s->name) != name) {
            ++s;
            continue;
        }
        if (!first) {
            s = sections_.erase(s);
            changed = true;
            continue;
        }
        first = false;
        std::vector<Line> kept;
        kept.reserve(s->lines.size());
        for (size_t i = 0; i < s->lines.size(); ++i) {
            Line& l = s->lines[i];
            const bool firstOfItsKey = l.isEntry && s->keys.value(folded(l.key), -1) == int(i);
            if (firstOfItsKey && keep(l.key))
                kept.push_back(std::move(l));
            else
                changed = true;
        }
        s->lines = std::move(kept);
        ++s;
    }
    if (!changed) return;
    reindex();
    modified_ = true;
}

namespace {

// Puts the file together from the bytes of the lines kept as they were read and the text of the
// lines the program wrote. Text is gathered and encoded a run at a time, so that a file written
// anew is encoded in one piece and a file of kept lines is copied without encoding anything.
class FileBuilder {
public:
    FileBuilder(const QByteArray& source, bool utf8) : source_(source), utf8_(utf8) {}

    void kept(qsizetype start, qsizetype size)
    {
        flush();
        out_.append(source_.constData() + start, size);
    }
    void text(const QString& t) { pending_ += t; }
    void lineEnd()
    {
        if (pending_.isEmpty()) out_ += "\r\n";
        else pending_ += QLatin1String("\r\n");
    }

    // The bytes, and in *unencodable each character written as "?", once.
    QByteArray finish(QString* unencodable)
    {
        flush();
        *unencodable = problems_.isEmpty() ? QString() : encode(problems_).unencodable;
        return out_;
    }

private:
    cp932::EncodeResult encode(const QString& text) const
    {
        if (!utf8_) return cp932::encodeChecked(text);
        cp932::EncodeResult r;
        r.bytes = withoutLoneSurrogates(text, &r.unencodable).toUtf8();
        return r;
    }

    void flush()
    {
        if (pending_.isEmpty()) return;
        const cp932::EncodeResult r = encode(pending_);
        out_ += r.bytes;
        // The runs that held such characters, apart, to name each character once in the end.
        if (!r.ok()) problems_ += pending_ + QLatin1Char('\n');
        pending_.clear();
    }

    const QByteArray& source_;
    const bool utf8_;
    QByteArray out_;
    QString pending_;
    QString problems_;
};

}  // namespace

QByteArray IniFile::toBytes() const
{
    FileBuilder file(bytes_, encoding_ == Encoding::Utf8);
    if (byteOrderMark_) file.kept(0, kByteOrderMark.size());
    const auto writeLine = [&file](const Line& l) {
        // Only entries are ever written by the program; every other line is kept as it was read.
        if (l.raw.isSet()) file.kept(l.raw.start, l.raw.size);
        else file.text(l.key + QLatin1Char('=') + l.value);
        file.lineEnd();
    };
    for (const Line& l : preamble_) writeLine(l);
    for (const Section& s : sections_) {
        if (s.raw.isSet()) file.kept(s.raw.start, s.raw.size);
        else file.text(QLatin1Char('[') + s.name + QLatin1Char(']'));
        file.lineEnd();
        for (const Line& l : s.lines) writeLine(l);
        file.lineEnd();
    }
    QByteArray out = file.finish(&unencodable_);
    // The bytes of a mark at the start of a file that has none are a line of its text, come first
    // because the empty lines before it are not written back: an empty line ahead keeps the next
    // reader from taking them for a mark.
    if (!byteOrderMark_ && out.startsWith(kByteOrderMark)) out.prepend("\r\n");
    return out;
}

bool IniFile::updateFile()
{
    if (readFailed_) {
        // What the file holds was never read: writing now would put only our changes in its place.
        error_ = QStringLiteral("読み込めなかったファイルなので上書きしません。") + readError_;
        return false;
    }
    error_.clear();
    if (!modified_ && existed_ && QFileInfo(path_).isFile()) return true;

    if (!writeFileAtomically(path_, toBytes(), access_, &error_)) return false;
    modified_ = false;
    existed_ = true;
    return true;
}

}  // namespace kd
