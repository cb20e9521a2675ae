/*
 * Runs the diary store and the INI, password and name helpers around it on real files in temporary
 * folders. Most tests put raw bytes on disk or let the store write them, then compare the file
 * byte for byte, so the layout, line ends and code page 932 text are pinned along with the
 * returned values. A store works on one day folder at a time, which has to be set by setDayFolder
 * or openDay before pages are read or written, because page and list paths are built from it.
 * Tests of names need no store, and tests of folders and file modes build their own instead of
 * using the fixture's.
 */
#include "DiaryStore.h"

#include "Cp932.h"
#include "IniFile.h"
#include "Password.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <cstdio>
#include <limits>
#include <sys/stat.h>

using namespace kd::diary;

namespace {

// Files hold code page 932 while the literals here are Unicode, so whole-file samples with
// Japanese text are encoded before they are written or compared.
QByteArray sjis(const QString& text) { return kd::cp932::encode(text); }

// Opens without text translation, so CR LF pairs stay visible to the comparisons. A file that
// cannot be opened gives the same empty array as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Replaces the whole file. The folder is made first, because opening a file for writing does not
// create its parents. A failed ASSERT leaves this helper only: the calling test is marked failed
// but runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives each test an empty diary of its own. dir must stay declared before store, since members
// are initialised in that order and store takes its path from dir.
class Store : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DiaryStore store{dir.path()};
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Makes the folder, then selects it. Neither call writes a page list or a page, so tests
        // start with an empty day folder and no recorded current folder.
        store.ensureFolders(QDate(2006, 3, 15));
        store.setDayFolder(QStringLiteral("20060315"));
    }
};

}  // namespace

TEST(DiaryNames, DayFolders)
{
    EXPECT_EQ(dayFolderName(QDate(2006, 3, 15)), "20060315");
    // The stored form ends in a backslash and pads the year to four digits: 987 becomes 0987.
    // Parsing takes the name with or without the backslash.
    EXPECT_EQ(storedDayFolder(QDate(987, 1, 2)), "09870102\\");
    EXPECT_EQ(parseDayFolder("20060315\\"), QDate(2006, 3, 15));
    EXPECT_EQ(parseDayFolder("20060315"), QDate(2006, 3, 15));
    // Each text breaks one rule: empty, seven digits, dashes, month 13, a path, and eight
    // characters whose last is no digit.
    for (const char* bad : {"", "2006031", "2006-3-15", "20061315\\", "../../x\\", "2006031x"})
        EXPECT_FALSE(parseDayFolder(QString::fromUtf8(bad)).isValid()) << bad;
}

