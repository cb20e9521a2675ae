#pragma once
// Reads a headline page (temp.htm, as buildNewsPages writes it) into what the page control
// draws: the colours of its style block, its marquee, and its text as blocks of runs.
//
//   temp.htm (CP932) ──readPage()──> Page: style (text, link and hover colours, underlines),
//       marquee (direction, scrollamount, scrolldelay), blocks (alignment; runs of text, line
//       breaks and pictures, each run bold or not, with its font size and link), links, pictures
//
// Only the constructs the page builder writes are read, as a browser of the time read them:
//   <STYLE> (the first one)  body {color}, A {color; text-decoration}, A:link {color},
//                            A:hover {color; text-decoration}; every other rule is passed over
//   <MARQUEE>                the first one: DIRECTION, SCROLLAMOUNT, SCROLLDELAY, TRUESPEED
//   <CENTER>, <DIV ALIGN>    blocks, centred or aligned; <BR> a line break; <B> bold;
//   <FONT SIZE>              HTML's font sizes 1 … 7, "-1" and "+2" counted from 3
//   <A HREF>                 a link; <IMG SRC WIDTH HEIGHT> a picture, when SRC is an http or
//                            https address (any other is no picture at all)
//   &amp; &lt; &gt; &quot; &apos; &nbsp; &#n; &#xh;   characters
// Every other tag is dropped with its attributes, and the content of SCRIPT, STYLE (after the
// first), NOSCRIPT, TITLE, TEXTAREA, IFRAME, NOEMBED, NOFRAMES and TEMPLATE is not shown: nothing
// of it is drawn, loaded or followed. Blanks collapse as in HTML: runs of them are one, none at
// the start of a line, none before a line break or at the end of a block.
//
// What a page may hold is capped, so that any page drawn from files the news fetch accepts (each
// up to 1 MB, a page of a dozen megabytes) is read and laid out in well under a second; a normal
// page holds about 4,000 characters in 60 blocks, with a handful of pictures:
//   kMaxPageBytes      bytes of the page read at all (the rest is not looked at)
//   kMaxBlockChars     characters of one block, a headline's line; a longer one ends in "…"
//   kMaxPageChars      characters in all; the page ends there
//   kMaxPageRuns       runs (pieces of text, line breaks, pictures) in all; the page ends there
//   kMaxPageLinks      links; anchors beyond them are plain text
//   kMaxPagePictures   different picture addresses; pictures beyond them are not shown
//   kMaxNesting        open CENTER, DIV and FONT tags; deeper ones count for nothing

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace kd::news {

constexpr qint64 kMaxPageBytes = 1024 * 1024;
constexpr int kMaxBlockChars = 500;
constexpr int kMaxPageChars = 40000;
constexpr int kMaxPageRuns = 5000;
constexpr int kMaxPageLinks = 500;
constexpr int kMaxPagePictures = 16;
constexpr int kMaxNesting = 32;
constexpr int kMaxPictureSide = 2048;  // WIDTH and HEIGHT beyond it count as this much

enum class PageAlign { Left, Center, Right };

struct PageRun {
    enum class Kind { Text, Break, Picture };
    Kind kind = Kind::Text;
    QString text;      // Text
    bool bold = false;
    int fontSize = 3;  // HTML's 1 … 7
    int link = -1;     // index into Page::links, -1 for none
    int picture = -1;  // Picture: index into Page::pictures
    int width = 0;     // Picture: WIDTH and HEIGHT as given, 0 where not
    int height = 0;
};

struct PageBlock {
    PageAlign align = PageAlign::Left;
    std::vector<PageRun> runs;  // none: an empty line
};

struct PageStyle {
    QString text;   // body {color}; colours are names or "#" and hexadecimal digits, empty
    QString link;   // A:link {color}, else A {color}     where the page gives none
    QString hover;  // A:hover {color}
    bool linkUnderline = true;   // A {text-decoration}
    bool hoverUnderline = true;  // A:hover {text-decoration}
};

struct PageMarquee {
    bool present = false;
    bool vertical = false;  // DIRECTION up or down; any other is not scrolled
    bool up = true;
    int amount = 6;         // pixels a step, 1 … 100
    int delayMs = 85;       // between steps, 60 … 10000 (TRUESPEED: from 1)
};

struct Page {
    PageStyle style;
    PageMarquee marquee;
    std::vector<PageBlock> blocks;
    QStringList links;      // HREF values as written, characters decoded
    QList<QUrl> pictures;   // http and https addresses, each once
    bool capped = false;    // a cap ended or shortened the page
};

// The page in text (the whole of it, or what is left of it after kMaxPageBytes).
Page readPage(const QString& html);
// The page as stored: code page 932; only its first kMaxPageBytes bytes are read.
Page readPageBytes(const QByteArray& bytes);

}  // namespace kd::news
