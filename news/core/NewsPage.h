#pragma once
// The headline pages, built from the downloaded news files:
//
//   society.ini … economy.ini, link.ini ──buildNewsPages()──> Memo2: the lines of temp.htm,
//                                                             Memo1: the lines of temp_w.htm
//                                        ──saveNewsPages()──> temp.htm, temp_w.htm (CP932, CR LF)
//
// temp.htm scrolls upwards in the news window's cloud; temp_w.htm carries the same text
// scrolling sideways, for a wide ticker. Each page is a head of eleven style and marquee lines,
// five rounds of ten headline blocks and one link block, and a closing line. Every choice is a
// draw from the suite's generator (kd::Random), which the caller seeds; per headline block
// Random(5) picks the category, Random(6) the key and Random(3) the reader's phrases, per link
// block Random(N) one of the N links.
//
// A headline value is HTML from the news server: an anchor start tag ending in `">`, the
// headline, perhaps a picture after it. The anchor gets target="_blank" and only the text up to
// the first "<IMG" is shown (splitHeadline). Missing files and keys give empty values: the
// blocks then show their phrases around nothing. A value (headline or link) is used up to its
// first kMaxValueChars characters: a real one holds a hundred, and news files under the
// download limit could otherwise make a page of a dozen megabytes, written twice at every
// update.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kd::news {

// The news files in download order; the local copy of each is <name>.ini beside the program.
extern const char* const kNewsFiles[7];
// CategoryNames: 1 … 5 the headline categories, 6 the link file (index 0 is unused).
extern const char* const kCategoryNames[7];

constexpr const char* kPageFile = "temp.htm";
constexpr const char* kWidePageFile = "temp_w.htm";
constexpr const char* kLinkSection = "テキスト";
constexpr int kMaxValueChars = 2048;

struct HeadlineParts {
    QString anchor;    // the anchor start tag, opening in a new window
    QString headline;  // the text after it, cut before a picture
};

// Splits a headline value at its last `">`; no such pair gives two empty parts.
HeadlineParts splitHeadline(const QString& value);

struct NewsPages {
    QStringList Memo2;  // temp.htm
    QStringList Memo1;  // temp_w.htm
};

// Builds both pages from the news files in folder, drawing from kd::Random. textColor is the
// stored TextColor; the page gets styleColor(textColor).
NewsPages buildNewsPages(const QString& folder, const QString& textColor);

// The bytes of a page: every line in code page 932, each ended by CR LF.
QByteArray pageBytes(const QStringList& lines);

// Writes temp.htm and temp_w.htm into folder, each replacing the old one whole. False, with
// *error saying which file and why, when one could not be written.
bool saveNewsPages(const QString& folder, const NewsPages& pages, QString* error);

}  // namespace kd::news