TEST(DiaryNames, PageNamesThatCannotBeFileNames)
{
    // The length limit counts the encoded bytes of the name with its extension, not characters: 84
    // x 3 + 4 = 256 is one byte too many, as is 252 + 4. Backslashes are refused as well as
    // slashes.
    struct Case { QString name; bool usable; } cases[] = {
        {"Diary1", true},
        {QStringLiteral("ソ表"), true},            // second byte 5C in code page 932, harmless here
        {QStringLiteral("日記 ２"), true},
        {"", false},
        {"a/b", false},
        {"..\\..\\x", false},
        {"../../etc/x", false},
        {"..", false},
        {".", false},
        {"a..b", true},                           // dots are only refused where they leave the folder
        {QStringLiteral("えっと..."), true},
        {QStringLiteral("続き..."), true},
        {"...", true},
        {".hidden", true},
        {QString("a") + QChar(0) + "b", false},
        {QString(QChar(0xFFFD)), false},          // not storable: the page list would change it
        {QString(251, 'a'), true},                // 251 + ".ini" = 255 bytes
        {QString(252, 'a'), false},
        {QString(83, QChar(0x65E5)), true},       // 83 x 3 bytes + 4 = 253
        {QString(84, QChar(0x65E5)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isUsablePageName(c.name), c.usable) << c.name.toStdString();
}

TEST(DiaryNames, EditorTextAndLines)
{
    // A line break ends a line instead of separating two, so "a" and "a\n" both mean one line,
    // "\n" is one empty line and the empty text has none.
    struct Case { QString text; QStringList lines; } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(textToLines(c.text), c.lines) << c.text.toStdString();
    EXPECT_EQ(linesToText({"a", "b"}), "a\nb\n");
    // The list becomes "\nx\n\n". Because every line gets its own break, the empty last line
    // survives the way back.
    EXPECT_EQ(textToLines(linesToText({"", "x", ""})), QStringList({"", "x", ""}));
}

TEST(DiaryNames, LogoutTime)
{
    // The hour has no leading zero, unlike minutes and seconds, and at exactly midnight the time
    // is left out altogether.
    EXPECT_EQ(logoutTimeText(QDateTime(QDate(2006, 3, 5), QTime(9, 5, 7))), "2006/03/05 9:05:07");
    EXPECT_EQ(logoutTimeText(QDateTime(QDate(2006, 3, 5), QTime(0, 0))), "2006/03/05");
}

TEST_F(Store, NewDayGetsThreeDefaultPagesWrittenAtOnce)
{
    // Reading the list of a day without one also writes the defaults to disk, as the comparison
    // below shows.
    EXPECT_EQ(store.readOrCreatePageList(), QStringList({"Diary1", "Diary2", "Diary3"}));
    EXPECT_EQ(readBytes(store.pageListPath()),
              QByteArray("[Page]\r\n1=3\r\n\r\n[Caption]\r\n1=Diary1\r\n2=Diary2\r\n3=Diary3\r\n\r\n"));
}

TEST(DiaryFolders, MissingFoldersAreMadeAndExistingOnesKept)
{
    QTemporaryDir dir;
    DiaryStore store(dir.path());
    store.ensureFolders(QDate(2006, 3, 15));
    EXPECT_TRUE(QFileInfo(dir.filePath("Diary/20060315")).isDir());
    writeBytes(dir.filePath("Diary/20060315/Diary1.ini"), "[Row]\r\n1=-1\r\n");
    // The second call for the same day must leave the page written in between untouched.
    store.ensureFolders(QDate(2006, 3, 15));
    store.ensureFolders(QDate(2006, 3, 16));
    EXPECT_EQ(readBytes(dir.filePath("Diary/20060315/Diary1.ini")), "[Row]\r\n1=-1\r\n");
    EXPECT_TRUE(QFileInfo(dir.filePath("Diary/20060316")).isDir());
}

TEST(DiaryFolders, AFileInTheWayIsReportedByTheFirstWrite)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Diary"), "not a folder");
    DiaryStore store(dir.path());
    store.ensureFolders(QDate(2006, 3, 15));  // says nothing by itself
    // openDay has to write the new day's page list, which is where the blocked path comes to light
    // as a StoreError.
    EXPECT_THROW(store.openDay(QDate(2006, 3, 15)), StoreError);
    EXPECT_EQ(readBytes(dir.filePath("Diary")), "not a folder");
}

TEST_F(Store, OpeningADayMakesItsFolderAndPageListAndRecordsIt)
{
    EXPECT_EQ(store.openDay(QDate(2006, 3, 16)), QStringList({"Diary1", "Diary2", "Diary3"}));
    EXPECT_EQ(store.dayFolder(), "20060316");
    // The settings file gets the form with the backslash, while dayFolder() returns the bare name.
    EXPECT_EQ(kd::IniFile(store.settingsPath()).readString("CurrentFolder", "1"), "20060316\\");
    EXPECT_EQ(readBytes(store.pageListPath()),
              QByteArray("[Page]\r\n1=3\r\n\r\n[Caption]\r\n1=Diary1\r\n2=Diary2\r\n3=Diary3\r\n\r\n"));

    // A day shown before keeps its pages, and its list file stays as it is.
    const QByteArray list("[Page]\r\n1=2\r\n\r\n[Caption]\r\n1=a\r\n2=b\r\n\r\n");
    writeBytes(store.dataFolder() + "20060101/folvex.ini", list);
    EXPECT_EQ(store.openDay(QDate(2006, 1, 1)), QStringList({"a", "b"}));
    // pageListPath() follows the day just opened, so this reads the list of 1 January, not that of
    // the 16th.
    EXPECT_EQ(readBytes(store.pageListPath()), list);
}

TEST_F(Store, ADayThatCannotBeOpenedLeavesTheStoreOnTheDayShown)
{
    // The day's folder is taken by a file, so its page list cannot be written.
    writeBytes(store.dataFolder() + "20060316", "x");
    EXPECT_THROW(store.openDay(QDate(2006, 3, 16)), StoreError);
    // The switch takes effect only if it succeeds as a whole. Otherwise the page still on screen
    // would next be saved under a day that was never opened.
    EXPECT_EQ(store.dayFolder(), "20060315");
    store.savePage("Diary1", {"kept"}, "");
    EXPECT_TRUE(QFile::exists(store.dataFolder() + "20060315/Diary1.ini"));
    EXPECT_EQ(readBytes(store.dataFolder() + "20060316"), "x");
}

TEST_F(Store, PageListsWithOddCounts)
{
    struct Case { const char* file; QStringList names; } cases[] = {
        // more pages than captions: the missing names are empty
        {"[Page]\r\n1=4\r\n[Caption]\r\n1=a\r\n3=c\r\n", {"a", "", "c", ""}},
        // captions beyond the count are ignored
        {"[Page]\r\n1=1\r\n[Caption]\r\n1=a\r\n2=b\r\n", {"a"}},
        // zero, negative or unreadable counts give the default pages
        {"[Page]\r\n1=0\r\n[Caption]\r\n1=a\r\n", {"Diary1", "Diary2", "Diary3"}},
        {"[Page]\r\n1=-7\r\n", {"Diary1", "Diary2", "Diary3"}},
        {"[Page]\r\n1=lots\r\n", {"Diary1", "Diary2", "Diary3"}},
        {"[Page", {"Diary1", "Diary2", "Diary3"}},
    };
    for (const Case& c : cases) {
        writeBytes(store.pageListPath(), c.file);
        EXPECT_EQ(store.readOrCreatePageList(), c.names) << c.file;
    }
    // The largest 32-bit count is cut to kMaxPages, so a damaged file cannot ask for a list of two
    // billion names.
    writeBytes(store.pageListPath(), "[Page]\r\n1=2147483647\r\n");
    EXPECT_EQ(store.readOrCreatePageList().size(), kMaxPages);
}

TEST_F(Store, SavedPageListKeepsCaptionsBeyondTheCount)
{
    writeBytes(store.pageListPath(), "[Page]\r\n1=3\r\n\r\n[Caption]\r\n1=a\r\n2=b\r\n3=c\r\n\r\n");
    // The file is updated in place: captions 1 and 2 are overwritten and the count drops to 2,
    // while caption 3 stays, ignored when the list is read.
    store.savePageList({"b", "a"});
    EXPECT_EQ(readBytes(store.pageListPath()),
              QByteArray("[Page]\r\n1=2\r\n\r\n[Caption]\r\n1=b\r\n2=a\r\n3=c\r\n\r\n"));
}

TEST_F(Store, PageRoundTrip)
{
    // These lines look like INI syntax but come back intact, because each is stored as the value
    // of a numbered key, as in "1=a=b". The empty last line counts too.
    const QStringList lines = {QStringLiteral("今日は晴れ"), "a=b", ";not a comment", "[x]", ""};
    store.savePage("Diary1", lines, "/pictures/cat.jpg");
    const PageContent page = store.loadPage("Diary1");
    EXPECT_EQ(page.lines, lines);
    EXPECT_EQ(page.picture, "/pictures/cat.jpg");
    EXPECT_FALSE(page.tooLarge);
}

TEST_F(Store, EmptyPageIsStoredWithoutMemoLines)
{
    store.savePage("Diary1", {}, "");
    // [Row] holds the index of the last line, not the number of lines: 0 means one line, so -1
    // means none.
    EXPECT_EQ(readBytes(store.pagePath("Diary1")),
              QByteArray("[Row]\r\n1=-1\r\n\r\n[Picture]\r\n1=\r\n\r\n"));
    EXPECT_TRUE(store.loadPage("Diary1").lines.isEmpty());
}

TEST_F(Store, PageWithoutFileLoadsAsOneEmptyLine)
{
    const PageContent page = store.loadPage("Diary2");
    // A page without a file has one empty line, unlike a stored empty page, which has none.
    // Loading it must not create the file.
    EXPECT_EQ(page.lines, QStringList({""}));
    EXPECT_FALSE(QFile::exists(store.pagePath("Diary2")));
    store.touchPage("Diary2", false);
    EXPECT_EQ(readBytes(store.pagePath("Diary2")), QByteArray());
}


TEST_F(Store, PageFileFromWindowsLoadsAndSavesUnchanged)
{
    const QByteArray file = sjis(QStringLiteral(
        "[Row]\r\n1=2\r\n\r\n[Memo]\r\n0=１行目〜です\r\n1=式 a=b; ①\r\n2=\r\n\r\n"
        "[Picture]\r\n1=C:\\My Documents\\写真.jpg\r\n\r\n[FileName]\r\n1=C:\\メモ.txt\r\n\r\n"));
    ASSERT_EQ(file.count("\x81\x60"), 1);  // the wave dash as Windows writes it
    writeBytes(store.pagePath("Diary1"), file);
    const PageContent page = store.loadPage("Diary1");
    ASSERT_EQ(page.lines.size(), 3);
    EXPECT_EQ(page.fileName, QStringLiteral("C:\\メモ.txt"));
    // savePage is not given the file name, so the [FileName] section has to be carried over from
    // the file already there.
    store.savePage("Diary1", page.lines, page.picture);
    EXPECT_EQ(readBytes(store.pagePath("Diary1")), file);
    // Touching a page that exists must not empty it.
    store.touchPage("Diary1", false);
    EXPECT_EQ(readBytes(store.pagePath("Diary1")), file);
}

TEST_F(Store, BrokenPageFilesLoadWithoutHarm)
{
    const QByteArray whole = sjis(QStringLiteral("[Row]\r\n1=1\r\n\r\n[Memo]\r\n0=日本語\r\n1=二行目\r\n"));
    // Cut in the middle of a double-byte character, of a key and of a section name.
    for (int cut : {int(whole.size()) - 3, 24, 3}) {
        // The first cut drops the CR LF and the second byte of the last character, 24 bytes end
        // right after "0=", and 3 bytes leave "[Ro".
        writeBytes(store.pagePath("p"), whole.left(cut));
        const PageContent page = store.loadPage("p");
        EXPECT_FALSE(page.tooLarge) << cut;
        // [Row] promises index 1, thus two lines. A cut file may yield fewer but not more.
        EXPECT_LE(page.lines.size(), 2) << cut;
    }
    // Bytes that are not code page 932 read as replacement characters.
    writeBytes(store.pagePath("p"), QByteArray("[Row]\r\n1=0\r\n[Memo]\r\n0=a\x85\xFF" "b\r\n"));
    EXPECT_TRUE(store.loadPage("p").lines.value(0).startsWith('a'));
}

TEST_F(Store, UntouchedPageWithBadBytesIsNotRewritten)
{
    // The literal is split after \xFF because b is a hex digit and would otherwise be taken into
    // the escape.
    const QByteArray file("[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=a\x85\xFF" "b\r\n\r\n[Picture]\r\n1=\r\n\r\n");
    writeBytes(store.pagePath("p"), file);
    const PageContent page = store.loadPage("p");
    // The bad bytes were already lost when the text was decoded, so writing that text out again
    // would change them. A save with unchanged content has to leave the file's own bytes.
    store.savePage("p", page.lines, page.picture);
    EXPECT_EQ(readBytes(store.pagePath("p")), file);
}

TEST_F(Store, PageNamesNeverReachOutsideTheDayFolder)
{
    for (const QString& name : {QStringLiteral("../../../escape"), QStringLiteral("..\\x"),
                                QStringLiteral("a/b"), QString()}) {
        // An unusable name has an empty path. Saving and touching then do nothing and raise no
        // error, and loading gives no lines at all, not the single empty line of a page without a
        // file.
        EXPECT_TRUE(store.pagePath(name).isEmpty());
        store.savePage(name, {"x"}, "");
        store.touchPage(name, true);
        EXPECT_EQ(store.loadPage(name).lines, QStringList());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("escape.ini")));
    EXPECT_EQ(QDir(store.dayPath()).entryList(QDir::Files), QStringList());
    // Nor does a day folder name from the settings file.
    store.setDayFolder("../..");
    // With an invalid day folder the store has no place for pages: paths are empty, saving the
    // list does nothing, and reading it returns no names instead of the defaults.
    EXPECT_TRUE(store.pagePath("Diary1").isEmpty());
    store.savePageList({"x"});
    EXPECT_TRUE(store.readOrCreatePageList().isEmpty());
    EXPECT_FALSE(QFile::exists(store.dataFolder() + "/../../folvex.ini"));
}

