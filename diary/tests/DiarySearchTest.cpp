// The searches: which occurrences are hits, how the walk goes over the folder names and when it
// ends, and what a search over a small tree lists.
#include "DiaryDays.h"
#include "DiarySearch.h"
#include "DiaryTree.h"

#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace kd::diary;
using namespace kd::diary::testing;

namespace {

// Decodes the stored bytes before searching, so a hit is a character index and not a byte offset,
// and a byte of the word cannot match the trail byte of a two-byte character. The word goes
// through searchableForm first, and both wave dashes in the cases below then find the one stored
// pair 81 60.
std::vector<int> hitsIn(const QByteArray& storedLine, const QString& word)
{
    return occurrences(kd::cp932::decode(storedLine), searchableForm(word));
}

// The folder names a walk searches, in order, until it ends (at most limit steps).
QStringList walk(const QString& from, const QString& to, int* steps = nullptr, int limit = 1000)
{
    // The folder stays empty: a walk makes its names from the dates and counts a day as searched
    // even where nothing is stored for it.
    QTemporaryDir dir;
    DiarySearch search(dir.path(), SearchKind::Body);
    const QStringList f = from.split('/'), t = to.split('/');
    search.start(f[0], f[1], f[2], t[0], t[1], t[2], QStringLiteral("x"));
    QStringList names;
    // The step that ends the walk does not return Searched, so its name is left out, yet StepCount
    // includes it: a range of one day gives one name and a count of 2. The limit makes a walk that
    // would not end fail the comparison instead of hanging the test.
    for (int i = 0; i < limit && search.step(nullptr) == DiarySearch::Step::Searched; ++i)
        names << search.WalkFolderName;
    if (steps) *steps = search.StepCount;
    return names;
}

QStringList rows(const std::vector<SearchHit>& hits)
{
    QStringList out;
    // Page name and text go in with one two-argument call, because a separate call for the text
    // would also replace a "%4" that occurs in the page name.
    for (const SearchHit& h : hits) out << QStringLiteral("%1|%2|%3|%4").arg(h.date).arg(h.page).arg(h.pageName, h.text);
    return out;
}

}  // namespace

