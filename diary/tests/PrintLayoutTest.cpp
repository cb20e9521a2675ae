// Plain-text printing laid out on a fake device: single-byte characters 10 pixels wide,
// double-byte ones 20, text 12 high, a full character height of 16, average width 10 (tab stops
// every 80 pixels).
#include "PrintLayout.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace kd::diary;

namespace {

class FakeFont : public PrintMeasure {
public:
    mutable qint64 measured = 0;  // characters measured, for the cost of long lines
    int textWidth(const QString& text) const override
    {
        measured += text.size();
        int w = 0;
        for (QChar c : text) w += c.unicode() < 0x80 ? 10 : 20;
        return w;
    }
    int textHeight(const QString&) const override { return 12; }
};

PrintArea page(int width, int height) { return PrintArea{width, height, 16, 10}; }

std::string show(const PrintLayout& l)
{
    std::string s = std::to_string(l.sheets) + " sheets:";
    for (const PrintedPiece& p : l.pieces)
        s += " [" + std::to_string(p.sheet) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " "
             + p.text.toStdString() + "]";
    return s;
}

}  // namespace

TEST(PrintLayout, Table)
{
    using P = QList<PrintedPiece>;
    struct Case {
        const char* what;
        QStringList lines;
        PrintArea area;
        P pieces;
        int sheets;
    } cases[] = {
        {"lines go down by text height plus 2", {"ab", "c"}, page(100, 1000),
         {{0, 0, 0, "ab"}, {0, 0, 14, "c"}}, 1},
        {"an empty line moves down by the full character height", {"a", "", "b"}, page(100, 1000),
         {{0, 0, 0, "a"}, {0, 0, 30, "b"}}, 1},
        {"a long line goes on on the next line", {"abcdefghijkl"}, page(100, 1000),
         {{0, 0, 0, "abcdefghij"}, {0, 0, 14, "kl"}}, 1},
        {"a double-byte character is never split", {QStringLiteral("abcdefghi日本")}, page(100, 1000),
         {{0, 0, 0, "abcdefghi"}, {0, 0, 14, QStringLiteral("日本")}}, 1},
        {"a tab goes to the next stop", {"a\tb", "\tc"}, page(300, 1000),
         {{0, 0, 0, "a"}, {0, 80, 0, "b"}, {0, 80, 14, "c"}}, 1},
        {"a tab at a stop's last pixel jumps by the formula", {"abcdefg\tx", "abcdefgh\ty"}, page(300, 1000),
         {{0, 0, 0, "abcdefg"}, {0, 80, 0, "x"}, {0, 0, 14, "abcdefgh"}, {0, 160, 14, "y"}}, 1},
        {"a tab past the right edge starts a new line", {"abcdefghi\tx"}, page(100, 1000),
         {{0, 0, 0, "abcdefghi"}, {0, 0, 14, "x"}}, 1},
        {"a form feed begins a new sheet at once", {"a\fb", "c"}, page(100, 1000),
         {{0, 0, 0, "a"}, {1, 0, 0, "b"}, {1, 0, 14, "c"}}, 2},
        {"two form feeds leave an empty sheet between", {"a\f\fb"}, page(100, 1000),
         {{0, 0, 0, "a"}, {2, 0, 0, "b"}}, 3},
        {"a form feed at the end prints no empty sheet", {"a\f"}, page(100, 1000), {{0, 0, 0, "a"}}, 1},
        {"a carriage return only ends the piece", {"ab\rcd"}, page(100, 1000),
         {{0, 0, 0, "ab"}, {0, 20, 0, "cd"}}, 1},
        // Height 60: after a line of 14 the top is 14, not below 60 - 28 = 32; after the next, 28,
        // still not; after the third, 42 > 32: a new sheet.
        {"a sheet ends when the next line would not fit twice", {"a", "b", "c", "d"}, page(100, 60),
         {{0, 0, 0, "a"}, {0, 0, 14, "b"}, {0, 0, 28, "c"}, {1, 0, 0, "d"}}, 2},
        {"where no character fits, one is placed all the same", {QStringLiteral("日本")}, page(15, 1000),
         {{0, 0, 0, QStringLiteral("日")}, {0, 0, 14, QStringLiteral("本")}}, 1},
        {"an empty text prints one empty sheet", {}, page(100, 1000), {}, 1},
    };
    for (const Case& c : cases) {
        const PrintLayout l = layOutPrint(c.lines, FakeFont(), c.area);
        PrintLayout expected;
        expected.pieces = c.pieces;
        expected.sheets = c.sheets;
        EXPECT_EQ(show(l), show(expected)) << c.what;
    }
}

TEST(PrintLayout, ALongLineCostsLittleMoreThanItsPrintedLines)
{
    // A line of 200,000 characters on a page 1,000 pixels wide: 2,000 printed lines of 100.
    FakeFont font;
    const PrintLayout l = layOutPrint({QString(200000, 'x')}, font, page(1000, 1000000));
    ASSERT_EQ(l.pieces.size(), 2000);
    EXPECT_EQ(l.pieces.last().text.size(), 100);
    EXPECT_EQ(l.pieces.last().y, 1999 * 14);
    // Galloping measures at most a few times what each printed line holds.
    EXPECT_LT(font.measured, 200000LL * 20);
}
