// The headline pages: exact bytes from a fixed seed, how a headline value is split and cut, the
// link draw, the text colour in the style lines, and pages from missing files.

#include "HttpTestServers.h"
#include "Cp932.h"
#include "NewsColor.h"
#include "NewsPage.h"
#include "Random.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace kd::news;
using kd::news::testing::readBytes;
using kd::news::testing::writeBytes;

namespace {

// The root folder is compiled in through KD_NEWS_TEST_DATA, so the working directory of the test
// run does not matter. The name may hold a subfolder and may mean a file as well, as
// "golden/temp.htm" does.
QString dataFolder(const char* name) { return QDir(QStringLiteral(KD_NEWS_TEST_DATA)).filePath(QLatin1String(name)); }

// Every category file with the same value under all six keys, so that every headline block shows
// it whatever the draws.
void writeEveryCategory(const QString& folder, const QByteArray& value)
{
    // Categories count from 1, as the keys do, so index 0 of kCategoryNames is passed over.
    for (int c = 1; c <= 5; ++c) {
        const QByteArray name(kCategoryNames[c]);
        QByteArray text = "[" + name + "]\r\n";
        for (int k = 1; k <= 6; ++k) text += QByteArray::number(k) + "=" + value + "\r\n";
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this
        // helper: the calling test is marked as failed but goes on.
        ASSERT_TRUE(writeBytes(QDir(folder).filePath(QString::fromLatin1(name + ".ini")), text));
    }
}

}  // namespace

TEST(NewsPage, GoldenPagesFromAFixedSeed)
{
    // The golden pages were worked out from the news files of data/news and the generator seeded
    // with 20060315, independently of this code.
    QTemporaryDir dir;
    // The draws come from one generator behind static calls, so the seed is set directly before
    // the build; a draw in between would shift the choices that follow it.
    kd::Random::setSeed(20060315);
    const NewsPages pages = buildNewsPages(dataFolder("news"), QStringLiteral("Black"));
    // 282 lines are 11 of head, five rounds of 54 and one closing line. A round is ten headline
    // blocks of five lines each and a link block of four.
    EXPECT_EQ(pages.Memo2.size(), 282);
    // 222 lines are 11 + 5 x 42 + 1: here a headline block takes four lines and the link block
    // two, so a round is 10 x 4 + 2 = 42.
    EXPECT_EQ(pages.Memo1.size(), 222);

    QString error;
    ASSERT_TRUE(saveNewsPages(dir.path(), pages, &error)) << error.toStdString();
    const QByteArray page = readBytes(dir.filePath(QStringLiteral("temp.htm")));
    const QByteArray wide = readBytes(dir.filePath(QStringLiteral("temp_w.htm")));
    EXPECT_EQ(page, readBytes(dataFolder("golden/temp.htm")));
    EXPECT_EQ(wide, readBytes(dataFolder("golden/temp_w.htm")));
    // Memo2 becomes temp.htm and Memo1 becomes temp_w.htm; the file holds the encoded lines and
    // nothing besides.
    EXPECT_EQ(page, pageBytes(pages.Memo2));
    // 50 headline blocks of three draws, 5 link draws.
    kd::Random::setSeed(20060315);
    // Only the number of steps counts, not the limit given to next(): 50 x 3 + 5 = 155. The
    // builder must leave the generator in the same state, so a draw added or dropped there is
    // noticed here.
    for (int i = 0; i < 155; ++i) kd::Random::next(2);
    const std::uint32_t after = kd::Random::seed();
    kd::Random::setSeed(20060315);
    // The pages are thrown away; this build is run for the state it leaves in the generator.
    buildNewsPages(dataFolder("news"), QStringLiteral("Black"));
    EXPECT_EQ(kd::Random::seed(), after);

    // The market file is fetched and never read.
    EXPECT_EQ(page.indexOf("MARKET"), -1);
    EXPECT_EQ(wide.indexOf("MARKET"), -1);
    // Code page 932 throughout, each line ended by CR LF.
    EXPECT_TRUE(page.startsWith("<HTML>\r\n<STYLE type=\"text/css\"><!--\r\nbody {color:Black}\r\n"));
    EXPECT_TRUE(page.endsWith("</FONT></MARQUEE></HTML>\r\n"));
    EXPECT_EQ(page.count("\r\n"), 282);
    // As many line feeds as CR LF pairs means that no line feed stands alone. Counting raw bytes
    // works because the second byte of a CP932 character is never below 0x40.
    EXPECT_EQ(page.count('\n'), 282);
    // The fixed line 新聞によると･･･ in code page 932: two bytes for each kanji and kana, but the single
    // byte A5 for each half-width dot.
    EXPECT_NE(page.indexOf(QByteArray("\x90\x56\x95\xB7\x82\xC9\x82\xE6\x82\xE9\x82\xC6\xA5\xA5\xA5\r\n")), -1);
}

