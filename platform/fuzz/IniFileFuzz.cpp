// The INI reader on any bytes: it never fails, a file it reads and saves unchanged stays byte for
// byte as it was, and what it writes reads back to the same sections, keys and values, and is
// written again byte for byte. When the program changes one value, that one line changes and every
// other line keeps its bytes; a new section is added after them. Names are found in any letter
// case, and reading, looking up every key and writing take time linear in the file's size.

#include "FuzzCheck.h"
#include "IniFile.h"

#include <QFile>
#include <QList>
#include <QSet>

#include <cstdint>

namespace {

// A name that held bytes which were no characters reads with U+FFFD there, and is written as "?"
// when its line is written anew; such a line is not looked up again under its old name.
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
    if (a.readSections() != b.readSections()) return false;
    QSet<QString> compared;
    for (const QString& section : a.readSections()) {
        if (compared.contains(section.toCaseFolded())) continue;
        compared.insert(section.toCaseFolded());
        if (a.readSection(section) != b.readSection(section)) return false;
        for (const QString& key : a.readSection(section))
            if (a.readString(section, key) != b.readString(section, key)) return false;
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

// The lines of a file as the reader writes it: each ends with CR LF, and none holds another CR or LF.
QList<QByteArray> linesOf(const QByteArray& written) { return written.split('\n'); }

// Changes the first entry of the file: only its line may change, and it reads back changed.
void checkOneValueChanged(kd::IniFile& ini)
{
    for (const QString& section : ini.readSections()) {
        const QStringList keys = ini.readSection(section);
        if (keys.isEmpty()) continue;
        const QList<QByteArray> before = linesOf(ini.toBytes());
        const QString value = QStringLiteral("変更");
        ini.writeString(section, keys.first(), value);
        const QByteArray written = ini.toBytes();
        const QList<QByteArray> after = linesOf(written);
        KD_FUZZ_CHECK(before.size() == after.size());
        int changed = 0;
        for (qsizetype i = 0; i < before.size() && i < after.size(); ++i)
            changed += before[i] != after[i];
        KD_FUZZ_CHECK(changed <= 1);
        if (namesAreCharacters(ini)) {
            kd::IniFile back{QString()};
            back.setBytes(written);
            KD_FUZZ_CHECK(back.readString(section, keys.first()) == value);
            KD_FUZZ_CHECK(sameValues(ini, back));
        }
        return;
    }
}

// Adds a section: the file's bytes stay as they were, followed by the new section.
void checkSectionAdded(kd::IniFile& ini)
{
    const QString section = QStringLiteral("追加");
    if (ini.sectionExists(section)) return;
    const QByteArray before = ini.toBytes();
    ini.writeString(section, QStringLiteral("k"), QStringLiteral("v"));
    const QByteArray written = ini.toBytes();
    KD_FUZZ_CHECK(written.startsWith(before));
    kd::IniFile back{QString()};
    back.setBytes(written);
    KD_FUZZ_CHECK(back.readString(section, QStringLiteral("k")) == QStringLiteral("v"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    const QString path = kd::fuzz::inputFile(QStringLiteral("fuzz.ini"), bytes);
    kd::fuzz::TimeBudget budget;
    kd::IniFile first(path);
    KD_FUZZ_CHECK(!first.readFailed());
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

    // Every line is written back with its own bytes: nothing is lost, not even what is no
    // character, and nothing was encoded.
    KD_FUZZ_CHECK(first.unencodable().isEmpty());
    kd::IniFile second{QString()};
    second.setBytes(written);
    KD_FUZZ_CHECK(sameValues(first, second));
    KD_FUZZ_CHECK(second.toBytes() == written);
    checkLookups(first);

    checkOneValueChanged(second);
    checkSectionAdded(second);
    return 0;
}
