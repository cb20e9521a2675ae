// Reading a headline page into what the page control draws: the builder's own page as a browser
// of the time showed it, each construct and the blanks around it, what is never shown or
// fetched, and the caps on what a page from hostile news files may hold.

#include "HttpTestServers.h"
#include "PageReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace kd::news;

namespace {

QByteArray golden()
{
    return kd::news::testing::readBytes(QDir(QStringLiteral(KD_NEWS_TEST_DATA)).filePath(QStringLiteral("golden/temp.htm")));
}

// A page in short: blocks split by "|", each its alignment (L, C, R) and ":", then its runs:
// text as it stands, bold in *…*, a link in [n …], a font size other than 3 in {n …}, a line
// break as "/", a picture as #n (with @WxH where the tag gives a size).
std::string describe(const Page& page)
{
    QString out;
    for (const PageBlock& block : page.blocks) {
        if (!out.isEmpty()) out += QLatin1Char('|');
        out += block.align == PageAlign::Center ? QLatin1String("C:") : block.align == PageAlign::Right ? QLatin1String("R:") : QLatin1String("L:");
        for (const PageRun& run : block.runs) {
            QString piece;
            switch (run.kind) {
            case PageRun::Kind::Text: piece = run.text; break;
            case PageRun::Kind::Break: piece = QStringLiteral("/"); break;
            case PageRun::Kind::Picture:
                piece = QStringLiteral("#%1").arg(run.picture);
                if (run.width || run.height) piece += QStringLiteral("@%1x%2").arg(run.width).arg(run.height);
                break;
            }
            if (run.bold) piece = QLatin1Char('*') + piece + QLatin1Char('*');
            if (run.fontSize != 3) piece = QStringLiteral("{%1 ").arg(run.fontSize) + piece + QLatin1Char('}');
            if (run.link >= 0) piece = QStringLiteral("[%1 ").arg(run.link) + piece + QLatin1Char(']');
            out += piece;
        }
    }
    return out.toStdString();
}

// Blocks [from, from + count) of page, described.
std::string describe(const Page& page, std::size_t from, std::size_t count)
{
    Page part;
    for (std::size_t i = from; i < from + count && i < page.blocks.size(); ++i) part.blocks.push_back(page.blocks[i]);
    return describe(part);
}

}  // namespace

TEST(PageReader, TheBuildersPageAsABrowserShowedIt)
{
    const Page page = readPageBytes(golden());
    EXPECT_EQ(page.style.text, QStringLiteral("Black"));
    EXPECT_EQ(page.style.link, QStringLiteral("Black"));
    EXPECT_EQ(page.style.hover, QStringLiteral("red"));
    EXPECT_TRUE(page.style.linkUnderline);
    EXPECT_FALSE(page.style.hoverUnderline);
    EXPECT_TRUE(page.marquee.present);
    EXPECT_TRUE(page.marquee.vertical);
    EXPECT_TRUE(page.marquee.up);
    EXPECT_EQ(page.marquee.amount, 2);
    EXPECT_EQ(page.marquee.delayMs, 85);
    EXPECT_FALSE(page.capped);

    // The first headline: the reader's opening, the headline centred and bold as a link, the
    // ending on the right; then two empty lines before the next opening.
    EXPECT_EQ(describe(page, 0, 7),
              "L:{2 ふむふむ　 新聞によると･･･}"
              "|C:[0 {2 *新型の電気自動車を発表*}]"
              "|R:{2 ･･･だそうだ}"
              "|L:{2 /}{2 /}{2 ほほぉう　 新聞によると･･･}"
              "|C:[1 {2 *お年玉の平均額は*}]"
              "|R:{2 ･･･とのこと}"
              "|L:{2 /}{2 /}{2 ふむふむ　 新聞によると･･･}");
    // Each round's link block: its line of its own, centred and bold, the link as the file gives it.
    EXPECT_EQ(describe(page, 30, 4),
              "L:{2 /}{2 /}{2 んっ？　}"
              "|C:[10 {2 *今日の天気はこちら*}]"
              "|R:{2 危ねぇ、クリックするところだった･･･}"
              "|L:{2 /}{2 /}{2 なになに　 新聞によると･･･}");
    // 50 headlines in 3 blocks each and 5 links in 3; the last block the two empty lines.
    ASSERT_EQ(page.blocks.size(), 166u);
    EXPECT_EQ(describe(page, 165, 1), "L:{2 /}");
    EXPECT_EQ(page.links[0], QStringLiteral("http://127.0.0.1:9/industry/1.htm"));
    EXPECT_EQ(page.links.size(), 55);
    // A quoted picture moves the split into the anchor: the picture is part of the link; a
    // picture written in small letters stays after the headline.
    EXPECT_EQ(page.pictures,
              (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/img/ine.gif")),
                           QUrl(QStringLiteral("http://127.0.0.1:9/img/yuki.gif"))}));
    const std::string text = describe(page);
    EXPECT_NE(text.find("{2 *小学校で稲刈り体験*}][") , std::string::npos) << text;

}