TEST(NewsPage, HeadsOfBothPages)
{
    // The folder is empty: the head lines depend on the colour alone, so no news files are needed.
    QTemporaryDir dir;
    kd::Random::setSeed(1);
    const NewsPages pages = buildNewsPages(dir.path(), QStringLiteral("#FF0000"));
    const QStringList page = pages.Memo2.mid(0, 11);
    // One joined string checks the eleven lines and their order at once. The chosen colour goes
    // into the body and three link states, while hover stays red.
    EXPECT_EQ(page.join(QLatin1Char('\n')).toStdString(),
              "<HTML>\n<STYLE type=\"text/css\"><!--\nbody {color:#FF0000}\nTABLE {text-align : justify;}\n"
              "A:link {color:#FF0000;}\nA:visited {color:#FF0000;}\nA:active {color:#FF0000;}\n"
              "A:hover {text-decoration:none; color:red;}\nA {text-decoration:underline;}\n--></STYLE>\n"
              "<MARQUEE DIRECTION=\"up\" scrollamount=\"2\"><FONT size=\"-1\">");
    const QStringList wide = pages.Memo1.mid(0, 11);
    EXPECT_EQ(wide[3], QStringLiteral("TABLE{text-align : justify;}"));
    EXPECT_EQ(wide[10], QStringLiteral("<MARQUEE DIRECTION=\"Left\" scrollamount=\"6\"><FONT size=\"-1\">"));
    // The nine indexes are those of the head without 3 and 10, the two lines in which the pages
    // differ: the spacing of the TABLE rule and the direction and speed of the marquee.
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8, 9}) EXPECT_EQ(wide[i], page[i]) << i;
}

TEST(NewsPage, SplitsAndCutsHeadlineValues)
{
    // The rows pin the rule down: the value is split at its last quote followed by a bracket,
    // target="_blank" goes between those two characters, and the rest is the headline, cut at its
    // first <IMG in capitals. So x">y gives the anchor x" target="_blank"> and the headline y. A
    // picture tag that itself ends in a quote and a bracket becomes the split point, which leaves
    // the headline empty.
    struct Row {
        const char* name;
        const char* value;
        const char* anchor;
        const char* headline;
    };
    const Row rows[] = {
        {"anchor and text", "<A HREF=\"u\">Text", "<A HREF=\"u\" target=\"_blank\">", "Text"},
        {"picture without quotes is cut", "<A HREF=\"u\">Text<IMG SRC=y>", "<A HREF=\"u\" target=\"_blank\">", "Text"},
        {"picture ending in a quote moves the split", "<A HREF=\"u\">Text<IMG SRC=\"y\">",
         "<A HREF=\"u\">Text<IMG SRC=\"y\" target=\"_blank\">", ""},
        {"two anchors: the second decides", "<A HREF=\"a\">One<A HREF=\"b\">Two",
         "<A HREF=\"a\">One<A HREF=\"b\" target=\"_blank\">", "Two"},
        {"a small picture tag stays", "<A HREF=\"u\">Text<img src=y>", "<A HREF=\"u\" target=\"_blank\">",
         "Text<img src=y>"},
        {"the first picture cuts", "<A HREF=\"u\">A<IMG SRC=1>B<IMG SRC=2>", "<A HREF=\"u\" target=\"_blank\">", "A"},
        {"address with = and ?", "<A HREF=\"http://h/?a=b&c=d\">見出し",
         "<A HREF=\"http://h/?a=b&c=d\" target=\"_blank\">", "見出し"},
        {"no quote-bracket pair", "<A HREF=u>Text", "", ""},
        {"empty", "", "", ""},
        {"the pair alone", "\">", "\" target=\"_blank\">", ""},
        {"text after the pair only", "x\">y", "x\" target=\"_blank\">", "y"},
    };
    for (const Row& r : rows) {
        // The literals are UTF-8, so the Japanese rows have to be decoded as such on both sides of
        // the comparison.
        const HeadlineParts parts = splitHeadline(QString::fromUtf8(r.value));
        EXPECT_EQ(parts.anchor, QString::fromUtf8(r.anchor)) << r.name;
        EXPECT_EQ(parts.headline, QString::fromUtf8(r.headline)) << r.name;
    }
}

