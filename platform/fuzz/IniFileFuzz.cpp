// The INI reader on any bytes: it never fails, a file it reads and saves unchanged stays byte for
// byte as it was, and what it writes reads back to the same sections, keys and values, and is
// written again byte for byte.

#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

// Bytes that are no CP932 character read as U+FFFD and are written as "?" (the writer names
// them in unencodable()); everything else must come back as it was.
QString asWritten(QString text) { return text.replace(QChar(0xFFFD), QLatin1Char('?')); }

bool sameValues(const kd::IniFile& a, const kd::IniFile& b)
{
    QStringList sections;
    for (const QString& section : a.readSections()) sections << asWritten(section);
    if (sections != b.readSections()) return false;
    for (const QString& section : a.readSections()) {
        QStringList keys;
        for (const QString& key : a.readSection(section)) keys << asWritten(key);
        if (keys != b.readSection(asWritten(section))) return false;
        for (const QString& key : a.readSection(section))
            if (asWritten(a.readString(section, key))
                != b.readString(asWritten(section), asWritten(key)))
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    kd::IniFile first(path);
    check(!first.isModified());
    check(first.updateFile());
    {
        QFile f(path);
        check(f.open(QIODevice::ReadOnly) && f.readAll() == bytes);
    }

    const QByteArray written = first.toBytes();
    kd::IniFile second{QString()};
    second.setBytes(written);
    check(sameValues(first, second));
    check(second.toBytes() == written);
    return 0;
}