TEST(SearchRules, HitsStartOnlyAtCharactersOfTheStoredText)
{
    // The lines are CP932 bytes and the hits are indexes into the decoded text. In the line with
    // the real backslashes the characters are C at 0, the colon at 1, a backslash at 2, ソ at 3 and
    // a backslash at 4, which gives 2 and 4.
    struct Case { QByteArray line; const char* word; std::vector<int> hits; } cases[] = {
        {"\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea", "晴れ", {3}},  // 今日は晴れ
        {"\x90\xb0\x82\xea\x90\xb0\x82\xea", "晴れ", {0, 2}},        // twice: two hits
        {"aaa", "aa", {0, 1}},                                        // overlapping
        {"Abc", "abc", {}},                                           // case counts
        {"ab", "abc", {}},                                            // word longer than the line
        {"\x83\x5c", "\\", {}},                                       // ソ: 5C is its trail byte
        {"\x95\x5c\x8e\xa6", "\\", {}},                               // 表示
        {"\x83\x41\x83\x43", "Aイ", {}},                              // アイ: 41 83 43 lie inside it
        {"\x83\x40", "@", {}},                                        // ァ
        {"C:\\\x83\x5c\\", "\\", {2, 4}},                             // real backslashes count (C : \ ソ \)
        {"\x81\x60", "〜", {0}},                                      // 81 60 as typed by an input method
        {"\x81\x60", "～", {0}},
        {"a?b", "?", {1}},
        {"a?b", "😀", {}},                                            // what no page can hold
        {"\xff\x41", "A", {1}},                                       // a damaged byte before it
        {"", "a", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitsIn(c.line, QString::fromUtf8(c.word)), c.hits) << c.line.toHex().constData() << " / " << c.word;
    EXPECT_TRUE(searchableForm(QString()).isEmpty());
    // A word that no page can store gives a null form and not a replacement character; a "?" in
    // its place would make the emoji find the question mark in "a?b" above.
    EXPECT_TRUE(searchableForm(QStringLiteral("😀")).isNull());
}

TEST(SearchRules, TitlesMatchWholeOrInPart)
{
    struct Case { const char* name; const char* title; bool exact, partial; } cases[] = {
        {"旅行", "旅行", true, true},
        {"Travel", "travel", false, false},   // case counts
        {"旅行旅行", "旅行", false, true},     // once a page, however often
        {"家族旅行記", "旅行", false, true},
        {"旅", "旅行", false, false},
        {"Diary1", "Diary1", true, true},
        {"Diary1", "", false, false},
    };
    for (const Case& c : cases) {
        // Only the title is converted to its searchable form; the page name is compared as it
        // stands.
        const QString name = QString::fromUtf8(c.name), title = searchableForm(QString::fromUtf8(c.title));
        // The last argument switches partial matching on. An empty title matches nothing in either
        // mode, although every text contains the empty string.
        EXPECT_EQ(titleMatches(name, title, false), c.exact) << c.name << " / " << c.title;
        EXPECT_EQ(titleMatches(name, title, true), c.partial) << c.name << " / " << c.title;
    }
}

TEST(SearchWalk, FolderNamesInOrderAndTheStepThatEnds)
{
    // The walk counts every month through day 31, whatever the calendar says. From 02/27 to 03/02
    // that is five names in February and two in March, and the ending step makes 8. A bound such
    // as 02/30 is therefore a usable end, and a range whose end comes before its start takes the
    // ending step alone.
    struct Case { const char* from; const char* to; QStringList searched; int steps; } cases[] = {
        {"2006/03/15", "2006/03/15", {"20060315"}, 2},  // the second step ends the walk
        {"2023/02/27", "2023/03/02", {"20230227", "20230228", "20230229", "20230230", "20230231", "20230301", "20230302"}, 8},
        {"2005/12/30", "2006/01/01", {"20051230", "20051231", "20060101"}, 4},
        {"2023/02/25", "2023/02/30", {"20230225", "20230226", "20230227", "20230228", "20230229", "20230230"}, 7},
        {"2023/02/31", "2023/03/01", {"20230231", "20230301"}, 3},
        {"2006/03/15", "2006/03/14", {}, 1},             // to before from: over at once
        {"2007/01/01", "2006/12/31", {}, 1},
    };
    for (const Case& c : cases) {
        int steps = 0;
        EXPECT_EQ(walk(c.from, c.to, &steps), c.searched) << c.from << " - " << c.to;
        EXPECT_EQ(steps, c.steps) << c.from << " - " << c.to;
    }
    // Ten years: every month through day 31.
    int steps = 0;
    // The 3720 names need more steps than the default limit of walk(), so a higher one is passed.
    const QStringList tenYears = walk("1996/01/01", "2005/12/31", &steps, 100000);
    EXPECT_EQ(tenYears.size(), 10 * 12 * 31);
    EXPECT_EQ(tenYears.last(), "20051231");
}

TEST(SearchWalk, DaysOfTheRangeForTheProgressBar)
{
    QTemporaryDir dir;
    DiarySearch search(dir.path(), SearchKind::Body);
    // rangeDays needs only the bounds given to start; no step has to run before it. It is the
    // distance between the two dates, so a range of a single day gives 0.
    search.start("2005", "03", "15", "2006", "03", "15", "x");
    EXPECT_EQ(search.rangeDays(), 365);
    search.start("2006", "03", "15", "2006", "03", "15", "x");
    EXPECT_EQ(search.rangeDays(), 0);
    search.start("2023", "02", "01", "2023", "02", "30", "x");
    // Unlike the walk, rangeDays works with real calendar dates and throws for 02/30. The
    // exception is caught by hand because its message, which names the faulty date, is checked
    // too.
    try {
        search.rangeDays();
        FAIL() << "no error";
    } catch (const DateTextError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'2023/02/30' は正しい日付ではありません"));
    }
    search.start("2023", "02", "29", "2024", "02", "29", "x");
    // Here the first bound is the bad one: 2023 has no February 29, while 2024 has.
    EXPECT_THROW(search.rangeDays(), DateTextError);
}

// A small data folder for whole searches, in which most pages stand for one rule of what counts as
// a page or a hit. The tests run a search through run() and compare the tree with the listing
// taken at the end of SetUp.
class SearchTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath("Diary");
        // The position in the list, counted from 1, is the page number that a hit reports.
        writePageList(data, "20060314", {"Diary1", "旅行", "晴れの日"});
        writePage(data, "20060314", "Diary1", {"朝から晴れ", "晴れ晴れ"});
        writePage(data, "20060314", "旅行", {"京都へ", "", "晴れ"});
        // 晴れの日 has no file.
        writePageList(data, "20060315", {"晴れ", "Diary2", "空", "..\\外", "", "多い"}, 5);
        // The word stands in the name and not in the text, so only a title search finds this page.
        writePage(data, "20060315", "晴れ", {"雨"});
        // Row is -1, so the page has no lines although [Memo] holds the word: the body search
        // passes over it, and the title search lists it with an empty text.
        writeFile(data + "/20060315/Diary2.ini", kd::cp932::encode("[Row]\r\n1=-1\r\n[Memo]\r\n0=晴れ\r\n"));
        writePage(data, "20060315", "空", {"晴", "れ"});              // split across lines: no hit
        writePage(data, "20060315", "", {"名前のない晴れ"});          // the file ".ini"
        writePage(data, "20060315", "多い", {"晴れ"});                // beyond [Page] 1
        writeFile(dir.filePath("外.ini"), kd::cp932::encode("[Row]\r\n1=0\r\n[Memo]\r\n0=晴れ\r\n"));
        writePage(data, "20060317", "Diary1", {"晴れ"});              // no page list: no pages
        // The first page is a FIFO. Opening one for reading blocks until a writer comes, so a
        // search that opened it would hang here; Diary2 behind it shows that the search goes on to
        // the next page.
        writePageList(data, "20060318", {"管", "Diary2"});
        ::mkfifo(QFile::encodeName(data + "/20060318/管.ini").constData(), 0600);  // never opened
        writePage(data, "20060318", "Diary2", {"晴れ"});
        before = treeListing(dir.path());
    }
    std::vector<SearchHit> run(SearchKind kind, const QString& word, bool partial = false,
                               const QString& from = "2006/03/01", const QString& to = "2006/03/31")
    {
        DiarySearch search(data, kind);
        const QStringList f = from.split('/'), t = to.split('/');
        search.start(f[0], f[1], f[2], t[0], t[1], t[2], word, partial);
        std::vector<SearchHit> hits;
        while (search.step(&hits) == DiarySearch::Step::Searched) {}
        // NextRow is one past the last row filled: 1 after a search without hits, 7 after six
        // hits.
        EXPECT_EQ(search.NextRow, int(hits.size()) + 1);
        // HitPage and HitPageName are compared only after a hit, as back() on an empty vector is
        // undefined.
        if (!hits.empty()) {
            EXPECT_EQ(search.HitPage, hits.back().page);
            EXPECT_EQ(search.HitPageName, hits.back().pageName);
        }
        return hits;
    }
    QTemporaryDir dir;
    QString data;
    QStringList before;
};