TEST(NewsPage, HeadlineValuesFromTheFilesAsTheyStand)
{
    // The bytes of a value in the file, and the lines they give in both pages.
    struct Row {
        const char* name;
        // Raw bytes rather than text: the row takes the value through reading the file, decoding,
        // splitting and encoding, and a slip in one of these steps changes the expected bytes.
        QByteArray value;
        QByteArray page;  // the headline line of temp.htm, CP932
        QByteArray wide;  // the headline line of temp_w.htm
    };
    // Followed by MG, these bytes run 8A 49 4D 47, which from the second byte on spell IMG. A
    // search over undecoded bytes could cut inside the word; the only real cut is at the <IMG
    // SRC=p> that ends the value.
    const QByteArray crab = "\x8A\x49";  // 蟹: its second byte is "I"
    // The half-width kana BC follows it in the row. Taking 5C for the start of an escape would
    // lose or change a byte.
    const QByteArray table = "\x95\x5C";  // 表: its second byte is "\"
    const Row rows[] = {
        {"first = splits the line", "<A HREF=\"http://h/a.cgi?k=v&x==y\">T",
         "<CENTER><B><A HREF=\"http://h/a.cgi?k=v&x==y\" target=\"_blank\">T</A></B></CENTER>",
         "<B><A HREF=\"http://h/a.cgi?k=v&x==y\" target=\"_blank\">T</A></B>"},
        {"a kanji whose second byte is I before MG", "<A HREF=\"u\">" + crab + "MG<" + crab + "MG<IMG SRC=p>",
         "<CENTER><B><A HREF=\"u\" target=\"_blank\">" + crab + "MG<" + crab + "MG</A></B></CENTER>",
         "<B><A HREF=\"u\" target=\"_blank\">" + crab + "MG<" + crab + "MG</A></B>"},
        {"a kanji whose second byte is a backslash", "<A HREF=\"u\">" + table + "\xBC", 
         "<CENTER><B><A HREF=\"u\" target=\"_blank\">" + table + "\xBC</A></B></CENTER>",
         "<B><A HREF=\"u\" target=\"_blank\">" + table + "\xBC</A></B>"},
        {"blanks around the value are dropped", "   <A HREF=\"u\">T  ",
         "<CENTER><B><A HREF=\"u\" target=\"_blank\">T</A></B></CENTER>", "<B><A HREF=\"u\" target=\"_blank\">T</A></B>"},
        {"no pair: empty anchor and headline", "<A HREF=u>T", "<CENTER><B></A></B></CENTER>", "<B></A></B>"},
        {"a script stays text of the page", "<A HREF=\"u\">T<script>alert(1)</script>",
         "<CENTER><B><A HREF=\"u\" target=\"_blank\">T<script>alert(1)</script></A></B></CENTER>",
         "<B><A HREF=\"u\" target=\"_blank\">T<script>alert(1)</script></A></B>"},
    };
    for (const Row& r : rows) {
        // A folder for each row keeps the files of one row out of the next.
        QTemporaryDir dir;
        writeEveryCategory(dir.path(), r.value);
        // The seed cannot change the line checked below, as all the headline blocks show the same
        // value; it only keeps the run repeatable.
        kd::Random::setSeed(7);
        const NewsPages pages = buildNewsPages(dir.path(), QStringLiteral("Black"));
        // Splitting at the line feed leaves the carriage return on each piece, hence the "\r"
        // added to the expected lines.
        const QList<QByteArray> page = pageBytes(pages.Memo2).split('\n');
        const QList<QByteArray> wide = pageBytes(pages.Memo1).split('\n');
        EXPECT_EQ(page[13], r.page + "\r") << r.name;
        EXPECT_EQ(wide[13], r.wide + "\r") << r.name;
    }
}

