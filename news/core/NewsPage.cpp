/*
 * Builds two layouts of one random selection of news as lists of HTML lines, then encodes and
 * writes them. buildNewsPages starts both lists with head, opens the news files once through
 * NewsFolder, and lets headlineBlock and linkBlock append to both lists from the same draws, which
 * keeps the pages in step. The draws use a shared generator, so their number and order decide the
 * outcome for a given seed. saveNewsPages turns each list into bytes with pageBytes and writes the
 * files one after the other.
 */
#include "NewsPage.h"

#include "Cp932.h"
#include "FileWrite.h"
#include "IniFile.h"
#include "NewsColor.h"
#include "Random.h"

#include <QDir>

#include <memory>
#include <vector>

namespace kd::news {

const char* const kNewsFiles[7] = {"society", "politics", "market", "industry",
                                   "foreign", "economy",  "link"};
// Names 1 to 5 are both the stem of the .ini file and the section read in it. The order differs
// from kNewsFiles, which also has market, so an index into one table does not fit the other.
const char* const kCategoryNames[7] = {"", "society", "politics", "industry", "foreign", "economy", "link"};

namespace {

constexpr int kRounds = 5;
constexpr int kHeadlinesPerRound = 10;
constexpr int kCategories = 5;  // the headline categories among CategoryNames
constexpr int kKeysPerCategory = 6;

const QString kQuoteBracket = QStringLiteral("\">");
const QString kPicture = QStringLiteral("<IMG");
const QString kTarget = QStringLiteral(" target=\"_blank\">");

// The reader's phrases, picked together by one draw.
struct Phrases {
    const char* opening;   // both pages
    const char* ending;    // temp.htm
    const char* wideEnding;  // temp_w.htm
};
const Phrases kPhrases[3] = {
    {"なになに　", "<DIV ALIGN=\"right\">･･･らしいぞ<BR></DIV>", "･･･らしいぞ　　　　　　"},
    {"ふむふむ　", "<DIV ALIGN=\"right\">･･･だそうだ<BR></DIV>", "･･･だそうだ　　　　　　"},
    {"ほほぉう　", "<DIV ALIGN=\"right\">･･･とのこと<BR></DIV>", "･･･とのこと　　　　　　"},
};

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

QStringList head(const QString& color, const char* tableRule, const char* marquee)
{
    // The colour goes unchanged into four rules, so it has to be a finished CSS colour by now. The
    // FONT and MARQUEE opened on the last line stay open until the tail in buildNewsPages.
    return {
        QStringLiteral("<HTML>"),
        QStringLiteral("<STYLE type=\"text/css\"><!--"),
        QStringLiteral("body {color:") + color + QStringLiteral("}"),
        u(tableRule),
        QStringLiteral("A:link {color:") + color + QStringLiteral(";}"),
        QStringLiteral("A:visited {color:") + color + QStringLiteral(";}"),
        QStringLiteral("A:active {color:") + color + QStringLiteral(";}"),
        QStringLiteral("A:hover {text-decoration:none; color:red;}"),
        QStringLiteral("A {text-decoration:underline;}"),
        QStringLiteral("--></STYLE>"),
        u(marquee),
    };
}

// The news files of one build, each read once.
class NewsFolder {
public:
    explicit NewsFolder(const QString& folder) : dir_(folder)
    {
        for (int c = 1; c <= 6; ++c)
            files_.push_back(std::make_unique<IniFile>(dir_.filePath(u(kCategoryNames[c]) + QStringLiteral(".ini"))));
    }
    const IniFile& category(int c) const { return *files_[std::size_t(c - 1)]; }

private:
    QDir dir_;
    std::vector<std::unique_ptr<IniFile>> files_;
};

void headlineBlock(const NewsFolder& files, NewsPages& pages)
{
    // Draws of 2, 4 and 0 give category 3 (industry), key 5 and the first phrases. Reordering the
    // draws would change the pages that a seed produces.
    const int c = int(Random::next(kCategories)) + 1;
    const int k = int(Random::next(kKeysPerCategory)) + 1;
    const int r = int(Random::next(3));
    const QString name = u(kCategoryNames[c]);
    // The value is cut before it is split, so an anchor longer than the limit loses its closing
    // pair and both parts come out empty.
    const HeadlineParts parts = splitHeadline(files.category(c).readString(name, QString::number(k)).left(kMaxValueChars));
    const Phrases& p = kPhrases[r];

    for (QStringList* page : {&pages.Memo2, &pages.Memo1}) {
        *page << u(p.opening);
        *page << QStringLiteral("新聞によると･･･");
    }
    pages.Memo2 << QStringLiteral("<CENTER><B>") + parts.anchor + parts.headline + QStringLiteral("</A></B></CENTER>");
    pages.Memo1 << QStringLiteral("<B>") + parts.anchor + parts.headline + QStringLiteral("</A></B>");
    pages.Memo2 << u(p.ending);
    pages.Memo1 << u(p.wideEnding);
    pages.Memo2 << QStringLiteral("<BR><BR>");
}

void linkBlock(const NewsFolder& files, NewsPages& pages)
{
    const IniFile& links = files.category(6);
    const QString section = u(kLinkSection);
    pages.Memo2 << QStringLiteral("んっ？　");
    // A count below 1 (which the server never sends) draws from the one link there must be.
    const int n = qMax(1, links.readInteger(section, QStringLiteral("0"), 1));
    // Key 0 holds the count and the links are under 1 to n: with n = 8 the draw gives 0 to 7 and m
    // is 1 to 8.
    const quint32 m = Random::next(quint32(n)) + 1;
    const QString value = links.readString(section, QString::number(m)).left(kMaxValueChars);
    pages.Memo2 << QStringLiteral("<CENTER><B>") + value + QStringLiteral("</B></CENTER>");
    pages.Memo1 << QStringLiteral("<B>") + value + QStringLiteral("</B>");
    pages.Memo2 << QStringLiteral("<DIV ALIGN=\"right\">危ねぇ、クリックするところだった･･･<BR></DIV>");
    pages.Memo2 << QStringLiteral("<BR><BR>");
    pages.Memo1 << QStringLiteral("危ねぇ、クリックするところだった･･･　　　　");
}

bool writeWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    QString why;
    if (writeFileAtomically(path, bytes, FileAccess::Shared, &why)) return true;
    if (error) *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why);
    return false;
}

}  // namespace

