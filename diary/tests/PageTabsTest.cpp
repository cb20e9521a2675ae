// The page-tab rules: page names, deleting and moving tabs, and what renaming and deleting do to
// the files of the day.
#include "PageTabs.h"

#include "Cp932.h"
#include "DiaryStore.h"
#include "DiaryTestFiles.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kd::diary;
using namespace diarytest;

namespace {

// Gives an outcome a readable name, so that a failed comparison in the table below prints
// "Duplicate" and not a bare number.
const char* outcomeName(PageNameOutcome o)
{
    switch (o) {
    case PageNameOutcome::Accepted: return "Accepted";
    case PageNameOutcome::Empty: return "Empty";
    case PageNameOutcome::ForbiddenCharacter: return "ForbiddenCharacter";
    case PageNameOutcome::Duplicate: return "Duplicate";
    case PageNameOutcome::TooLong: return "TooLong";
    case PageNameOutcome::Unusable: return "Unusable";
    }
    // Reached just for a value that matches none of the cases. A new outcome needs its own case,
    // or two different unknown values would both read "?" and compare as equal.
    return "?";
}

}  // namespace

// Runs checkPageName over a table whose rows also fix the order of the rules. Blanks are trimmed
// before the comparison with the day's names, so " diary2" is a duplicate of "Diary2", and that
// comparison ignores letter case.
TEST(PageNames, RulesInTheirOrder)
{
    using O = PageNameOutcome;
    const QStringList day = {"Diary1", "Diary2", "Diary3", "newDiary"};
    // An 84th kanji would make 252 + 4 = 256 bytes, one more than the 255 that the longest
    // accepted ASCII name reaches, so 83 is the most that fits.
    const QString kanji83(83, QChar(0x65E5));  // 日: 3 bytes each, 249 + ".ini" = 253
    struct Case {
        QString text;
        O outcome;
        // The cleaned name to use from here on, which can differ from the typed text. It is empty
        // for each refusal.
        QString name;
    } cases[] = {
        {"", O::Empty, ""},
        {"   ", O::Empty, ""},
        {"\t \r\n", O::Empty, ""},
        {QStringLiteral("　"), O::Empty, ""},  // an ideographic space is a blank too
        {" 旅行 ", O::Accepted, QStringLiteral("旅行")},  // trimmed, as the page list reads it back
        {"a/b", O::ForbiddenCharacter, ""},
        {"a\\b", O::ForbiddenCharacter, ""},
        {"c:", O::ForbiddenCharacter, ""},
        {"*", O::ForbiddenCharacter, ""},
        {"why?", O::ForbiddenCharacter, ""},
        {"\"q\"", O::ForbiddenCharacter, ""},
        {"<>", O::ForbiddenCharacter, ""},
        {"a|b", O::ForbiddenCharacter, ""},
        {"Diary1/", O::ForbiddenCharacter, ""},  // the characters come before the duplicate
        {QStringLiteral("ソ表"), O::Accepted, QStringLiteral("ソ表")},  // second byte 5C in Shift-JIS
        {"newDiary", O::Duplicate, ""},
        {"NEWDIARY", O::Duplicate, ""},
        {" diary2", O::Duplicate, ""},
        {"newDiary2", O::Accepted, "newDiary2"},
        {QString(251, 'x'), O::Accepted, QString(251, 'x')},  // "xxx...x.ini" is 255 bytes
        {QString(252, 'x'), O::TooLong, ""},
        {kanji83, O::Accepted, kanji83},
        {kanji83 + QStringLiteral("日"), O::TooLong, ""},
        {".", O::Unusable, ""},
        {"..", O::Unusable, ""},
        {QStringLiteral("えっと..."), O::Accepted, QStringLiteral("えっと...")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), O::Unusable, ""},
        {QStringLiteral("😀"), O::Unusable, ""},
        {QStringLiteral("晴れ〜"), O::Accepted, QStringLiteral("晴れ～")},  // as the list reads it back
    };
    for (const Case& c : cases) {
        const PageNameCheck check = checkPageName(c.text, day);
        EXPECT_STREQ(outcomeName(check.outcome), outcomeName(c.outcome)) << c.text.toStdString();
        EXPECT_EQ(check.name, c.name) << c.text.toStdString();
        // A refusal brings a message and an acceptance brings none, so the message and the outcome
        // must agree in both directions.
        EXPECT_EQ(check.message.isEmpty(), c.outcome == O::Accepted) << c.text.toStdString();
    }
}