TEST(NewsPage, LongValuesAreCut)
{
    // A headline of a megabyte, as a file under the download limit may hold, and a link as long.
    QTemporaryDir dir;
    // The anchor's 12 characters count towards kMaxValueChars, so that many fewer x are left in
    // the headline. The target attribute is added after the cut and does not count.
    const QByteArray anchor = "<A HREF=\"u\">";
    writeEveryCategory(dir.path(), anchor + QByteArray(1000000, 'x'));
    // Without a key "0" only the first link can be drawn, so the long one is certain to appear.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("link.ini")),
                           kd::cp932::encode(QStringLiteral("[テキスト]\r\n1=")) + QByteArray(1000000, 'y') + "\r\n"));
    kd::Random::setSeed(7);
    const NewsPages pages = buildNewsPages(dir.path(), QStringLiteral("Black"));
    EXPECT_EQ(pages.Memo2[13], QStringLiteral("<CENTER><B><A HREF=\"u\" target=\"_blank\">")
                                   + QString(kMaxValueChars - anchor.size(), QLatin1Char('x'))
                                   + QStringLiteral("</A></B></CENTER>"));
    EXPECT_EQ(pages.Memo1[13].size(), QStringLiteral("<B><A HREF=\"u\" target=\"_blank\"></A></B>").size() + kMaxValueChars - anchor.size());
    // 62 = 11 + 51: the link line of the first round comes after its ten blocks of five lines and
    // the link block's opening.
    EXPECT_EQ(pages.Memo2[62], QStringLiteral("<CENTER><B>") + QString(kMaxValueChars, QLatin1Char('y')) + QStringLiteral("</B></CENTER>"));
    // 55 values fill the page, 50 headlines and 5 links. The bound leaves 100 bytes of wrapping
    // for each and 2000 for the rest; the letters are ASCII, so a character is one byte.
    EXPECT_LT(pageBytes(pages.Memo2).size(), 55 * (kMaxValueChars + 100) + 2000);
}

