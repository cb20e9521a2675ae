#include "IniFile.h"

#include "Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace kd {
namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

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

void IniFile::setBytes(const QByteArray& bytes)
{
    sections_.clear();
    const QString text = cp932::decode(bytes);
    Section* current = nullptr;
    // CR LF, LF and a CR alone each end a line, as in the reader of the Windows programs; so a
    // value never holds a line break, and one written back reads back the same.
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const QString line = trimControls(raw);
        // Empty lines and comments are skipped; they are not written back.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections_.push_back(Section{trimControls(line.mid(1, line.size() - 2)), {}});
            current = &sections_.back();
            continue;
        }
        if (!current) continue;  // lines before the first section are skipped
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->lines.push_back(Line{QString(), line, false});
        else
            current->lines.push_back(
                Line{trimControls(line.left(eq)), trimControls(line.mid(eq + 1)), true});
    }
    modified_ = true;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    for (const Section& s : sections_)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    return const_cast<Section*>(static_cast<const IniFile*>(this)->findSection(name));
}

const IniFile::Line* IniFile::findEntry(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s) return nullptr;
    for (const Line& l : s->lines)
        if (l.isEntry && sameName(l.key, key)) return &l;
    return nullptr;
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
    if (!s) {
        sections_.push_back(Section{section, {}});
        s = &sections_.back();
    }
    for (Line& l : s->lines) {
        if (l.isEntry && sameName(l.key, key)) {
            if (l.value != clean) {
                l.value = clean;
                modified_ = true;
            }
            return;
        }
    }
    s->lines.push_back(Line{key, clean, true});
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
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (sameName(it->name, section)) {
            sections_.erase(it);
            modified_ = true;
            return;
        }
    }
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s) return;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
        if (it->isEntry && sameName(it->key, key)) {
            s->lines.erase(it);
            modified_ = true;
            return;
        }
    }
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