TEST_F(Store, GlobalSettings)
{
    EXPECT_FALSE(store.subPageOpen());
    EXPECT_EQ(store.readCurrentFolder(), "");
    store.writeCurrentFolder(QDate(2006, 3, 15));
    EXPECT_EQ(kd::IniFile(store.settingsPath()).readString("CurrentFolder", "1"), "20060315\\");
    EXPECT_EQ(store.readCurrentFolder(), "20060315");
    kd::IniFile hostile(store.settingsPath());
    hostile.writeString("CurrentFolder", "1", "../../etc\\");
    ASSERT_TRUE(hostile.updateFile());
    // The store sees a change made through another IniFile, and a value that does not parse as a
    // day reads as no folder.
    EXPECT_EQ(store.readCurrentFolder(), "");

    store.writeSubPage(true, 300);
    store.writeSubPage(false, 123);  // closing leaves the width alone
    EXPECT_FALSE(store.subPageOpen());
    EXPECT_EQ(store.subPageWidth(), 300);

    const Placement defaults = store.readPlacement();
    EXPECT_EQ(defaults.top, 150);
    EXPECT_EQ(defaults.width, 519);
    EXPECT_EQ(defaults.height, 679);

    // The fields run top, left, height, width, as the checks below show: 500 is the height and 600
    // the width.
    const Placement p{10, 20, 500, 600};
    store.writeClose(false, 0, &p, QDateTime(QDate(2006, 3, 15), QTime(21, 0, 1)));
    // A null placement leaves the stored one alone, so the values from the previous close are read
    // back. The sub-page is open this time, so its width of 77 replaces 300.
    store.writeClose(true, 77, nullptr, QDateTime(QDate(2006, 3, 16), QTime(0, 0)));  // maximised
    const Placement q = store.readPlacement();
    EXPECT_EQ(q.top, 10);
    EXPECT_EQ(q.left, 20);
    EXPECT_EQ(q.height, 500);
    EXPECT_EQ(q.width, 600);
    EXPECT_EQ(store.readLastDestroy(), "2006/03/16");
    EXPECT_EQ(store.subPageWidth(), 77);
}