TEST(NewsPage, PhrasesFollowTheThirdDraw)
{
    QTemporaryDir dir;
    writeEveryCategory(dir.path(), "<A HREF=\"u\">T");
    // One draw serves all three tables: the index that picks the opening also picks the ending, in
    // both pages.
    const char* openings[] = {"なになに　", "ふむふむ　", "ほほぉう　"};
    const char* endings[] = {"<DIV ALIGN=\"right\">･･･らしいぞ<BR></DIV>", "<DIV ALIGN=\"right\">･･･だそうだ<BR></DIV>",
                             "<DIV ALIGN=\"right\">･･･とのこと<BR></DIV>"};
    // The wide page closes the phrase with full-width blanks instead of a DIV and a line break, as
    // its text runs along a single line.
    const char* wideEndings[] = {"･･･らしいぞ　　　　　　", "･･･だそうだ　　　　　　", "･･･とのこと　　　　　　"};
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        kd::Random::setSeed(seed);
        // The first block's draws are repeated here: one of five categories, one of six keys, then
        // the phrase. The first two results are dropped, but the draws have to be made to reach
        // the third.
        kd::Random::next(5);
        kd::Random::next(6);
        const int r = int(kd::Random::next(3));
        seen.insert(r);
        // Seeded again, so that the build starts from the state the three draws above started
        // from.
        kd::Random::setSeed(seed);
        const NewsPages pages = buildNewsPages(dir.path(), QStringLiteral("Black"));
        EXPECT_EQ(pages.Memo2[11], QString::fromUtf8(openings[r])) << seed;
        EXPECT_EQ(pages.Memo2[12], QStringLiteral("新聞によると･･･"));
        EXPECT_EQ(pages.Memo2[14], QString::fromUtf8(endings[r])) << seed;
        EXPECT_EQ(pages.Memo2[15], QStringLiteral("<BR><BR>"));
        EXPECT_EQ(pages.Memo1[11], QString::fromUtf8(openings[r])) << seed;
        EXPECT_EQ(pages.Memo1[14], QString::fromUtf8(wideEndings[r])) << seed;
    }
    // Guards the test itself: the seeds must have reached each of the three phrases, or a wrong
    // one could go unnoticed.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(NewsPage, LinkDrawAmongTheCountedLinks)
{
    struct Row {
        const char* name;
        QByteArray count;  // the line of key "0", or nothing
        // Compared as a whole set: a link that is never drawn fails the row just as an unexpected
        // one does.
        std::set<QString> expected;
    };
    const Row rows[] = {
        {"three links", "0=3\r\n", {"one", "two", "three"}},
        {"count missing: only the first", "", {"one"}},
        {"count not a number", "0=many\r\n", {"one"}},
        {"count zero", "0=0\r\n", {"one"}},
        {"count below zero", "0=-4\r\n", {"one"}},
        {"count beyond the keys: empty links", "0=5\r\n", {"one", "two", "three", ""}},
    };
    for (const Row& r : rows) {
        QTemporaryDir dir;
        // Key "0" stands in the same section as the links it counts. With a count of 5 and three
        // keys, draws of 4 and 5 find nothing and give an empty link.
        ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("link.ini")),
                               kd::cp932::encode(QStringLiteral("[テキスト]\r\n")) + r.count
                                   + "1=one\r\n2=two\r\n3=three\r\n"));
        std::set<QString> seen;
        // 40 seeds with five link draws each make 200 draws a row, enough to meet up to five
        // links.
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            kd::Random::setSeed(seed);
            const NewsPages pages = buildNewsPages(dir.path(), QStringLiteral("Black"));
            // The link block is found by its opening line; with no category files in the folder,
            // no headline can imitate it.
            for (int i = 0; i < pages.Memo2.size(); ++i)
                if (pages.Memo2[i] == QStringLiteral("んっ？　")) {
                    const QString line = pages.Memo2[i + 1];
                    ASSERT_TRUE(line.startsWith(QStringLiteral("<CENTER><B>")) && line.endsWith(QStringLiteral("</B></CENTER>")));
                    // 11 is the length of <CENTER><B> and 13 that of </B></CENTER>. For "one" the
                    // line has 27 characters, and 27 - 11 - 13 leaves 3.
                    seen.insert(line.mid(11, line.size() - 11 - 13));
                    EXPECT_EQ(pages.Memo2[i + 2], QStringLiteral("<DIV ALIGN=\"right\">危ねぇ、クリックするところだった･･･<BR></DIV>"));
                    EXPECT_EQ(pages.Memo2[i + 3], QStringLiteral("<BR><BR>"));
                }
        }
        EXPECT_EQ(seen, r.expected) << r.name;
    }
}

TEST(NewsPage, MissingFilesGiveEmptyBlocks)
{
    QTemporaryDir dir;
    kd::Random::setSeed(99);
    const NewsPages pages = buildNewsPages(dir.path(), QStringLiteral("Black"));
    // These have to be ASSERTs: the loop below indexes by fixed offsets and would run past the end
    // of a shorter page.
    ASSERT_EQ(pages.Memo2.size(), 282);
    ASSERT_EQ(pages.Memo1.size(), 222);
    for (int round = 0; round < 5; ++round) {
        const int first = 11 + round * 54;
        for (int b = 0; b < 10; ++b)
            EXPECT_EQ(pages.Memo2[first + b * 5 + 2], QStringLiteral("<CENTER><B></A></B></CENTER>"));
        EXPECT_EQ(pages.Memo2[first + 50], QStringLiteral("んっ？　"));
        EXPECT_EQ(pages.Memo2[first + 51], QStringLiteral("<CENTER><B></B></CENTER>"));
        // The wide page's rounds are 42 lines long. The link text follows the ten blocks at offset
        // 40 and its closing phrase at 41; this page has no opening line for the link.
        const int wideFirst = 11 + round * 42;
        EXPECT_EQ(pages.Memo1[wideFirst + 2], QStringLiteral("<B></A></B>"));
        EXPECT_EQ(pages.Memo1[wideFirst + 40], QStringLiteral("<B></B>"));
        EXPECT_EQ(pages.Memo1[wideFirst + 41], QStringLiteral("危ねぇ、クリックするところだった･･･　　　　"));
    }
}

