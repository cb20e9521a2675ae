// A day's page list on any bytes: the names it gives are as many as the list counts, at most the
// diary's limit, or the three default pages (then written at once) when the count is missing or
// below 1, and the reader that only reads gives the same names or none; every name is a missing
// caption's empty name or its caption, and a page file named after it lies in the day's folder or
// is refused; the names saved and read again come back as they were; reading and saving take
// time linear in the file's size and the names made.

#include "DayStore.h"
#include "DiaryDays.h"
#include "DiaryStore.h"
#include "FuzzCheck.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>

using namespace kd::diary;

namespace {

QString asWritten(QString text) { return text.replace(QChar(0xFFFD), QLatin1Char('?')); }

// The path of a page file lies directly in the day folder and is named after the page.
bool inDayFolder(const DiaryStore& store, const QString& name)
{
    const QString path = store.pagePath(name);
    if (path.isEmpty()) return true;
    const QFileInfo file(QDir::cleanPath(path));
    return file.absolutePath() == QDir::cleanPath(store.dayPath())
           && file.fileName() == name + QStringLiteral(".ini");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DiaryStore& store = kd::diary::fuzz::dayStore();
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    kd::fuzz::writeFile(store.pageListPath(), bytes);
    const kd::IniFile given(store.pageListPath());
    const int count = given.readInteger(QStringLiteral("Page"), QStringLiteral("1"), 0);

    // Per name listed: a list of the most pages a day may have (1,000) is written and read back in
    // some 30 ms of a sanitized build on a quiet machine, four times that on one as busy as the
    // whole fuzz run.
    const kd::fuzz::Rate rate{100, 20, 100};
    kd::fuzz::TimeBudget budget(rate);
    const QStringList listed = store.pageNamesOf(store.dayFolder());  // read only
    const QStringList names = store.readOrCreatePageList();
    budget.check(size, names.size() + listed.size());

    // The reader that only reads (month index, searches) gives the same names, or none where
    // the list has no count.
    KD_FUZZ_CHECK(listed == (count < 1 ? QStringList() : names));

    KD_FUZZ_CHECK(names.size() >= 1 && names.size() <= kMaxPages);
    if (count < 1) {
        KD_FUZZ_CHECK(names == QStringList({"Diary1", "Diary2", "Diary3"}));
        KD_FUZZ_CHECK(kd::IniFile(store.pageListPath()).readInteger(QStringLiteral("Page"),
                                                                    QStringLiteral("1"), 0) == 3);
    } else {
        KD_FUZZ_CHECK(names.size() == qMin(count, kMaxPages));
        for (int k = 0; k < names.size(); ++k)
            KD_FUZZ_CHECK(names[k] == given.readString(QStringLiteral("Caption"), QString::number(k + 1)));
    }
    for (const QString& name : names) {
        KD_FUZZ_CHECK(inDayFolder(store, name));
        const QString other = dayPageFile(store.dayPath(), name);  // the searches' way to the file
        KD_FUZZ_CHECK(other.isEmpty()
                      || QFileInfo(QDir::cleanPath(other)).absolutePath() == QDir::cleanPath(store.dayPath()));
    }

    QStringList written;
    for (const QString& name : names) written << asWritten(name);
    budget.restart();
    store.savePageList(names);
    const QStringList again = store.readOrCreatePageList();
    budget.check(size, names.size());
    KD_FUZZ_CHECK(again == written || again == names);  // "?" for bytes that were no characters
    return 0;
}