TEST_F(Store, UnwritableFileIsReported)
{
    // A folder where the page file should be: the write fails, the folder stays.
    QDir().mkpath(store.pagePath("p"));
    EXPECT_THROW(store.savePage("p", {"x"}, ""), StoreError);
    EXPECT_TRUE(QFileInfo(store.pagePath("p")).isDir());
}

TEST(IniTextForm, CommentsAndLinesBeforeTheFirstSectionAreKeptAsTheyStood)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    writeBytes(path, "stray\r\n[A]\r\n; note\r\nk = v \r\nno key here\r\n");
    kd::IniFile ini(path);
    // Section and key are found regardless of case, and blanks around the value are trimmed on
    // reading only: the line "k = v " stays as it stood in the file.
    EXPECT_EQ(ini.readString("a", "K"), "v");
    // The new key goes to the end of its section. Its leading blanks are written out, yet reading
    // it back trims them.
    ini.writeString("A", "m", "  indented");
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(readBytes(path),
              QByteArray("stray\r\n[A]\r\n; note\r\nk = v \r\nno key here\r\nm=  indented\r\n\r\n"));
    EXPECT_EQ(kd::IniFile(path).readString("A", "m"), "indented");
}

namespace {

// The mask drops the file type and keeps the permission bits. A path that cannot be examined gives
// -1, which equals no real mode, so a missing file fails the comparison.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

}  // namespace