TEST(NewsPage, EachSeedDrawsItsOwnSelection)
{
    // Needs the real news files: in an empty folder the pages could differ only in their phrases.
    kd::Random::setSeed(1);
    const NewsPages a = buildNewsPages(dataFolder("news"), QStringLiteral("Black"));
    kd::Random::setSeed(2);
    const NewsPages b = buildNewsPages(dataFolder("news"), QStringLiteral("Black"));
    EXPECT_NE(a.Memo2, b.Memo2);
}

TEST(NewsPage, APageThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    // The old page stays; a folder where the page should go makes the write fail.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("temp.htm")), "old"));
    // A file cannot take the place of a folder, so this write fails whatever rights the test runs
    // with.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("temp_w.htm")));
    kd::Random::setSeed(1);
    QString error;
    // The arguments are built in place because only the outcome counts: false, with a text naming
    // the file that failed.
    EXPECT_FALSE(saveNewsPages(dir.path(), buildNewsPages(dir.path(), QStringLiteral("Black")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("temp_w.htm"))) << error.toStdString();
}

TEST(NewsColor, ChosenColoursAsStored)
{
    struct Row {
        int r, g, b;
        const char* text;
    };
    // A name is given only for an exact match; one step away, as in 255, 255, 254, the colour is
    // written as # and two capital hex digits a channel. 10, 11, 255 becomes #0A0BFF, with the
    // leading zeros kept.
    const Row rows[] = {
        {0, 0, 0, "Black"},          {0, 0, 128, "Navy"},        {255, 0, 255, "Fuchsia"},
        {0, 255, 255, "Aqua"},       {192, 192, 192, "Silver"},  {128, 128, 128, "Gray"},
        {192, 220, 192, "MoneyGreen"}, {166, 202, 240, "SkyBlue"}, {255, 251, 240, "Cream"},
        {160, 160, 164, "MedGray"},  {18, 52, 86, "#123456"},    {10, 11, 255, "#0A0BFF"},
        {255, 255, 254, "#FFFFFE"},  {135, 206, 235, "#87CEEB"},  // CSS's sky blue is no name here
    };
    for (const Row& r : rows) EXPECT_EQ(textColorFor(r.r, r.g, r.b), QLatin1String(r.text)) << r.text;
}

TEST(NewsColor, WhatTheStyleLinesGet)
{
    struct Row {
        const char* stored;
        const char* style;
    };
    // The four names browsers lack or paint differently turn into their RGB, whatever their case:
    // MoneyGreen is 192, 220, 192, hence #C0DCC0. A # needs exactly six hex digits, which keep
    // their case. Text that is no plain colour falls back to Black, so a stored value cannot close
    // the style block.
    const Row rows[] = {
        {"Navy", "Navy"},
        {"navy", "navy"},
        {"Black", "Black"},
        {"MoneyGreen", "#C0DCC0"},
        {"SkyBlue", "#A6CAF0"},  // CSS's SkyBlue is #87CEEB
        {"skyblue", "#A6CAF0"},
        {"Cream", "#FFFBF0"},
        {"MedGray", "#A0A0A4"},
        {"#123456", "#123456"},
        {"#12abEF", "#12abEF"},
        {"Orange", "Orange"},  // a colour name of the browser's own
        {"#12345", "Black"},
        {"#1234567", "Black"},
        {"#12345G", "Black"},
        {"", "Black"},
        {"Red;} body {background:url(http://127.0.0.1:9/)", "Black"},
        {"red}</STYLE><SCRIPT>", "Black"},
        {"赤", "Black"},
    };
    for (const Row& r : rows) EXPECT_EQ(styleColor(QString::fromUtf8(r.stored)), QLatin1String(r.style)) << r.stored;

    QTemporaryDir dir;
    kd::Random::setSeed(3);
    // Only the head is looked at, so the empty folder does not matter; it shows that the builder
    // passes the colour through styleColor() for both pages.
    const NewsPages pages = buildNewsPages(dir.path(), QStringLiteral("MoneyGreen"));
    EXPECT_EQ(pages.Memo2[2], QStringLiteral("body {color:#C0DCC0}"));
    EXPECT_EQ(pages.Memo1[6], QStringLiteral("A:active {color:#C0DCC0;}"));
    const NewsPages hostile = buildNewsPages(dir.path(), QStringLiteral("x}</STYLE><SCRIPT>alert(1)</SCRIPT>"));
    EXPECT_EQ(hostile.Memo2[2], QStringLiteral("body {color:Black}"));
}