TEST_F(SearchTree, BodySearchListsEveryOccurrenceWithItsDayPageAndLine)
{
    // The line 晴れ晴れ appears twice, once for each occurrence. The 17th is missing because it has no
    // page list, and page 5 of the 15th has an empty name column.
    EXPECT_EQ(rows(run(SearchKind::Body, "晴れ")),
              QStringList({"2006/03/14|1|Diary1|朝から晴れ", "2006/03/14|1|Diary1|晴れ晴れ",
                           "2006/03/14|1|Diary1|晴れ晴れ", "2006/03/14|2|旅行|晴れ",
                           "2006/03/15|5||名前のない晴れ", "2006/03/18|2|Diary2|晴れ"}));
    EXPECT_EQ(rows(run(SearchKind::Body, "晴れ", false, "2006/03/15", "2006/03/14")), QStringList());
    EXPECT_EQ(rows(run(SearchKind::Body, "雪")), QStringList());
    EXPECT_EQ(treeListing(dir.path()), before);  // a search writes nothing
}

TEST_F(SearchTree, TitleSearchExactAndPartial)
{
    // A title hit is one row for the page, with the page's first line as its text: 雨 here, and
    // nothing for 晴れの日, which has no file.
    EXPECT_EQ(rows(run(SearchKind::Title, "晴れ")), QStringList({"2006/03/15|1|晴れ|雨"}));
    EXPECT_EQ(rows(run(SearchKind::Title, "晴れ", true)),
              QStringList({"2006/03/14|3|晴れの日|", "2006/03/15|1|晴れ|雨"}));
    EXPECT_EQ(rows(run(SearchKind::Title, "Diary2")),
              QStringList({"2006/03/15|2|Diary2|", "2006/03/18|2|Diary2|晴れ"}));  // Row -1 on the 15th
    EXPECT_EQ(rows(run(SearchKind::Title, "diary2")), QStringList());
    EXPECT_EQ(rows(run(SearchKind::Title, "Diary", true)),
              QStringList({"2006/03/14|1|Diary1|朝から晴れ", "2006/03/15|2|Diary2|", "2006/03/18|2|Diary2|晴れ"}));
    // The FIFO page is found by its name alone and listed with an empty text, without being
    // opened.
    EXPECT_EQ(rows(run(SearchKind::Title, "管")), QStringList({"2006/03/18|1|管|"}));
    EXPECT_EQ(rows(run(SearchKind::Title, "外", true)), QStringList({"2006/03/15|4|..\\外|"}));  // listed, never read
    EXPECT_EQ(treeListing(dir.path()), before);
}

