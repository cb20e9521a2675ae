#include "IniFile.h"

#include "Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <utility>

namespace kd {
namespace {

// The form in which names are compared without regard to letter case: two names compare equal
// under QString::compare(Qt::CaseInsensitive) exactly when their folded forms are equal.
QString folded(const QString& name) { return name.toCaseFolded(); }

// Trims characters with codes up to 32 at both ends, as the INI reader does.
QString trimControls(const QString& s)
{
    int begin = 0;
    int end = s.size();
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

IniFile::IniFile(const QString& path) : path_(path)
{
    QFile file(path_);
    if (file.exists()) {
        existed_ = true;
        if (file.open(QIODevice::ReadOnly))
            setBytes(file.readAll());
        else
            error_ = file.errorString();
    }
    modified_ = false;
}

void IniFile::Section::addLine(Line line)
{
    if (line.isEntry) {
        const QString key = folded(line.key);
        if (!entries.contains(key)) entries.insert(key, qsizetype(lines.size()));  // the first counts
    }
    lines.push_back(std::move(line));
}

void IniFile::Section::reindex()
{
    entries.clear();
    for (qsizetype i = qsizetype(lines.size()) - 1; i >= 0; --i)
        if (lines[size_t(i)].isEntry) entries.insert(folded(lines[size_t(i)].key), i);
}

IniFile::Section* IniFile::addSection(const QString& name)
{
    const QString key = folded(name);
    if (!sectionIndex_.contains(key)) sectionIndex_.insert(key, qsizetype(sections_.size()));
    sections_.push_back(Section{name, {}, {}});
    return &sections_.back();
}

void IniFile::reindex()
{
    sectionIndex_.clear();
    for (qsizetype i = qsizetype(sections_.size()) - 1; i >= 0; --i)
        sectionIndex_.insert(folded(sections_[size_t(i)].name), i);
}

void IniFile::setBytes(const QByteArray& bytes)
{
    sections_.clear();
    sectionIndex_.clear();
    const QString text = cp932::decode(bytes);
    Section* current = nullptr;
    // CR LF, LF and a CR alone each end a line, as in the reader of the Windows programs; so a
    // value never holds a line break, and one written back reads back the same.
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const QString line = trimControls(raw);
        // Empty lines and comments are skipped; they are not written back.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = addSection(trimControls(line.mid(1, line.size() - 2)));
            continue;
        }
        if (!current) continue;  // lines before the first section are skipped
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->addLine(Line{QString(), line, false});
        else
            current->addLine(Line{trimControls(line.left(eq)), trimControls(line.mid(eq + 1)), true});
    }
    modified_ = true;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    const auto it = sectionIndex_.constFind(folded(name));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[size_t(*it)];
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

const IniFile::Line* IniFile::findEntry(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s) return nullptr;
    const auto it = s->entries.constFind(folded(key));
    return it == s->entries.constEnd() ? nullptr : &s->lines[size_t(*it)];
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
    if (!s) s = addSection(section);
    const auto it = s->entries.constFind(folded(key));
    if (it != s->entries.constEnd()) {
        Line& l = s->lines[size_t(*it)];
        if (l.value != clean) {
            l.value = clean;
            modified_ = true;
        }
        return;
    }
    s->addLine(Line{key, clean, true});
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
    if (it == sectionIndex_.constEnd()) return;
    sections_.erase(sections_.begin() + *it);
    reindex();
    modified_ = true;
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s) return;
    const auto it = s->entries.constFind(folded(key));
    if (it == s->entries.constEnd()) return;
    s->lines.erase(s->lines.begin() + *it);
    s->reindex();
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
    error_.clear();
    if (!modified_ && existed_ && QFileInfo(path_).isFile()) return true;

    QSaveFile file(path_);
    const QByteArray bytes = toBytes();
    // Unbuffered, so that a short write (full disk, size limit) shows in write()'s count: a
    // buffered write would only fail later, in a flush whose error the commit may not see.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        error_ = file.errorString().isEmpty() ? QStringLiteral("書き込みに失敗しました") : file.errorString();
        return false;
    }
    modified_ = false;
    existed_ = true;
    return true;
}

}  // namespace kd