HeadlineParts splitHeadline(const QString& value)
{
    HeadlineParts parts;
    // The last quote-bracket pair decides; the double quote stays with the anchor.
    const int pair = value.lastIndexOf(kQuoteBracket);
    if (pair < 0) return parts;
    // With the pair at index 10, left(11) keeps the anchor up to its closing quote, kTarget adds
    // the attribute and the bracket just cut off, and the headline starts at index 12.
    parts.anchor = value.left(pair + 1) + kTarget;
    parts.headline = value.mid(pair + kQuoteBracket.size());
    const int picture = parts.headline.indexOf(kPicture);  // capitals only
    if (picture >= 0) parts.headline.truncate(picture);
    return parts;
}

NewsPages buildNewsPages(const QString& folder, const QString& textColor)
{
    const QString color = styleColor(textColor);
    NewsPages pages;
    pages.Memo2 = head(color, "TABLE {text-align : justify;}",
                       "<MARQUEE DIRECTION=\"up\" scrollamount=\"2\"><FONT size=\"-1\">");
    pages.Memo1 = head(color, "TABLE{text-align : justify;}",
                       "<MARQUEE DIRECTION=\"Left\" scrollamount=\"6\"><FONT size=\"-1\">");

    const NewsFolder files(folder);
    // Five categories of six keys offer 30 headlines and 50 are drawn independently, so repeats
    // are certain. Memo2 ends with 11 + 5 * (10 * 5 + 4) + 1 = 282 lines, Memo1 with 11 + 5 * (10
    // * 4 + 2) + 1 = 222.
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kHeadlinesPerRound; ++i) headlineBlock(files, pages);
        linkBlock(files, pages);
    }

    const QString tail = QStringLiteral("</FONT></MARQUEE></HTML>");
    pages.Memo2 << tail;
    pages.Memo1 << tail;
    return pages;
}

QByteArray pageBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += cp932::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool saveNewsPages(const QString& folder, const NewsPages& pages, QString* error)
{
    const QDir dir(folder);
    // The second file is tried once the first has been written; if the first fails, error names it
    // and the other file is left alone.
    return writeWhole(dir.filePath(QLatin1String(kPageFile)), pageBytes(pages.Memo2), error)
           && writeWhole(dir.filePath(QLatin1String(kWidePageFile)), pageBytes(pages.Memo1), error);
}

}  // namespace kd::news