TEST(DiaryPrivacy, NewFilesAndFoldersAreTheUsersAloneAndOldOnesKeepTheirMode)
{
    // Under this mask, files and folders made with the usual defaults would be 0644 and 0755.
    // Finding 0600 and 0700 shows that the narrower mode is asked for explicitly.
    const mode_t oldMask = ::umask(022);  // as most desktops run
    QTemporaryDir dir;
    DiaryStore store(dir.path());
    store.ensureFolders(QDate(2006, 3, 15));
    store.openDay(QDate(2006, 3, 16));
    store.savePage("Diary1", {QStringLiteral("ひみつ")}, "");
    store.writeFont(EditorFont());
    QString error;
    ASSERT_TRUE(writePassword(store.passwordPath(), QStringLiteral("pass"), &error));
    for (const QString& folder : {store.dataFolder(), store.dataFolder() + "20060315", store.dayPath()})
        EXPECT_EQ(modeOf(folder), 0700) << folder.toStdString();
    for (const QString& file : {store.settingsPath(), store.pageListPath(), store.pagePath("Diary1"),
                                store.passwordPath()})
        EXPECT_EQ(modeOf(file), 0600) << file.toStdString();

    // A file its owner opened to others stays so after a save.
    ASSERT_EQ(::chmod(QFile::encodeName(store.pagePath("Diary1")).constData(), 0644), 0);
    // The mode of an existing file must outlast the save, however the new content gets there.
    store.savePage("Diary1", {QStringLiteral("まだひみつ")}, "");
    EXPECT_EQ(modeOf(store.pagePath("Diary1")), 0644);
    ::umask(oldMask);
}

