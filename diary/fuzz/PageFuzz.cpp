// A page file on any bytes: the page shows as many lines as its row count says, each its stored
// line, within the editor's limits (a page beyond them shows empty and says so); saving the page
// and loading it again gives the same lines, picture link and source file; loading and saving
// take time linear in the file's size and the lines shown.

#include "DayStore.h"
#include "DiaryStore.h"
#include "FuzzCheck.h"
#include "IniFile.h"


#include <cstdint>

using namespace kd::diary;

namespace {

// The round trip is checked on pages of up to this many lines, which keeps the fuzzer quick; the
// limits are checked on every page.
constexpr int kRoundTripLines = 10000;

QString asWritten(QString text) { return text.replace(QChar(0xFFFD), QLatin1Char('?')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DiaryStore& store = kd::diary::fuzz::dayStore();
    const QString name = QStringLiteral("Diary1");
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    kd::fuzz::writeFile(store.pagePath(name), bytes);
    const kd::fuzz::Rate rate{100, 20, 50};  // per line shown
    kd::fuzz::TimeBudget budget(rate);
    const PageContent page = store.loadPage(name);
    budget.check(size, page.lines.size());

    qint64 chars = 0;
    for (const QString& line : page.lines) chars += line.size() + 1;
    KD_FUZZ_CHECK(page.lines.size() <= kMaxPageLines && chars <= kMaxPageChars);
    const kd::IniFile ini(store.pagePath(name));
    const int row = ini.readInteger(QStringLiteral("Row"), QStringLiteral("1"), 0);
    if (page.tooLarge) {
        KD_FUZZ_CHECK(page.lines.isEmpty());
        KD_FUZZ_CHECK(row >= kMaxPageLines || size > size_t(kMaxPageChars));
        return 0;
    }
    KD_FUZZ_CHECK(page.lines.size() == qMax(row + 1, 0));
    if (page.lines.size() > kRoundTripLines) return 0;
    for (int i = 0; i < page.lines.size(); ++i)
        KD_FUZZ_CHECK(page.lines[i] == ini.readString(QStringLiteral("Memo"), QString::number(i)));
    KD_FUZZ_CHECK(page.picture == ini.readString(QStringLiteral("Picture"), QStringLiteral("1")));
    KD_FUZZ_CHECK(page.fileName == ini.readString(QStringLiteral("FileName"), QStringLiteral("1")));

    budget.restart();
    store.savePage(name, page.lines, page.picture);
    const PageContent again = store.loadPage(name);
    budget.check(size, page.lines.size());
    // A page saved unchanged keeps its file as it was; otherwise the file is written again, and
    // bytes that were no characters come back as "?".
    QStringList lines;
    for (const QString& line : page.lines) lines << asWritten(line);
    const bool kept = again.lines == page.lines && again.picture == page.picture
                      && again.fileName == page.fileName;
    const bool written = again.lines == lines && again.picture == asWritten(page.picture)
                         && again.fileName == asWritten(page.fileName);
    KD_FUZZ_CHECK(kept || written);
    KD_FUZZ_CHECK(!again.tooLarge);
    return 0;
}
