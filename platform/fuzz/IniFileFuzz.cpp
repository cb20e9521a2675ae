// The INI reader on any bytes: it never fails, a file it reads and saves unchanged stays byte for
// byte as it was, and what it writes reads back to the same sections, keys and values, and is
// written again byte for byte. Names are found in any letter case, and reading, looking up every
// key and writing take time linear in the file's size.

#include "FuzzCheck.h"
#include "IniFile.h"

#include <QFile>
#include <QSet>

#include <cstdint>

namespace {

// Bytes that are no CP932 character read as U+FFFD and are written as "?" (the writer names
// them in unencodable()); everything else must come back as it was.
QString asWritten(QString text) { return text.replace(QChar(0xFFFD), QLatin1Char('?')); }

// A name with bytes that were no characters is written with "?" for them, and may then be taken
// for a name that had "?" there already; the first of two such names counts. So sections and keys
// are compared by name only where no name had such bytes.
bool namesAreCharacters(const kd::IniFile& ini)
{
    for (const QString& section : ini.readSections()) {
        if (section.contains(QChar(0xFFFD))) return false;
        for (const QString& key : ini.readSection(section))
            if (key.contains(QChar(0xFFFD))) return false;
    }
    return true;
}

bool sameValues(const kd::IniFile& a, const kd::IniFile& b)
{
    QStringList sections;
    for (const QString& section : a.readSections()) sections << asWritten(section);
    if (sections != b.readSections()) return false;
    if (!namesAreCharacters(a)) return true;
    QSet<QString> compared;
    for (const QString& section : a.readSections()) {
        if (compared.contains(section.toCaseFolded())) continue;
        compared.insert(section.toCaseFolded());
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

// Every section and key answers under any spelling that compares equal without letter case.
void checkLookups(const kd::IniFile& ini)
{
    QSet<QString> seen;
    for (const QString& section : ini.readSections()) {
        KD_FUZZ_CHECK(ini.sectionExists(section.toCaseFolded()));
        if (seen.contains(section.toCaseFolded())) continue;
        seen.insert(section.toCaseFolded());
        for (const QString& key : ini.readSection(section)) {
            for (const QString& spelling : {key, key.toLower(), key.toUpper()}) {
                if (spelling.compare(key, Qt::CaseInsensitive) != 0) continue;
                KD_FUZZ_CHECK(ini.valueExists(section.toCaseFolded(), spelling));
                KD_FUZZ_CHECK(ini.readString(section, spelling) == ini.readString(section, key));
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    const QString path = kd::fuzz::inputFile(QStringLiteral("fuzz.ini"), bytes);
    kd::fuzz::TimeBudget budget;
    kd::IniFile first(path);
    KD_FUZZ_CHECK(!first.isModified());
    KD_FUZZ_CHECK(first.updateFile());
    {
        QFile f(path);
        KD_FUZZ_CHECK(f.open(QIODevice::ReadOnly) && f.readAll() == bytes);
    }
    // A reader may ask for every key it knows: all of them together cost no more than the file.
    QSet<QString> asked;
    for (const QString& section : first.readSections()) {
        if (asked.contains(section.toCaseFolded())) continue;
        asked.insert(section.toCaseFolded());
        for (const QString& key : first.readSection(section)) first.readString(section, key);
    }
    const QByteArray written = first.toBytes();
    budget.check(size);

    kd::IniFile second{QString()};
    second.setBytes(written);
    KD_FUZZ_CHECK(sameValues(first, second));
    KD_FUZZ_CHECK(second.toBytes() == written);
    checkLookups(first);
    return 0;
}