TEST(SearchForms, AWordIsFoundInEveryFormAPageHoldsIt)
{
    // The bytes of a page are looked at before the page is read: a word must be found however its
    // characters are stored, and a page in UTF-8 is read as such.
    QTemporaryDir dir;
    const QString data = dir.filePath("Diary");
    writePageList(data, "20060315", {"NEC", "JIS", "UTF8", "none"});
    writeFile(data + "/20060315/NEC.ini", QByteArray("[Row]\r\n1=0\r\n[Memo]\r\n0=\x87\x9a\x82\xa0\r\n"));  // ∵ of the NEC row
    writeFile(data + "/20060315/JIS.ini", QByteArray("[Row]\r\n1=0\r\n[Memo]\r\n0=\x81\xe6\r\n"));          // ∵ as stored today
    writeFile(data + "/20060315/UTF8.ini", "\xEF\xBB\xBF[Row]\r\n1=0\r\n[Memo]\r\n0=" + QStringLiteral("∵と晴れ").toUtf8() + "\r\n");
    writePage(data, "20060315", "none", {"なし"});
    // Gives the page name of each hit in page order, so the expected lists show which stored form
    // was recognised.
    const auto found = [&](const QString& word) {
        DiarySearch search(data, SearchKind::Body);
        search.start("2006", "03", "15", "2006", "03", "15", word);
        std::vector<SearchHit> hits;
        while (search.step(&hits) == DiarySearch::Step::Searched) {}
        QStringList pages;
        for (const SearchHit& h : hits) pages << h.pageName;
        return pages;
    };
    // The same character is stored as 87 9A, as 81 E6 and as the three UTF-8 bytes E2 88 B5; a
    // filter on raw bytes that knew only one of them would lose the other pages.
    EXPECT_EQ(found(QStringLiteral("∵")), QStringList({"NEC", "JIS", "UTF8"}));
    EXPECT_EQ(found(QStringLiteral("晴れ")), QStringList({"UTF8"}));
    EXPECT_EQ(found(QStringLiteral("あ")), QStringList({"NEC"}));
}
