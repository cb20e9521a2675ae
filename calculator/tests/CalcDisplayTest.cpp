// The display: which digit picture stands in each cell for a shown text, how a text longer than
// the ten cells is cut without changing the number's size, and how an exponent is told from the
// error.

#include "CalcDisplay.h"
#include "CalcEngine.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

#include <ostream>

using namespace kd::calc;

namespace {

// A row of cells written as text: one character a cell, "_" where only the background shows,
// "b" for the blank cell, "e" for the exponent's mark, the character itself otherwise.
std::string cellsText(const std::array<int, kCellCount>& Cells)
{
    std::string Text;
    for (const int Picture : Cells) {
        if (Picture == kNoPicture) Text += '_';
        else if (Picture >= 0 && Picture <= 9) Text += char('0' + Picture);
        else if (Picture == kPointCell) Text += '.';
        else if (Picture == kMinusCell) Text += '-';
        else if (Picture == kErrorCell) Text += 'E';
        else if (Picture == kExponentCell) Text += 'e';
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
    {"ShortTextWithExponent", "1E20", "_______1e20_"},
    {"SmallNumber", "1E-10", "______1e-10_"},
    {"PointTakesACell", "12.5", "_______12.5_"},
    {"TenDigitsFillCellsOneToTen", "1234567890", "_1234567890_"},
    {"NegativeFraction", "-0.5", "_______-0.5_"},
    // Longer texts: the fraction is cut, the size kept.
    {"ThirdShowsEightDigits", "0.333333333333333", "_0.33333333_"},
    {"PointAfterTenDigitsNotDrawn", "1234567890.", "_1234567890_"},
    {"TenIntegerDigitsLoseTheFraction", "1234567890.5", "_1234567890_"},
    {"SmallFixedNumberLosesDigits", "0.000123456789", "_0.00012345_"},
    // Longer texts whose cutting would drop integer digits or the exponent.
    {"ExponentKept", "1.23456789012346E20", "_1.23456e20_"},
    {"NegativeExponentKept", "-2.5123456789E-7", "_-2.5123e-7_"},
    {"LargestValue", "-1.18973149535723E4932", "_-1.18e4932_"},
    {"ElevenIntegerDigits", "99999999999", "_9.99999e10_"},
    {"TwelveIntegerDigits", "123456789012", "_1.23456e11_"},
    {"RoundPowerOfTen", "100000000000", "_______1e11_"},
    {"TenNinesPlusOne", "10000000000", "_______1e10_"},
    {"TrailingZerosOfTheCutMantissaGo", "120000000000", "_____1.2e11_"},
    {"NegativeTenIntegerDigits", "-1234567890.5", "_-1.23456e9_"},
    {"NegativeTenNines", "-9999999999.9", "_-9.99999e9_"},
    {"IntegerWithFraction", "12345678901234.3", "_1.23456e13_"},
    // A text the engine never shows, led by the error's "E": only its first ten characters.
    {"LongTextAfterTheError", "E1234567890123", "_E123456789_"},
};

class CalcDisplayCellTest : public testing::TestWithParam<CellCase> {};

TEST_P(CalcDisplayCellTest, DrawsTheseCells)
{
    const CellCase& Case = GetParam();
    EXPECT_EQ(cellsText(CalcDisplayCells(QString::fromLatin1(Case.Shown))), Case.Cells);
}

INSTANTIATE_TEST_SUITE_P(Texts, CalcDisplayCellTest, testing::ValuesIn(CellCases),
                         [](const testing::TestParamInfo<CellCase>& Info) { return Info.param.Name; });

// The shown text after a key sequence: numbers and + - * / = separated by spaces.
QString shownAfter(const char* Sequence)
{
    CalcEngine Engine;
    for (const QString& Token : QString::fromLatin1(Sequence).split(QLatin1Char(' '))) {
        if (Token == QLatin1String("+")) Engine.press(CalcKey::Add);
        else if (Token == QLatin1String("*")) Engine.press(CalcKey::Multiply);
        else if (Token == QLatin1String("/")) Engine.press(CalcKey::Divide);
        else if (Token == QLatin1String("-")) Engine.press(CalcKey::Subtract);
        else if (Token == QLatin1String("=")) Engine.press(CalcKey::Equals);
        else
            for (const QChar c : Token) Engine.press(CalcKey(int(CalcKey::Digit0) + c.digitValue()));
    }
    return Engine.shownText();
}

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
        const QString Text = shownAfter(Sequence);
        ASSERT_EQ(Text, QLatin1String(Whole)) << Sequence;
        const QString Shown = CalcDisplayText(Text);
        EXPECT_LE(Shown.size(), kDisplayLength) << Sequence;
        const double Value = Shown.toDouble();
        const double Exact = Text.toDouble();
        EXPECT_NEAR(Value / Exact, 1.0, 1e-4) << Sequence << " shows " << Shown.toStdString();
    }
}

// A result with an exponent draws its mark, never the error's "E"; the error draws only that.
TEST(CalcDisplay, AnExponentIsNeverDrawnAsTheError)
{
    const struct {
        const char* Keys;
        const char* Cells;
    } Results[] = {
        {"9999999999 + 1 =", "_______1e10_"},
        {"0 - 9999999999 - 1 =", "______-1e10_"},
        {"99999 * 99999 * 99999 * 99999 * 99999 =", "__9.9995e24_"},
        {"1 / 100000 / 100000 =", "______1e-10_"},
    };
    for (const auto& Result : Results) {
        const auto Shown = CalcDisplayCells(shownAfter(Result.Keys));
        EXPECT_EQ(cellsText(Shown), Result.Cells) << Result.Keys;
        EXPECT_EQ(std::count(Shown.begin(), Shown.end(), kErrorCell), 0) << Result.Keys;
    }
    for (const char* Error : {"1 / 0 =", "1 / 0 +"}) {
        const auto Shown = CalcDisplayCells(shownAfter(Error));
        EXPECT_EQ(cellsText(Shown), "__________E_") << Error;
        EXPECT_EQ(std::count(Shown.begin(), Shown.end(), kExponentCell), 0) << Error;
    }
}

TEST(CalcDisplay, PicturesOfCharacters)
{
    const QString Text = QStringLiteral("E09.-Ex");
    const int Pictures[] = {kErrorCell, 0, 9, kPointCell, kMinusCell, kExponentCell, kBlankCell};
    for (int i = 0; i < Text.size(); ++i)
        EXPECT_EQ(CalcCellPicture(Text, i), Pictures[i]) << i;
}

}  // namespace
