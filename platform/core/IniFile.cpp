#include "IniFile.h"

#include "Cp932.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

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
    QFile file(path_);
    if (file.exists()) {
        existed_ = true;
        errno = 0;
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (file.error() == QFileDevice::NoError) {
                setBytes(bytes);
            } else {
                readFailed_ = true;
                readError_ = file.errorString();
            }
        } else {
            readFailed_ = true;
            const int err = QFileInfo(path_).isDir() ? EISDIR : errno;
            readError_ = err != 0 ? fileErrorText(err) : file.errorString();
        }
        error_ = readError_;
    }
    modified_ = false;
}

void IniFile::setBytes(const QByteArray& bytes)
{
    sections_.clear();
    sectionIndex_.clear();
    const QString text = cp932::decode(bytes);
    const QStringView all(text);
    Section* current = nullptr;
    // Line by line through views of the text: only the names and values kept are copied. CR LF,
    // LF and a CR alone each end a line, as in the reader of the Windows programs; so a value
    // never holds a line break, and one written back reads back the same.
    for (qsizetype start = 0; start <= all.size();) {
        qsizetype end = start;
        while (end < all.size() && all[end] != QLatin1Char('\n') && all[end] != QLatin1Char('\r')) ++end;
        const QStringView line = trimControls(all.mid(start, end - start));
        start = end + 1;
        // Empty lines and comments are skipped; they are not written back.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &addSection(trimControls(line.mid(1, line.size() - 2)).toString());
            continue;
        }
        if (!current) continue;  // lines before the first section are skipped
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            addLine(*current, Line{QString(), line.toString(), false});
        else
            addLine(*current, Line{trimControls(line.left(eq)).toString(),
                                   trimControls(line.mid(eq + 1)).toString(), true});
    }
    modified_ = true;
}

IniFile::Section& IniFile::addSection(const QString& name)
{
    // A second section of the same name is kept and written back, but lookups find the first.
    const QString key = folded(name);
    if (!sectionIndex_.contains(key)) sectionIndex_.insert(key, int(sections_.size()));
    sections_.push_back(Section{name, {}, {}});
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
    if (!s) s = &addSection(section);
    const auto it = s->keys.constFind(folded(key));
    if (it != s->keys.cend()) {
        Line& l = s->lines[size_t(it.value())];
        if (l.value != clean) {
            l.value = clean;
            modified_ = true;
        }
        return;
    }
    addLine(*s, Line{key, clean, true});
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

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Section& s : sections_) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\r\n");
        for (const Line& l : s.lines)
            text += (l.isEntry ? l.key + QLatin1Char('=') + l.value : l.value) + QLatin1String("\r\n");
        text += QLatin1String("\r\n");
    }
    const cp932::EncodeResult encoded = cp932::encodeChecked(text);
    unencodable_ = encoded.unencodable;
    return encoded.bytes;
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