TEST(PageNames, RefusalTexts)
{
    const QStringList day = {"a"};
    EXPECT_EQ(checkPageName(" ", day).message, QStringLiteral("空白は登録できません"));
    EXPECT_EQ(checkPageName("x>y", day).message,
              QStringLiteral("\\ / : * ? \" < > | の文字は登録できません"));
    EXPECT_EQ(checkPageName("A", day).message, QStringLiteral("同一名がすでにありますので登録できません"));
    // The limit named is the file name's, in bytes, which 84 kanji pass already.
    const QString tooLong = QStringLiteral("カテゴリー名はファイル名になるため、251バイト以内（かなや漢字は1文字3バイトで、83文字まで）でお願いします");
    // Both texts are refused with the same message. The 84 kanji are far fewer than 251 characters
    // but take 252 bytes, so a check that counted characters would let them pass.
    EXPECT_EQ(checkPageName(QString(300, 'x'), day).message, tooLong);
    EXPECT_EQ(checkPageName(QString(84, QChar(0x65E5)), day).message, tooLong);
}

// The tab to the left of the deleted one becomes active, or the new first one when the first goes:
// deleting index 2 of a, b, c gives index 1, and deleting index 0 gives 0 again.
TEST(PageTabs, DeletingTheActiveTab)
{
    struct Case {
        QStringList names;
        int active;
        // False for a day's single page and for an index outside the list. The result then holds
        // an empty list and -1, not the unchanged names, so it has to be looked at before the
        // other fields are used.
        bool happens;
        QStringList left;
        int nowActive;
        QString deleted;
    } cases[] = {
        {{"a"}, 0, false, {}, -1, ""},                              // a day keeps its last page
        {{"a", "b", "c"}, 0, true, {"b", "c"}, 0, "a"},             // the first: the former second shows
        {{"a", "b", "c"}, 1, true, {"a", "c"}, 0, "b"},
        {{"a", "b", "c"}, 2, true, {"a", "b"}, 1, "c"},             // the third: the second shows
        {{"a", "b"}, -1, false, {}, -1, ""},
        {{"a", "b"}, 2, false, {}, -1, ""},
    };
    for (const Case& c : cases) {
        const TabDeletion d = deleteTab(c.names, c.active);
        const std::string what = c.names.join(',').toStdString() + " @" + std::to_string(c.active);
        EXPECT_EQ(d.happens, c.happens) << what;
        EXPECT_EQ(d.names, c.left) << what;
        EXPECT_EQ(d.active, c.nowActive) << what;
        EXPECT_EQ(d.deleted, c.deleted) << what;
    }
}

TEST(PageTabs, DroppingADraggedTab)
{
    // A QRect holds the pixels from its left edge up to left + width - 1. The third tab therefore
    // covers x from 110 to 149, which is why 149 hits it and 150 gives -1.
    const QList<QRect> tabs = {QRect(0, 0, 50, 20), QRect(50, 0, 60, 20), QRect(110, 0, 40, 20)};
    EXPECT_EQ(dropTarget(tabs, QPoint(5, 5)), 0);
    EXPECT_EQ(dropTarget(tabs, QPoint(50, 19)), 1);
    EXPECT_EQ(dropTarget(tabs, QPoint(149, 0)), 2);
    EXPECT_EQ(dropTarget(tabs, QPoint(150, 5)), -1);  // beside the last tab
    EXPECT_EQ(dropTarget(tabs, QPoint(20, 25)), -1);  // below the tabs, on the page area

    // The target is the index the tab has after the move: moving "a" from 0 to 3 puts it last.
    // Index 4 lies past the end of four names and leaves the order as it was.
    const QStringList names = {"a", "b", "c", "d"};
    EXPECT_EQ(movedTab(names, 2, 0), QStringList({"c", "a", "b", "d"}));
    EXPECT_EQ(movedTab(names, 0, 3), QStringList({"b", "c", "d", "a"}));
    EXPECT_EQ(movedTab(names, 1, 1), names);
    EXPECT_EQ(movedTab(names, 1, 4), names);
}

// Googletest builds a new fixture for each test, so each one starts with its own temporary folder
// and store and sees no files of another test.
class DayFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // This date, the folder name set below and the path built in day() all mean the same day.
        // Change one and the others have to follow, or the tests would look at files the store
        // does not touch.
        store.ensureFolders(QDate(2006, 3, 15));
        store.setDayFolder(QStringLiteral("20060315"));
    }
    QString day(const QString& file) const { return dir.filePath("Diary/20060315/" + file); }

    // Has to stand before store: members are initialised in the order of declaration, and store
    // takes its path from dir. They are destroyed in reverse, so the folder outlives the store.
    QTemporaryDir dir;
    DiaryStore store{dir.path()};
};