TEST(PageReader, Constructs)
{
    struct Row {
        const char* name;
        const char* html;
        const char* page;
    };
    const Row rows[] = {
        {"blanks collapse", "a  \r\n\t b", "L:a b"},
        {"no blank at a line's start or end", "  a <BR>  b  ", "L:a/b"},
        {"a break ends a block's last line", "<DIV ALIGN=\"right\">x<BR></DIV>y", "R:x|L:y"},
        {"two breaks before text", "x<DIV>y</DIV><BR><BR>\r\nz", "L:x|L:y|L://z"},
        {"a block of one break is one empty line", "<DIV><BR></DIV>", "L:"},
        {"an empty block is nothing", "a<CENTER></CENTER>b", "L:a|L:b"},
        {"alignment nests", "<CENTER>a<DIV ALIGN=right>b</DIV>c</CENTER>d", "C:a|R:b|C:c|L:d"},
        {"a DIV without ALIGN keeps its parent's", "<CENTER><DIV>a</DIV></CENTER>", "C:a"},
        {"an end tag without its start is passed over", "a</DIV>b</CENTER>c", "L:abc"},
        {"misnested end tags", "<CENTER><B><A HREF=\"u\">h</A></B></CENTER>t", "C:[0 *h*]|L:t"},
        {"bold counts its tags", "<B><B>a</B>b</B>c</B></B>d", "L:*ab*cd"},
        {"font sizes", "<FONT size=\"-1\">a<FONT SIZE=+2>b</FONT>c</FONT>d<FONT size=9>e</FONT>",
         "L:{2 a}{5 b}{2 c}d{7 e}"},
        {"a new anchor ends the one before", "<A HREF=a>x<A HREF=b>y</A>z", "L:[0 x][1 y]z"},
        {"an anchor without HREF is no link", "<A NAME=n>x</A>", "L:x"},
        {"characters", "&amp;&lt;&gt;&quot;&#x41;&#66;&nbsp;&yen&unknown;&#;&", "L:&<>\"AB\u00a0\u00a5&unknown;&#;&"},
        {"a character past Unicode or zero", "&#1114112;&#0;", "L:\ufffd\ufffd"},
        {"controls are dropped, line separators are blanks", "a\x01" "b\u2029c\u2028\u2028d\ufffc", "L:ab c d\ufffd"},
        {"a lone < is text", "a < b <3 </ c", "L:a < b <3 </ c"},
        {"comments and declarations", "<!DOCTYPE html>a<!-- <B>x</B> -->b<?xml x?>c", "L:abc"},
        {"an unclosed comment hides the rest", "a<!-- b", "L:a"},
        {"a tag the page ends in is dropped", "a<A HREF=\"x", "L:a"},
        {"\">\" in a quoted value", "<A HREF=\"a>b\" TITLE='c>d'>t</A>", "L:[0 t]"},
        {"content never shown",
         "a<SCRIPT>x<B>y</B></SCRIPT>b<style>p{}</style>c<NOSCRIPT><IMG SRC=http://h/n.png>n</NOSCRIPT>d"
         "<title>t</title>e<iframe src=http://h/f>f</iframe>g<textarea>h</textarea>i",
         "L:abcdegi"},
        {"an unclosed script hides the rest", "a<script>b", "L:a"},
        {"pictures: web addresses only, each once",
         "<IMG SRC=\"rel.png\"><IMG SRC=\"file:///etc/x.png\"><img src=\"data:image/png;base64,AA\">"
         "<IMG SRC=\"javascript:x\"><IMG SRC=http://h/a.png WIDTH=10><IMG SRC=\" HTTPS://h/b.png \" HEIGHT=\"7\">"
         "<IMG SRC=http://h/a.png WIDTH=99999 HEIGHT=-3>",
         "L:#0@10x0#1@0x7#0@2048x0"},
        {"a picture takes a blank before it", "a <IMG SRC=http://h/a.png> b", "L:a #0 b"},
        {"everything else is dropped, its text kept",
         "<P ALIGN=right>a</P><TABLE BACKGROUND=http://h/t.png><TR><TD>b</TD></TR></TABLE><SPAN STYLE=\"x\">c</SPAN>"
         "<INPUT TYPE=image SRC=http://h/i.png><VIDEO SRC=http://h/v.mp4 AUTOPLAY>d</VIDEO>",
         "L:abcd"},
    };
    for (const Row& r : rows) EXPECT_EQ(describe(readPage(QString::fromUtf8(r.html))), r.page) << r.name;

    const Page links = readPage(QStringLiteral("<A HREF=\" http://h/?a=1&amp;b=2 \">x</A><A HREF='a>b'>y</A>"));
    EXPECT_EQ(links.links, (QStringList{"http://h/?a=1&b=2", "a>b"}));
    const Page pictures = readPage(QStringLiteral("<IMG SRC=http://h/a.png><IMG SRC=\" HTTPS://h/b.png \">"));
    EXPECT_EQ(pictures.pictures, (QList<QUrl>{QUrl("http://h/a.png"), QUrl("https://h/b.png")}));
}