TEST_F(Store, APageFileThatCannotBeReadIsReportedNotShownEmpty)
{
    QDir().mkpath(store.pagePath("p"));  // what stands there cannot be read as a page
    // Only a missing file counts as an empty page. Showing an unreadable one as empty would invite
    // the next save to replace it.
    EXPECT_THROW(store.loadPage("p"), StoreError);
    EXPECT_THROW(store.savePage("p", {"typed"}, ""), StoreError);
    EXPECT_TRUE(QFileInfo(store.pagePath("p")).isDir());
}

TEST_F(Store, ASaveSaysWhichCharactersBecameQuestionMarks)
{
    writeBytes(store.pagePath("p"),
               QByteArray("[Row]\r\n1=0\r\n\r\n[Memo]\r\n0=a\x85\xFF" "b\r\n\r\n[Picture]\r\n1=\r\n\r\n"));
    PageContent page = store.loadPage("p");
    EXPECT_EQ(store.savePage("p", page.lines, page.picture), "");  // untouched: kept as it was
    page.lines << QStringLiteral("追記");
    EXPECT_EQ(store.savePage("p", page.lines, page.picture), "");  // the line not written anew
    EXPECT_TRUE(readBytes(store.pagePath("p")).contains("\r\n0=a\x85\xFF" "b\r\n1=\x92\xC7\x8B\x4C\r\n"));
    page.lines[0] += QStringLiteral("追記");
    EXPECT_EQ(store.savePage("p", page.lines, page.picture), QString(QChar(0xFFFD)));
    EXPECT_TRUE(readBytes(store.pagePath("p")).contains("\r\n0=a??b\x92\xC7\x8B\x4C\r\n"));
    EXPECT_EQ(store.savePage("p", {"plain"}, ""), "");
}

// Reading and writing a page takes time in proportion to its lines. The figures for 10,000 and
// 40,000 lines are printed. Linear time makes the larger page take 4 to 8 times as long (the
// smaller one fits the processor's cache, and on a busy machine the larger one meets other
// programs in the shared cache); quadratic time takes 16 times as long. The check allows 12.
TEST_F(Store, PageTimeGrowsLinearlyWithItsLines)
{
    struct Timing {
        // Starting from the largest value lets the first round's time win the minimum.
        qint64 saveNs = std::numeric_limits<qint64>::max();
        qint64 loadNs = std::numeric_limits<qint64>::max();
    };
    const auto measure = [&](int n) {
        QStringList lines;
        lines.reserve(n);
        for (int i = 0; i < n; ++i) lines << QStringLiteral("%1行目の日記です。今日は晴れ").arg(i);
        Timing best;
        // The fastest of five rounds counts, which discards rounds slowed down by other programs.
        for (int round = 0; round < 5; ++round) {
            // Without the file of the round before, each save writes a new page instead of meeting
            // content it could keep.
            QFile::remove(store.pagePath("big"));
            QElapsedTimer t;
            t.start();
            store.savePage("big", lines, "");
            best.saveNs = qMin(best.saveNs, t.nsecsElapsed());
            t.restart();
            const PageContent page = store.loadPage("big");
            best.loadNs = qMin(best.loadNs, t.nsecsElapsed());
            // This has to be EXPECT: a failing ASSERT returns without a value, which a lambda
            // returning Timing does not allow.
            EXPECT_EQ(page.lines.size(), n);
            if (best.saveNs > 5'000'000'000LL) break;  // far beyond linear: no need to go on
        }
        return best;
    };
    const Timing small = measure(10000);
    const Timing large = measure(40000);
    std::printf("page of 10000 lines: save %.1f ms, load %.1f ms\n", small.saveNs / 1e6, small.loadNs / 1e6);
    std::printf("page of 40000 lines: save %.1f ms, load %.1f ms\n", large.saveNs / 1e6, large.loadNs / 1e6);
    // With a small page saved in 10 ms, the large one must take less than 120 ms.
    EXPECT_LT(large.saveNs, 12 * small.saveNs);
    EXPECT_LT(large.loadNs, 12 * small.loadNs);
}
