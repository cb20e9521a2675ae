// The lines of a page in its page file: damaged counts, lines that begin or end with blanks, and
// what a save leaves of text that was deleted.
#include "DiaryStore.h"
#include "PageLines.h"

#include "Cp932.h"
#include "DiaryTestFiles.h"
#include "IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kd::diary;
using namespace diarytest;

namespace {

QByteArray sjis(const QString& text) { return kd::cp932::encode(text); }

class PageFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store.ensureFolders(QDate(2006, 3, 15));
        store.setDayFolder(QStringLiteral("20060315"));
    }
    QString page() const { return store.pagePath(QStringLiteral("p")); }
    PageContent load() const { return store.loadPage(QStringLiteral("p")); }
    void save(const QStringList& lines, const QString& picture = {})
    {
        store.savePage(QStringLiteral("p"), lines, picture);
    }

    QTemporaryDir dir;
    DiaryStore store{dir.path()};
};

}  // namespace

TEST_F(PageFile, ACountNoPageHasReadsTheLinesThatAreThere)
{
    const QByteArray memo = sjis(QStringLiteral("[Memo]\r\n0=一\r\n1=二\r\n3=四\r\n"));
    struct Case {
        const char* what;
        QByteArray row;  // the [Row] section, or none
        QStringList lines;
    } cases[] = {
        {"the largest integer", "[Row]\r\n1=2147483647\r\n", {"一", "二", "", "四"}},
        {"beyond the editor", "[Row]\r\n1=1000000\r\n", {"一", "二", "", "四"}},
        {"below -1", "[Row]\r\n1=-5\r\n", {"一", "二", "", "四"}},
        {"no number", "[Row]\r\n1=abc\r\n", {"一", "二", "", "四"}},
        {"beyond int", "[Row]\r\n1=99999999999\r\n", {"一", "二", "", "四"}},
        {"missing", "", {"一", "二", "", "四"}},
        // A count the program writes is believed: lines above it are left from a longer text,
        // and an emptied page of an older program kept its old lines.
        {"shorter", "[Row]\r\n1=1\r\n", {"一", "二"}},
        {"longer", "[Row]\r\n1=5\r\n", {"一", "二", "", "四", "", ""}},
        {"empty page", "[Row]\r\n1=-1\r\n", {}},
        {"hexadecimal", "[Row]\r\n1=$2\r\n", {"一", "二", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(page(), c.row + memo);
        const PageContent read = load();
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(read.lines, c.lines);
        // Saved as read, the page keeps its lines and gets their count.
        save(read.lines);
        EXPECT_EQ(load().lines, c.lines);
        EXPECT_EQ(kd::IniFile(page()).readInteger("Row", "1", 0), c.lines.size() - 1);
    }

    // Without lines a damaged count is an empty page, and a line beyond the editor still makes a
    // page too large to show, without reading millions of lines.
    writeBytes(page(), "[Row]\r\n1=2000000000\r\n");
    EXPECT_FALSE(load().tooLarge);
    EXPECT_EQ(load().lines, QStringList({""}));
    writeBytes(page(), "[Row]\r\n1=2000000000\r\n[Memo]\r\n0=a\r\n1000000=b\r\n");
    EXPECT_TRUE(load().tooLarge);
    EXPECT_TRUE(load().lines.isEmpty());
}

TEST_F(PageFile, ASaveLeavesNothingOfDeletedTextAndKeepsTheRest)
{
    QStringList ten;
    for (int i = 0; i < 10; ++i) ten << QStringLiteral("秘密%1").arg(i);
    // A page of an older program: its lines, a repeated line, a stray key and a comment in
    // [Memo], a second [Memo], its picture, its source and a section of someone else's.
    QByteArray file = "[Row]\r\n1=9\r\n\r\n[Memo]\r\n";
    for (int i = 0; i < 10; ++i) file += sjis(QStringLiteral("%1=%2\r\n").arg(i).arg(ten[i]));
    file += sjis(QStringLiteral("3=二度目の秘密\r\nold=秘密x\r\n;秘密y\r\n\r\n"
                                "[Picture]\r\n1=/p.jpg\r\n\r\n[Memo]\r\n12=秘密z\r\n\r\n"
                                "[FileName]\r\n1=/home/a.txt\r\n\r\n[Extra]\r\nx=1\r\n\r\n"));
    writeBytes(page(), file);
    ASSERT_EQ(load().lines, ten);

    save({ten[0], ten[1], QStringLiteral("書き直し")}, QStringLiteral("/p.jpg"));
    EXPECT_EQ(readBytes(page()),
              sjis(QStringLiteral("[Row]\r\n1=2\r\n\r\n[Memo]\r\n0=秘密0\r\n1=秘密1\r\n2=書き直し\r\n\r\n"
                                  "[Picture]\r\n1=/p.jpg\r\n\r\n"
                                  "[FileName]\r\n1=/home/a.txt\r\n\r\n[Extra]\r\nx=1\r\n\r\n")));

    // Emptied, the page keeps no line at all.
    save({}, QStringLiteral("/p.jpg"));
    EXPECT_EQ(readBytes(page()), QByteArray("[Row]\r\n1=-1\r\n\r\n[Picture]\r\n1=/p.jpg\r\n\r\n"
                                            "[FileName]\r\n1=/home/a.txt\r\n\r\n[Extra]\r\nx=1\r\n\r\n"));
    EXPECT_FALSE(readBytes(page()).contains(sjis(QStringLiteral("秘密"))));

    // A renamed page is written anew: nothing of the old name's file, nor of the new one's.
    save(ten);
    writeBytes(store.pagePath("q"), sjis(QStringLiteral("[Memo]\r\n5=前の秘密\r\n")));
    const QStringList two = {ten[0], ten[1]};
    store.renamePage("p", "q", &two, "");
    EXPECT_FALSE(readBytes(store.pagePath("q")).contains(sjis(QStringLiteral("秘密2"))));
    EXPECT_FALSE(readBytes(store.pagePath("q")).contains(sjis(QStringLiteral("前の"))));
    EXPECT_EQ(store.loadPage("q").lines, two);
}

TEST_F(PageFile, LinesKeepTheirBlanksAndOldFilesReadAsBefore)
{
    // What each line comes back as after a save; the form it is stored in where it matters.
    struct Case {
        QString line;
        QString stored;  // the [Memo] value in a file that needs quotes; empty: not checked
    } cases[] = {
        {QStringLiteral("  字下げ"), QStringLiteral("\"  字下げ\"")},
        {QStringLiteral("\t\tタブ"), QStringLiteral("\"\t\tタブ\"")},
        {QStringLiteral("後ろに空白  "), QStringLiteral("\"後ろに空白  \"")},
        {QStringLiteral("   "), QStringLiteral("\"   \"")},
        {QStringLiteral("　全角の字下げ"), QStringLiteral("　全角の字下げ")},  // not trimmed by a reader
        {QStringLiteral("\"引用\""), QStringLiteral("\"\"引用\"\"")},
        {QStringLiteral("\" 空白のある引用 \""), {}},
        {QStringLiteral("\""), QStringLiteral("\"")},
        {QStringLiteral("\"\""), QStringLiteral("\"\"\"\"")},
        {QStringLiteral("\"始まりだけ"), QStringLiteral("\"始まりだけ")},
        {QStringLiteral("a=b"), QStringLiteral("a=b")},
        {QStringLiteral(";x"), QStringLiteral(";x")},
        {QString(), QString()},
    };
    QStringList lines;
    for (const Case& c : cases) lines << c.line;
    save(lines);
    EXPECT_EQ(load().lines, lines);
    const kd::IniFile ini(page());
    EXPECT_EQ(ini.readString("Row", "Quoted"), "1");
    for (int i = 0; i < lines.size(); ++i) {
        if (!cases[i].stored.isEmpty()) {
            EXPECT_EQ(ini.readString("Memo", QString::number(i)), cases[i].stored) << i;
        }
    }
    // Each on a page of its own too (a page of one line that needs no quotes needs no mark).
    for (const Case& c : cases) {
        save({c.line});
        EXPECT_EQ(load().lines, QStringList({c.line})) << c.line.toStdString();
    }

    // A page that needs no quotes is written as ever, without the mark, and a mark left by an
    // earlier text goes with the last quoted line.
    save({QStringLiteral("  字下げ")});
    ASSERT_EQ(kd::IniFile(page()).readString("Row", "Quoted"), "1");
    save({QStringLiteral("\"引用\""), QStringLiteral("普通")});
    EXPECT_EQ(readBytes(page()),
              sjis(QStringLiteral("[Row]\r\n1=1\r\n\r\n[Memo]\r\n0=\"引用\"\r\n1=普通\r\n\r\n[Picture]\r\n1=\r\n\r\n")));

    // Files of the Windows versions have no mark: read as they always were, trimmed, with every
    // quote, and saved unchanged they keep their bytes.
    const QByteArray windows = sjis(QStringLiteral(
        "[Row]\r\n1=3\r\n\r\n[Memo]\r\n0=   字下げは消えていた\r\n1=\"引用\"\r\n2=\" 空白のある引用 \"\r\n"
        "3=\"\r\n\r\n[Picture]\r\n1=\r\n\r\n"));
    writeBytes(page(), windows);
    const QStringList old = {QStringLiteral("字下げは消えていた"), QStringLiteral("\"引用\""),
                             QStringLiteral("\" 空白のある引用 \""), QStringLiteral("\"")};
    EXPECT_EQ(load().lines, old);
    save(old);
    EXPECT_EQ(readBytes(page()), windows);
}

TEST_F(PageFile, AMarkRepeatedUnderTheFirstDoesNotCountOnceThePageNeedsNoQuotes)
{
    // The first mark is no mark, so the line in quotes is its text as it stands; a save that
    // needs no quotes must not leave the second mark to count, which would take the quotes off.
    writeBytes(page(), sjis(QStringLiteral("[Row]\r\n1=1\r\nQuoted=x\r\nQuoted=1\r\n\r\n[Memo]\r\n0=\"引用\"\"\r\n1=次\r\n")));
    const QStringList lines{QStringLiteral("\"引用\"\""), QStringLiteral("次")};
    ASSERT_EQ(load().lines, lines);
    save(lines);
    EXPECT_EQ(load().lines, lines);
    EXPECT_FALSE(kd::IniFile(page()).valueExists("Row", "Quoted"));
}