TEST(PageReader, MarqueeAndStyle)
{
    struct MarqueeRow {
        const char* tag;
        bool vertical, up;
        int amount, delay;
    };
    const MarqueeRow marquees[] = {
        {"<MARQUEE DIRECTION=\"up\" scrollamount=\"2\">", true, true, 2, 85},
        {"<marquee direction=DOWN scrollamount=3 scrolldelay=200>", true, false, 3, 200},
        {"<MARQUEE DIRECTION=\"Left\" scrollamount=\"6\">", false, true, 6, 85},
        {"<MARQUEE>", false, true, 6, 85},
        {"<MARQUEE DIRECTION=up scrollamount=0 scrolldelay=1 TRUESPEED>", true, true, 1, 60},
        {"<MARQUEE DIRECTION=up scrollamount=x9 scrolldelay=99999999>", true, true, 6, 10000},
        {"<MARQUEE DIRECTION=up scrollamount=5000>", true, true, 100, 85},
    };
    for (const MarqueeRow& r : marquees) {
        const PageMarquee m = readPage(QString::fromUtf8(r.tag) + QStringLiteral("x</MARQUEE>")).marquee;
        EXPECT_TRUE(m.present) << r.tag;
        EXPECT_EQ(m.vertical, r.vertical) << r.tag;
        EXPECT_EQ(m.up, r.up) << r.tag;
        EXPECT_EQ(m.amount, r.amount) << r.tag;
        EXPECT_EQ(m.delayMs, r.delay) << r.tag;
    }
    EXPECT_FALSE(readPage(QStringLiteral("x")).marquee.present);
    // The first marquee counts; a later one, or its end, changes nothing.
    EXPECT_EQ(readPage(QStringLiteral("<MARQUEE DIRECTION=up>a</MARQUEE><MARQUEE DIRECTION=down SCROLLAMOUNT=9>b")).marquee.amount, 6);

    struct StyleRow {
        const char* css;
        const char *text, *link, *hover;
        bool linkUnderline, hoverUnderline;
    };
    const StyleRow styles[] = {
        {"A {color:blue} A:link {color:#123}", "", "#123", "", true, true},
        {"A:link {color:Navy} A {color:blue; text-decoration:none}", "", "Navy", "", false, false},
        {"a:hover {color:red} body {color:Gray;}", "Gray", "", "red", true, true},
        {"A:hover {text-decoration:underline} A {text-decoration:none}", "", "", "", false, true},
        {"body, A:hover {color:Lime}", "Lime", "", "Lime", true, true},
        // Colours that are neither names nor #RGB / #RRGGBB are no colours.
        {"body {color:#12345} A {color:url(http://h/x)} A:hover {color:red blue}", "", "", "", true, true},
        {"body {color:Red;} body {background:url(http://h/b.png)} @import url(http://h/i.css);", "Red", "", "", true, true},
    };
    for (const StyleRow& r : styles) {
        const PageStyle s = readPage(QStringLiteral("<STYLE><!--") + QString::fromUtf8(r.css) + QStringLiteral("--></STYLE>x")).style;
        EXPECT_EQ(s.text, QLatin1String(r.text)) << r.css;
        EXPECT_EQ(s.link, QLatin1String(r.link)) << r.css;
        EXPECT_EQ(s.hover, QLatin1String(r.hover)) << r.css;
        EXPECT_EQ(s.linkUnderline, r.linkUnderline) << r.css;
        EXPECT_EQ(s.hoverUnderline, r.hoverUnderline) << r.css;
    }
    // Only the first style block counts.
    EXPECT_EQ(readPage(QStringLiteral("<STYLE>body{color:Navy}</STYLE><STYLE>body{color:Red}</STYLE>")).style.text,
              QStringLiteral("Navy"));
}

