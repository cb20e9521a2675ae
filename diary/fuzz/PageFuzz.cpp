// A page file on any bytes: the page shows as many lines as its row count says (or, for a count no
// page has, the lines that are there), each its stored line (without the quotes of a quoted line),
// within the editor's limits (a page beyond them shows empty and says so); saving the page and
// loading it again gives the same lines, picture link and source file (an entry written again
// with "?" for bytes that were no characters), and leaves no other line in the file; loading and
// saving take time linear in the file's size and the lines shown.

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
    int highest = -1;
    for (const QString& key : ini.readSection(QStringLiteral("Memo")))
        if (key.size() <= 9 && key == QString::number(key.toInt())) highest = qMax(highest, key.toInt());
    int row = 0;
    const bool counted = kd::parseIniInteger(ini.readString(QStringLiteral("Row"), QStringLiteral("1")), &row)
                         && row >= -1 && row < kMaxPageLines;
    if (page.tooLarge) {
        KD_FUZZ_CHECK(page.lines.isEmpty());
        KD_FUZZ_CHECK((!counted && highest >= kMaxPageLines) || size > size_t(kMaxPageChars));
        return 0;
    }
    KD_FUZZ_CHECK(page.lines.size() == (counted ? row + 1 : qMax(highest + 1, 1)));
    if (page.lines.size() > kRoundTripLines) return 0;
    // The mark read as the diary reads it: a number that is 1 ("001" and "$1" too).
    const bool quoted = ini.readInteger(QStringLiteral("Row"), QStringLiteral("Quoted"), 0) == 1;
    for (int i = 0; i < page.lines.size(); ++i) {
        const QString stored = ini.readString(QStringLiteral("Memo"), QString::number(i));
        KD_FUZZ_CHECK(page.lines[i] == stored || (quoted && stored == '"' + page.lines[i] + '"'));
    }
    KD_FUZZ_CHECK(page.picture == ini.readString(QStringLiteral("Picture"), QStringLiteral("1")));
    KD_FUZZ_CHECK(page.fileName == ini.readString(QStringLiteral("FileName"), QStringLiteral("1")));

    budget.restart();
    store.savePage(name, page.lines, page.picture);
    const PageContent again = store.loadPage(name);
    budget.check(size, page.lines.size());
    // Each entry the save left as it stood keeps its bytes; one written again (a line whose quoting
    // changed, say) comes back with "?" for the bytes that were no characters.
    const auto keptOrWritten = [](const QString& back, const QString& loaded) {
        return back == loaded || back == asWritten(loaded);
    };
    KD_FUZZ_CHECK(again.lines.size() == page.lines.size());
    for (int i = 0; i < page.lines.size(); ++i) KD_FUZZ_CHECK(keptOrWritten(again.lines[i], page.lines[i]));
    KD_FUZZ_CHECK(keptOrWritten(again.picture, page.picture));
    KD_FUZZ_CHECK(keptOrWritten(again.fileName, page.fileName));
    KD_FUZZ_CHECK(!again.tooLarge);
    // The page's lines are all that is left of text in the file.
    KD_FUZZ_CHECK(kd::IniFile(store.pagePath(name)).readSection(QStringLiteral("Memo")).size() == page.lines.size());
    return 0;
}
