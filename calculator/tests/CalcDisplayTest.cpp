// The display: which digit picture stands in each cell for a shown text, and how a text longer
// than the ten cells is cut without changing the number's size.

#include "CalcDisplay.h"
#include "CalcEngine.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

using namespace kd::calc;

namespace {

// A row of cells written as text: one character a cell, "_" where only the background shows,
// "b" for the blank cell, the character itself otherwise.
std::string cellsText(const std::array<int, kCellCount>& Cells)
{
    std::string Text;
    for (const int Picture : Cells) {
        if (Picture == kNoPicture) Text += '_';
        else if (Picture >= 0 && Picture <= 9) Text += char('0' + Picture);
        else if (Picture == kPointCell) Text += '.';
        else if (Picture == kMinusCell) Text += '-';
        else if (Picture == kErrorCell) Text += 'E';
        else if (Picture == kBlankCell) Text += 'b';
        else Text += '?';
    }
    return Text;
}

struct CellCase {
    const char* Name;
    const char* Shown;
    const char* Cells;  // twelve cells
};

void PrintTo(const CellCase& Case, std::ostream* Out) { *Out << Case.Name; }

const CellCase CellCases[] = {
    {"ZeroInTheRightmostUsedCell", "0", "__________0_"},
    {"MinusLeftOfTheDigit", "-2", "_________-2_"},
    {"Error", "E", "__________E_"},
    {"PointTakesACell", "12.5", "_______12.5_"},
    {"TenDigitsFillCellsOneToTen", "1234567890", "_1234567890_"},
    {"NegativeFraction", "-0.5", "_______-0.5_"},
    // Longer texts: the fraction is cut, the size kept.
    {"ThirdShowsEightDigits", "0.333333333333333", "_0.33333333_"},
    {"PointAfterTenDigitsNotDrawn", "1234567890.", "_1234567890_"},
    {"TenIntegerDigitsLoseTheFraction", "1234567890.5", "_1234567890_"},
    {"SmallFixedNumberLosesDigits", "0.000123456789", "_0.00012345_"},
    // Longer texts whose cutting would drop integer digits or the exponent.
    {"ExponentKept", "1.23456789012346E20", "_1.23456E20_"},
    {"NegativeExponentKept", "-2.5123456789E-7", "_-2.5123E-7_"},
    {"LargestValue", "-1.18973149535723E4932", "_-1.18E4932_"},
    {"ElevenIntegerDigits", "99999999999", "_9.99999E10_"},
    {"TwelveIntegerDigits", "123456789012", "_1.23456E11_"},
    {"RoundPowerOfTen", "100000000000", "_______1E11_"},
    {"TrailingZerosOfTheCutMantissaGo", "120000000000", "_____1.2E11_"},
    {"NegativeTenIntegerDigits", "-1234567890.5", "_-1.23456E9_"},
    {"IntegerWithFraction", "12345678901234.3", "_1.23456E13_"},
};

class CalcDisplayCellTest : public testing::TestWithParam<CellCase> {};

TEST_P(CalcDisplayCellTest, DrawsTheseCells)
{
    const CellCase& Case = GetParam();
    EXPECT_EQ(cellsText(CalcDisplayCells(QString::fromLatin1(Case.Shown))), Case.Cells);
}

INSTANTIATE_TEST_SUITE_P(Texts, CalcDisplayCellTest, testing::ValuesIn(CellCases),
                         [](const testing::TestParamInfo<CellCase>& Info) { return Info.param.Name; });

// Results of real key sequences: what the display shows fits its ten cells and, read as a number,
// stays within a ten-thousandth of the whole shown text.
TEST(CalcDisplay, ShortenedTextKeepsTheMagnitude)
{
    const char* const Keys[][2] = {
        {"123456 * 1000000 =", "123456000000"},
        {"99999 * 99999 * 99999 =", "999970000299999"},
        {"1 / 3 =", "0.333333333333333"},
        {"0 - 123456 * 1000000 =", "-123456000000"},
    };
    for (const auto& [Sequence, Whole] : Keys) {
        CalcEngine Engine;
        for (const QString& Token : QString::fromLatin1(Sequence).split(QLatin1Char(' '))) {
            if (Token == QLatin1String("*")) Engine.press(CalcKey::Multiply);
            else if (Token == QLatin1String("/")) Engine.press(CalcKey::Divide);
            else if (Token == QLatin1String("-")) Engine.press(CalcKey::Subtract);
            else if (Token == QLatin1String("=")) Engine.press(CalcKey::Equals);
            else
                for (const QChar c : Token) Engine.press(CalcKey(int(CalcKey::Digit0) + c.digitValue()));
        }
        ASSERT_EQ(Engine.shownText(), QLatin1String(Whole)) << Sequence;
        const QString Shown = CalcDisplayText(Engine.shownText());
        EXPECT_LE(Shown.size(), kDisplayLength) << Sequence;
        const double Value = Shown.toDouble();
        const double Exact = Engine.shownText().toDouble();
        EXPECT_NEAR(Value / Exact, 1.0, 1e-4) << Sequence << " shows " << Shown.toStdString();
    }
}

TEST(CalcDisplay, PicturesOfCharacters)
{
    EXPECT_EQ(CalcCellPicture(QLatin1Char('0')), 0);
    EXPECT_EQ(CalcCellPicture(QLatin1Char('9')), 9);
    EXPECT_EQ(CalcCellPicture(QLatin1Char('.')), 11);
    EXPECT_EQ(CalcCellPicture(QLatin1Char('-')), 12);
    EXPECT_EQ(CalcCellPicture(QLatin1Char('E')), 13);
    EXPECT_EQ(CalcCellPicture(QLatin1Char('x')), 10);
}

}  // namespace