TEST(PageReader, WhatAPageMayHoldIsCapped)
{
    // A headline of a megabyte without a blank, as a news file under the download limit may hold.
    const QString longHeadline = QStringLiteral("<CENTER><B>") + QString(1000000, QChar(0x3042)) + QStringLiteral("</B></CENTER>x");
    Page page = readPage(longHeadline);
    ASSERT_EQ(page.blocks.size(), 2u);
    ASSERT_EQ(page.blocks[0].runs.size(), 1u);
    EXPECT_EQ(page.blocks[0].runs[0].text.size(), kMaxBlockChars + 1);
    EXPECT_TRUE(page.blocks[0].runs[0].text.endsWith(QChar(0x2026)));
    EXPECT_EQ(describe(page, 1, 1), "L:x");  // the next block as ever
    EXPECT_TRUE(page.capped);

    struct Row {
        const char* name;
        QString html;
    };
    const Row rows[] = {
        {"many blocks", QStringLiteral("<DIV>ab</DIV>").repeated(100000)},
        {"many breaks", QStringLiteral("<BR>").repeated(200000)},
        {"many runs", QStringLiteral("<B>a</B>b").repeated(100000)},
        {"many links", QStringLiteral("<A HREF=u>a</A>").repeated(100000)},
        {"many pictures", [] {
             QString html;
             for (int i = 0; i < 1000; ++i) html += QStringLiteral("<IMG SRC=http://h/%1.png>").arg(i);
             return html;
         }()},
        {"deep nesting", QStringLiteral("<CENTER><FONT SIZE=+1>").repeated(100000) + QStringLiteral("x")},
    };
    for (const Row& r : rows) {
        QElapsedTimer t;
        t.start();
        page = readPage(r.html);
        int chars = 0, runs = 0;
        for (const PageBlock& b : page.blocks) {
            runs += int(b.runs.size());
            for (const PageRun& run : b.runs) chars += int(run.text.size());
        }
        EXPECT_LE(chars, kMaxPageChars) << r.name;
        EXPECT_LE(runs, kMaxPageRuns) << r.name;
        EXPECT_LE(page.links.size(), kMaxPageLinks) << r.name;
        EXPECT_LE(page.pictures.size(), kMaxPagePictures) << r.name;
        EXPECT_LT(t.elapsed(), 2000) << r.name;  // a few milliseconds; minutes if it were quadratic
    }

    // Only the first kMaxPageBytes of the file are read.
    const QByteArray big = "<B>" + QByteArray(kMaxPageBytes, 'a') + "</B>TAIL";
    page = readPageBytes(big);
    EXPECT_TRUE(page.capped);
    EXPECT_EQ(describe(page).find("TAIL"), std::string::npos);
}
