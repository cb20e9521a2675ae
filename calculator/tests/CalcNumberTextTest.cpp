// Number texts: the 15-digit general format, halfway rounding, reading texts back, and
// independence from the process locale.

#include "CalcNumberText.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <locale.h>

using namespace kd::calc;

namespace {

// One row of the format table. Name becomes part of the generated test's name, so it must be
// unique and hold only letters and digits, or underscores.
struct FormatCase {
    const char* Name;
    long double Value;
    const char* Text;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure instead of the struct's raw bytes.
void PrintTo(const FormatCase& Case, std::ostream* Out) { *Out << Case.Name; }

// The rows pin where fixed notation gives way to scientific, and that this is decided after
// rounding to 15 digits: 999999999999999.5 rounds up to a sixteenth digit and becomes 1E15, while
// 9.99999999999999999e-5 rounds up into the fixed range as 0.0001. The root of two rounds to
// 1.41421356237310 and then loses its last zero. The texts for LDBL_MAX and LDBL_TRUE_MIN hold for
// the 80-bit x87 long double.
const FormatCase FormatCases[] = {
    {"Zero", 0.0L, "0"},
    {"NegativeZero", -0.0L, "0"},
    {"MinusTwo", -2.0L, "-2"},
    {"OneThird", 1.0L / 3, "0.333333333333333"},
    {"TwoThirdsRoundsUp", 2.0L / 3, "0.666666666666667"},
    {"RootOfTwoDropsTrailingZero", std::sqrt(2.0L), "1.4142135623731"},
    {"TenthPlusFifthIsClean", 0.1L + 0.2L, "0.3"},
    {"LargestFixedInteger", 999999999999999.0L, "999999999999999"},
    {"JustBelowLimitRoundsDown", 999999999999999.4L, "999999999999999"},
    {"JustBelowLimitRoundsUpToScientific", 999999999999999.5L, "1E15"},
    {"TenToFifteen", 1e15L, "1E15"},
    {"SixteenDigitInteger", 1234567890123456.0L, "1.23456789012346E15"},
    {"NegativeLarge", -1e20L, "-1E20"},
    {"SmallestFixed", 0.0001L, "0.0001"},
    {"RoundsUpToSmallestFixed", 9.99999999999999999e-5L, "0.0001"},
    {"SmallFixedWithDigits", 0.00012345L, "0.00012345"},
    {"BelowFixedRange", 0.00009L, "9E-5"},
    {"TenToMinusFive", 0.00001L, "1E-5"},
    {"JustBelowTenToMinusFive", 9.99999e-6L, "9.99999E-6"},
    {"OneAndHalfTenToMinusFive", 0.000015L, "1.5E-5"},
    {"FourDigitExponent", 1e1000L, "1E1000"},
    {"NegativeFourDigitExponent", -1.5e-1234L, "-1.5E-1234"},
    {"LargestValue", LDBL_MAX, "1.18973149535723E4932"},
    {"SmallestSubnormal", LDBL_TRUE_MIN, "3.64519953188247E-4951"},
    // Exact halfway values round away from zero (round-half-even would give ...234.2, ...562E-7
    // and ...344E15).
    {"TieFixed", 12345678901234.25L, "12345678901234.3"},
    {"TieFixedNegative", -12345678901234.25L, "-12345678901234.3"},
    {"TieSmallScientific", std::ldexp(1.0L, -22), "2.38418579101563E-7"},
    {"TieLargeScientific", 1234567890123445.0L, "1.23456789012345E15"},
    // Just below a halfway point rounds down.
    {"BelowTieFixed", std::nextafter(12345678901234.25L, 0.0L), "12345678901234.2"},
};

class CalcFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(CalcFormatTest, GivesText)
{
    EXPECT_EQ(CalcFormatNumber(GetParam().Value).toStdString(), GetParam().Text);
}

// The lambda replaces the default numeric suffixes, so a failing row can be picked by name in a
// test filter.
INSTANTIATE_TEST_SUITE_P(Values, CalcFormatTest, testing::ValuesIn(FormatCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CalcFormat, RefusesInfinityAndNan)
{
    EXPECT_THROW(CalcFormatNumber(HUGE_VALL), CalcError);
    EXPECT_THROW(CalcFormatNumber(std::nanl("")), CalcError);
}

// Exact comparison works because the literal and the parsed text must both round to the same long
// double; going through double would already miss 0.1.
TEST(CalcParse, ReadsDecimalTexts)
{
    EXPECT_EQ(CalcParseNumber("0"), 0.0L);
    EXPECT_EQ(CalcParseNumber("5."), 5.0L);
    EXPECT_EQ(CalcParseNumber("0.5"), 0.5L);
    EXPECT_EQ(CalcParseNumber("1234567890."), 1234567890.0L);
    EXPECT_EQ(CalcParseNumber("-2"), -2.0L);
    EXPECT_EQ(CalcParseNumber("0.1"), 0.1L); // nearest long double, not a double
    EXPECT_EQ(CalcParseNumber("1.5E-5"), 1.5e-5L);
    EXPECT_EQ(CalcParseNumber("1E20"), 1e20L);
    EXPECT_EQ(CalcParseNumber("1.18973149535723E4932"), 1.18973149535723e4932L);
}

// Texts are compared, not values: 0.333333333333333 reads back as a number slightly below 1/3, yet
// must format the same. LDBL_MAX's text is rounded down, so it still fits the range, and the
// smallest subnormal must not be refused as an underflow.
TEST(CalcParse, FormattedTextsReadBackToTheSameText)
{
    for (const long double Value : {1.0L / 3, -2.0L, std::sqrt(2.0L), 1.5e-5L, LDBL_MAX, LDBL_TRUE_MIN}) {
        const QString Text = CalcFormatNumber(Value);
        EXPECT_EQ(CalcFormatNumber(CalcParseNumber(Text)), Text);
    }
}

TEST(CalcParse, RefusesWhatIsNoNumber)
{
    // The last text is a full-width digit one, which counts as a digit in Unicode but not here. It
    // is also why the texts are decoded as UTF-8.
    for (const char* Text : {"E", "", "-", ".", "1..2", "1.2.", " 1", "1 ", "inf", "nan", "0x10",
                             "1E", "1E+", "+1", "1,5", "１"}) {
        try {
            CalcParseNumber(QString::fromUtf8(Text));
            ADD_FAILURE() << "accepted '" << Text << "'";
        } catch (const CalcError& Error) {
            // The message quotes the input unchanged, so " 1" keeps its space inside the quotes.
            EXPECT_EQ(Error.message(),
                      QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(Text)));
        }
    }
}

// 1E5000 is well formed but above LDBL_MAX, about 1.19E4932, so it gets its own message rather
// than the one for malformed texts.
TEST(CalcParse, ValueBeyondRangeIsOverflow)
{
    try {
        CalcParseNumber("1E5000");
        ADD_FAILURE() << "accepted 1E5000";
    } catch (const CalcError& Error) {
        EXPECT_EQ(Error.message(), QStringLiteral("Floating point overflow"));
    }
}

// With a process locale whose decimal point is a comma, texts still use ".". The locale is
// compiled into a temporary folder when localedef is there.
TEST(CalcNumberText, IgnoresProcessLocale)
{
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // A missing localedef gives a negative result and a failed run a nonzero exit code; both lead
    // to the skip below.
    const int Exit = QProcess::execute(QStringLiteral("localedef"),
                                       {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                        QStringLiteral("UTF-8"), Dir.filePath(QStringLiteral("de_DE.UTF-8"))});
    if (Exit != 0)
        GTEST_SKIP() << "no comma locale could be made";
    const QByteArray OldPath = qgetenv("LOCPATH");
    // glibc searches LOCPATH for compiled locales, so it must be set before setlocale is called.
    qputenv("LOCPATH", Dir.path().toLocal8Bit());
    const char* Set = setlocale(LC_ALL, "de_DE.UTF-8");
    ASSERT_NE(Set, nullptr);
    char Probe[16];
    std::snprintf(Probe, sizeof Probe, "%.1f", 1.5);
    EXPECT_STREQ(Probe, "1,5"); // the locale really uses a comma

    // Results are only collected while the comma locale is active; they are checked after the
    // process state is put back.
    const QString Third = CalcFormatNumber(1.0L / 3);
    const QString Tie = CalcFormatNumber(12345678901234.25L);
    const QString Small = CalcFormatNumber(1.5e-5L);
    const long double Half = CalcParseNumber("0.5");
    bool CommaRefused = false;
    try { CalcParseNumber("0,5"); } catch (const CalcError&) { CommaRefused = true; }

    setlocale(LC_ALL, "C");
    // A null array means LOCPATH was not set at all, which differs from set but empty, so it is
    // removed rather than written back.
    if (OldPath.isNull())
        qunsetenv("LOCPATH");
    else
        qputenv("LOCPATH", OldPath);

    EXPECT_EQ(Third, QStringLiteral("0.333333333333333"));
    EXPECT_EQ(Tie, QStringLiteral("12345678901234.3"));
    EXPECT_EQ(Small, QStringLiteral("1.5E-5"));
    EXPECT_EQ(Half, 0.5L);
    EXPECT_TRUE(CommaRefused);
}

} // namespace