// Renames a page whose current lines are passed in. Those lines and the picture replace what
// old.ini held, while its [FileName] entry is carried over. With two lines given, [Row] becomes 1,
// the key of the last line in [Memo].
TEST_F(DayFiles, RenameWritesTheNewFileBeforeTheOldGoes)
{
    writeBytes(day("old.ini"), "[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=stored\r\n\r\n[Picture]\r\n1=\r\n\r\n"
                               "[FileName]\r\n1=/home/a.txt\r\n\r\n");
    // A leftover file under the new name, with a higher memo key and a section of its own. Merging
    // into it would keep both; the expected bytes show that nothing of it survives.
    writeBytes(day("new.ini"), "[Memo]\r\n5=left from long ago\r\n\r\n[Extra]\r\nx=1\r\n\r\n");
    const QStringList lines = {QStringLiteral("編集中"), "b"};
    store.renamePage("old", "new", &lines, "/p.jpg");
    EXPECT_FALSE(QFile::exists(day("old.ini")));
    EXPECT_EQ(readBytes(day("new.ini")),
              kd::cp932::encode(QStringLiteral("[Row]\r\n1=1\r\n\r\n[Memo]\r\n0=編集中\r\n1=b\r\n\r\n"
                                               "[Picture]\r\n1=/p.jpg\r\n\r\n[FileName]\r\n1=/home/a.txt\r\n\r\n")));

    // A new name whose file cannot be written: the error, and the old file stays as it was.
    const QByteArray stored = readBytes(day("new.ini"));
    // A folder under the target's name makes the write fail even for root, which missing file
    // permissions would not do.
    ASSERT_TRUE(QDir().mkpath(day("blocked.ini")));
    EXPECT_THROW(store.renamePage("new", "blocked", &lines, ""), StoreError);
    EXPECT_EQ(readBytes(day("new.ini")), stored);
}

// A null line list means that there is no edited text to write. The file then moves byte for byte,
// and no empty [Picture] section is added.
TEST_F(DayFiles, RenameOfAPageTheWindowDoesNotHoldMovesItsFile)
{
    const QByteArray page = "[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=kept\r\n\r\n";
    writeBytes(day("a.ini"), page);
    store.renamePage("a", "b", nullptr, "");
    EXPECT_FALSE(QFile::exists(day("a.ini")));
    EXPECT_EQ(readBytes(day("b.ini")), page);
    store.renamePage("never-saved", "c", nullptr, "");  // no file: nothing to move
    EXPECT_FALSE(QFile::exists(day("c.ini")));
}

TEST_F(DayFiles, RemoveWritesTheListThenDeletesTheFile)
{
    writeBytes(day("folvex.ini"), "[Page]\r\n1=3\r\n\r\n[Caption]\r\n1=a\r\n2=b\r\n3=c\r\n\r\n");
    writeBytes(day("b.ini"), "[Row]\r\n1=-1\r\n\r\n");
    store.removePage({"a", "c"}, "b");
    EXPECT_FALSE(QFile::exists(day("b.ini")));
    // The count falls to 2 and "c" moves up to key 2. The former third key stays behind with an
    // empty value.
    EXPECT_EQ(readBytes(day("folvex.ini")), "[Page]\r\n1=2\r\n\r\n[Caption]\r\n1=a\r\n2=c\r\n3=\r\n\r\n");
    // The day folder is accepted with a trailing backslash, as here, and without one, as further
    // down.
    EXPECT_EQ(store.pageNamesOf("20060315\\"), QStringList({"a", "c"}));

    store.removePage({"a"}, "c");  // a page never saved has no file: no error
    EXPECT_EQ(store.pageNamesOf("20060315"), QStringList({"a"}));

    // A list that named a page twice: the file stays while a tab still shows it.
    writeBytes(day("a.ini"), "[Row]\r\n1=-1\r\n\r\n");
    // The deleted name is still among the remaining ones, and that is what keeps the file.
    store.removePage({"a"}, "a");
    EXPECT_TRUE(QFile::exists(day("a.ini")));
}

// A page without a [FileName] section has an empty source. Writing one adds that section and
// leaves [Row] and [Memo] as they were.
TEST_F(DayFiles, PageSourceIsReadAndWrittenAlone)
{
    writeBytes(day("p.ini"), "[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=x\r\n\r\n");
    EXPECT_EQ(store.pageSource("p"), "");
    store.writePageSource("p", QStringLiteral("/home/メモ.txt"));
    EXPECT_EQ(readBytes(day("p.ini")),
              kd::cp932::encode(QStringLiteral("[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=x\r\n\r\n"
                                               "[FileName]\r\n1=/home/メモ.txt\r\n\r\n")));
    EXPECT_EQ(store.pageSource("p"), QStringLiteral("/home/メモ.txt"));
    EXPECT_TRUE(store.pageNamesOf("garbage").isEmpty());
}
