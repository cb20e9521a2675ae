// The calculator engine driven by key sequences: what the display shows and which marks stand
// over it, the balloon each key asks for, overflow, and the keyboard's keys.

#include "CalcEngine.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <ostream>

using namespace kd::calc;

// Readable QString values in failure messages.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace {

// Keys of a sequence, separated by blanks: "AC", "C", "R" (square root), "M+", "M-", "MR", "MC",
// "+", "-", "*", "/", "=", or a number typed one character at a time ("12.5").
std::vector<CalcKey> keysOf(const char* Sequence)
{
    // A token is looked up whole among the named keys first, and only one not found there is taken
    // apart into digits and points. So "M+" has to stand as one token, and a negative number
    // cannot be typed: "-5" reports a failure for its "-", while "- 5" is the subtract key and
    // then 5.
    std::vector<CalcKey> Keys;
    const QStringList Tokens = QString::fromLatin1(Sequence).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& Token : Tokens) {
        static const std::pair<const char*, CalcKey> Named[] = {
            {"AC", CalcKey::AllClear}, {"C", CalcKey::Clear}, {"R", CalcKey::SquareRoot},
            {"M+", CalcKey::MemoryAdd}, {"M-", CalcKey::MemorySubtract},
            {"MR", CalcKey::MemoryRecall}, {"MC", CalcKey::MemoryClear},
            {"+", CalcKey::Add}, {"-", CalcKey::Subtract}, {"*", CalcKey::Multiply},
            {"/", CalcKey::Divide}, {"=", CalcKey::Equals},
        };
        bool Found = false;
        for (const auto& [Name, Key] : Named) {
            if (Token == QLatin1String(Name)) {
                Keys.push_back(Key);
                Found = true;
            }
        }
        if (Found)
            continue;
        // The cast relies on the ten digit keys following Digit0 in order, so "7" becomes Digit0 +
        // 7. An unknown character is reported without ending the test and adds no key.
        for (const QChar c : Token) {
            if (c == QLatin1Char('.'))
                Keys.push_back(CalcKey::Point);
            else if (c.isDigit())
                Keys.push_back(CalcKey(int(CalcKey::Digit0) + c.digitValue()));
            else
                ADD_FAILURE() << "unknown key in " << Sequence;
        }
    }
    return Keys;
}

// Presses the keys of Sequence; a key that ends with an error fails the test.
void pressAll(CalcEngine& Engine, const char* Sequence)
{
    // The check does not stop the test, so the rest of the sequence is still pressed after an
    // error. A key that is expected to fail has to go through Engine.press directly, as the
    // overflow tests do.
    for (const CalcKey Key : keysOf(Sequence)) {
        const CalcEngine::KeyResult Result = Engine.press(Key);
        EXPECT_TRUE(Result.Error.isEmpty()) << Sequence << ": " << Result.Error.toStdString();
    }
}

struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* Name;
    const char* Keys;
    const char* Shown;
    // Both marks are compared as UTF-8 text; "" means that no mark is shown.
    const char* OperatorMark;
    const char* MemoryMark;
    const char* Entry; // nullptr: not looked at
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeyCase. It puts the key sequence beside the name in failure messages.
void PrintTo(const KeyCase& Case, std::ostream* Out) { *Out << Case.Name << " [" << Case.Keys << "]"; }

// Numbers are expected as 15 significant digits without trailing zeros: the root of 2,
// 1.414213562373095..., rounds to 1.41421356237310 and is shown as 1.4142135623731. Repeated "="
// takes turns: after "5 + 3 =" shows 8, the second "=" leaves 8 and only the third adds again,
// giving 16. The root key takes a non-zero accumulator before the typed number, so "5 + 9 R" gives
// the root of 5, not of 9; the pending "+" then becomes the operator that "= =" repeats, doubling
// 2.23606797749979 to 4.47213595499958.
const KeyCase KeyCases[] = {
    {"Start", "", "0", "", "", "0"},
    // Entry
    {"EleventhDigitRefused", "12345678901", "1234567890", "", "", "1234567890"},
    {"LeadingZerosDropped", "007", "7", "", "", "7"},
    {"PointFirstKeepsZero", ".5", "0.5", "", "", "0.5"},
    {"SecondPointIgnored", "1.5.2", "1.52", "", "", "1.52"},
    {"PointDrawnWithNextDigit", "5 .", "5", "", "", "5."},
    {"PointAfterTenDigitsIsEleventh", "1234567890 . 1", "1234567890", "", "", "1234567890."},
    // Operators and "="
    {"AddEqualsDoubles", "5 + =", "10", "＝", "", "0"},
    {"MultiplyEqualsSquares", "5 * =", "25", "＝", "", nullptr},
    {"SecondOperatorShowsIntermediate", "5 + 3 +", "8", "＋", "", "0"},
    {"EqualsAfterSecondOperatorDoubles", "5 + 3 + =", "16", "＝", "", nullptr},
    {"OperatorChangeOnlyChangesMark", "5 + *", "5", "×", "", nullptr},
    {"OperatorChangeReplacesOperator", "5 + * 3 =", "15", "＝", "", nullptr},
    {"SubtractMark", "9 -", "9", "－", "", nullptr},
    {"DivideMark", "9 /", "9", "÷", "", nullptr},
    {"MarkStaysWhileTypingOperand", "9 / 4", "4", "÷", "", nullptr},
    {"OneThird", "1 / 3 =", "0.333333333333333", "＝", "", nullptr},
    {"NegativeResult", "3 - 5 =", "-2", "＝", "", nullptr},
    {"ResultKeepsAllDigits", "1234567890 * 1234567890 =", "1.52415787501905E18", "＝", "", nullptr},
    {"RepeatFirstEquals", "5 + 3 =", "8", "＝", "", nullptr},
    {"RepeatSecondEqualsRearms", "5 + 3 = =", "8", "＝", "", nullptr},
    {"RepeatThirdEqualsDoubles", "5 + 3 = = =", "16", "＝", "", nullptr},
    {"TypedAfterResultClearsMark", "5 + 3 = 7", "7", "", "", nullptr},
    {"TypedAfterResultEqualsKeeps", "5 + 3 = 7 =", "7", "", "", nullptr},
    {"TypedAfterResultRepeatsOperator", "5 + 3 = 7 = =", "14", "＝", "", nullptr},
    {"EqualsAtStartThenOperator", "= 3 +", "3", "＋", "", nullptr},
    {"EqualsAtStartThenSum", "= 3 + 2 =", "5", "＝", "", nullptr},
    // "E" paths
    {"DivideByZeroEquals", "1 / 0 =", "E", "＝", "", "0"},
    {"DivideByZeroOperator", "1 / 0 +", "E", "＋", "", "0"},
    {"DivideByZeroLeavesZero", "1 / 0 + 4 =", "4", "＝", "", nullptr},
    {"DigitAfterErrorStartsNewNumber", "1 / 0 = 7", "7", "", "", "7"},
    {"DivideByZeroLeavesNoLastOperator", "1 / 0 = 7 = =", "7", "", "", nullptr},
    {"RootOfNegativeIsError", "3 - 5 = R", "E", "", "", "0"},
    {"DigitAfterRootErrorStartsNewNumber", "3 - 5 = R 4 + 1 =", "5", "＝", "", nullptr},
    // Square root
    {"RootOfTwo", "2 R", "1.4142135623731", "＝", "", "0"},
    {"RootOfNine", "9 R", "3", "＝", "", nullptr},
    {"RootTakesNonZeroAccumulator", "5 + 9 R", "2.23606797749979", "＝", "", nullptr},
    {"RootMakesPendingOperatorLast", "5 + 9 R = =", "4.47213595499958", "＝", "", nullptr},
    // Memory
    {"MemoryAddKeepsDisplay", "5 M+", "5", "", "Ｍ", "0"},
    {"MemoryAddTwiceRecall", "5 M+ 3 M+ MR", "8", "", "Ｍ", "0"},
    {"MemoryAddCompletesPending", "2 + 3 M+", "5", "", "Ｍ", nullptr},
    {"MemoryAddStoresPendingResult", "2 + 3 M+ AC MR", "5", "", "Ｍ", nullptr},
    {"MemoryAddReadsShownResult", "5 + 3 = M+ MR", "8", "", "Ｍ", nullptr},
    {"MemorySubtract", "5 M- MR", "-5", "", "Ｍ", nullptr},
    {"MemoryRecallEmptyShowsZero", "MR", "0", "", "", nullptr},
    {"MemoryRecallEmptyKeepsPending", "5 + MR 3 =", "8", "＝", "", nullptr},
    {"MemoryRecallCompletesPending", "2 M+ 5 * MR", "10", "", "Ｍ", nullptr},
    {"MemoryClearShowsMemory", "5 M+ MC", "5", "", "", "0"},
    {"MemoryClearEmptiesMemory", "5 M+ MC MR", "0", "", "", nullptr},
    {"MemoryClearOperatorKeepsValue", "5 M+ MC +", "5", "＋", "", nullptr},
    {"MemoryClearValueGoesOn", "5 M+ MC + 3 =", "8", "＝", "", nullptr},
    // AC and C
    {"AllClearKeepsMemory", "5 M+ 2 AC MR", "5", "", "Ｍ", nullptr},
    {"AllClearDropsPending", "5 + AC", "0", "", "", "0"},
    {"AllClearDropsPendingForGood", "5 + AC 3 =", "3", "", "", nullptr},
    {"ClearKeepsPendingMark", "5 + 7 C", "0", "＋", "", "0"},
    {"ClearKeepsPendingOperator", "5 + 7 C 3 =", "8", "＝", "", nullptr},
    {"ClearThenOperatorOnlyReplaces", "5 + 7 C * 3 =", "15", "＝", "", nullptr},
};

class CalcKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(CalcKeyTest, ShowsTextAndMarks)
{
    const KeyCase& Case = GetParam();
    // A fresh engine for each case, so that no memory or pending operator carries over from
    // another one.
    CalcEngine Engine;
    pressAll(Engine, Case.Keys);
    EXPECT_EQ(Engine.shownText().toStdString(), Case.Shown);
    EXPECT_EQ(Engine.operatorMark().toStdString(), Case.OperatorMark);
    EXPECT_EQ(Engine.memoryMark().toStdString(), Case.MemoryMark);
    // The guard is needed because comparing a std::string with a null pointer is undefined.
    if (Case.Entry) {
        EXPECT_EQ(Engine.entryText().toStdString(), Case.Entry);
    }
}

// The generator names each test after its case, so a single sequence can be picked with a test
// filter instead of by its index in the table.
INSTANTIATE_TEST_SUITE_P(Sequences, CalcKeyTest, testing::ValuesIn(KeyCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(CalcEngine, BalloonOfEachKey)
{
    // One engine serves the whole test, so each press starts from the state the earlier ones left.
    // Only the balloon is looked at here, not the shown text.
    CalcEngine Engine;
    using B = CalcEngine::Balloon;
    CalcEngine::KeyResult Result = Engine.press(CalcKey::Digit7);
    EXPECT_EQ(Result.BalloonChange, B::Digit);
    EXPECT_EQ(Result.Digit, 7);
    Result = Engine.press(CalcKey::Digit0);
    EXPECT_EQ(Result.BalloonChange, B::Digit);
    EXPECT_EQ(Result.Digit, 0);
    // The point asks for an exclamation although it is typed like a digit. AC and None are left
    // out because they behave differently: AC empties the balloon and None leaves it as it is.
    for (const CalcKey Key : {CalcKey::Point, CalcKey::Equals, CalcKey::Add, CalcKey::Subtract,
                              CalcKey::Multiply, CalcKey::Divide, CalcKey::Clear, CalcKey::SquareRoot,
                              CalcKey::MemoryAdd, CalcKey::MemorySubtract, CalcKey::MemoryRecall,
                              CalcKey::MemoryClear})
        EXPECT_EQ(Engine.press(Key).BalloonChange, B::Exclamation) << int(Key);
    EXPECT_EQ(Engine.press(CalcKey::AllClear).BalloonChange, B::Empty);
    EXPECT_EQ(Engine.press(CalcKey::None).BalloonChange, B::Unchanged);
    // AC above has set the entry back to "0", so these ten digits fill it exactly and the next
    // digit is the eleventh.
    pressAll(Engine, "1234567890");
    EXPECT_EQ(Engine.press(CalcKey::Digit1).BalloonChange, B::Unchanged); // refused: entry full
}

TEST(CalcEngine, ResetGivesStartState)
{
    CalcEngine Engine;
    // Leaves something in many places at once: 5 in the memory, a multiplication pending, an
    // operand being typed, and an earlier sum and root behind them. Unlike AC, which keeps the
    // memory, reset has to clear that too.
    pressAll(Engine, "5 M+ 2 + 3 = R 4 * 2");
    Engine.reset();
    EXPECT_EQ(Engine.shownText(), QStringLiteral("0"));
    EXPECT_EQ(Engine.entryText(), QStringLiteral("0"));
    EXPECT_TRUE(Engine.operatorMark().isEmpty());
    EXPECT_TRUE(Engine.memoryMark().isEmpty());
    EXPECT_EQ(Engine.accumulator(), 0.0L);
    EXPECT_EQ(Engine.operand(), 0.0L);
    EXPECT_EQ(Engine.memory(), 0.0L);
    EXPECT_EQ(Engine.memoryArg(), 0.0L);
    // A blank stands for no operator, both for the pending one and for the one that "=" would
    // repeat.
    EXPECT_EQ(Engine.pendingOp(), ' ');
    EXPECT_EQ(Engine.lastOp(), ' ');
    EXPECT_FALSE(Engine.operatorJustPressed());
}

// Memory add and subtract with "E" on the display read the text "E": the conversion error, and
// nothing else of the key happens.
TEST(CalcEngine, MemoryKeyOnErrorDisplayIsConversionError)
{
    CalcEngine Engine;
    // The memory gets a value other than zero first, so that a key which changed or cleared it
    // would be noticed.
    pressAll(Engine, "2 M+ 1 / 0 =");
    // Both keys are pressed on the same engine without AC between them, so the second also shows
    // that the first left the "E" standing. The message is the one CalcParseNumber gives for a
    // text without a digit.
    for (const CalcKey Key : {CalcKey::MemoryAdd, CalcKey::MemorySubtract}) {
        const CalcEngine::KeyResult Result = Engine.press(Key);
        EXPECT_EQ(Result.Error, QStringLiteral("'E' is not a valid floating point value"));
        EXPECT_EQ(Result.BalloonChange, CalcEngine::Balloon::Exclamation);
        EXPECT_EQ(Engine.memory(), 2.0L);
        EXPECT_EQ(Engine.shownText(), QStringLiteral("E"));
        EXPECT_EQ(Engine.operatorMark(), QStringLiteral("＝"));
    }
}

// Squares 10 with "* =" until the result leaves the range: 10^4096 is the last that fits.
TEST(CalcEngine, RepeatedSquaringOverflowKeepsLastResult)
{
    CalcEngine Engine;
    pressAll(Engine, "10");
    CalcEngine::KeyResult Result;
    int Squarings = 0;
    // The limit of 20 only ends the loop if no overflow is ever reported. The break comes before
    // the increment, so Squarings counts the successful ones: twelve lead from 10^1 to 10^4096,
    // and the thirteenth would need 10^8192. This expects a long double that reaches about
    // 1.19E4932.
    for (; Squarings < 20; ++Squarings) {
        pressAll(Engine, "*");
        Result = Engine.press(CalcKey::Equals);
        if (!Result.Error.isEmpty())
            break;
        ASSERT_TRUE(std::isfinite(Engine.accumulator()));
    }
    EXPECT_EQ(Squarings, 12);
    EXPECT_EQ(Result.Error, QStringLiteral("Floating point overflow"));
    EXPECT_EQ(Engine.shownText(), QStringLiteral("1E4096"));
    // Compared as text because 10^4096 has no exact long double; rounding to 15 digits hides the
    // small error the squarings leave.
    EXPECT_EQ(CalcFormatNumber(Engine.accumulator()), QStringLiteral("1E4096"));

    // Without AC: another operator replaces the failed one and works from the kept value.
    pressAll(Engine, "/ 1000000000 =");
    // 10^4096 / 10^9 = 10^4087, so the failed multiplication has not touched the accumulator.
    EXPECT_EQ(Engine.shownText(), QStringLiteral("1E4087"));
    EXPECT_EQ(Engine.operatorMark(), QStringLiteral("＝"));

    pressAll(Engine, "AC 2 + 3 =");
    EXPECT_EQ(Engine.shownText(), QStringLiteral("5"));
}

// Overflow in the memory and in an operator key chain.
TEST(CalcEngine, MemoryAndOperatorOverflowKeepPreviousValues)
{
    CalcEngine Engine;
    pressAll(Engine, "10 * = * = * = * = * = * = * = * = * = * = * = * = *"); // 10^4096, × pending
    // An entry holds ten digits, so 10^9 is the largest power of ten that can be typed, and the
    // range has to be climbed in steps: 4096 + 92 * 9 = 4924, and the 10^8 that follows gives
    // 4932. Each "*" completes the multiplication before it.
    for (int i = 0; i < 92; ++i)
        pressAll(Engine, "1000000000 *");
    pressAll(Engine, "100000000 =");
    // Stops the test here if the value was not reached, since everything below depends on being
    // this close to the limit.
    ASSERT_EQ(Engine.shownText(), QStringLiteral("1E4932"));

    pressAll(Engine, "M+");
    // The sum would be 2E4932, above the largest long double of about 1.19E4932, so the memory has
    // to keep its first value.
    CalcEngine::KeyResult Result = Engine.press(CalcKey::MemoryAdd); // reads the shown 1E4932 again
    EXPECT_EQ(Result.Error, QStringLiteral("Floating point overflow"));
    EXPECT_EQ(CalcFormatNumber(Engine.memory()), QStringLiteral("1E4932"));
    EXPECT_EQ(Engine.shownText(), QStringLiteral("1E4932"));

    pressAll(Engine, "MR * 10");
    // Completes 10^4932 * 10, which is out of range. It is pressed directly because pressAll would
    // count the expected error as a failure.
    Result = Engine.press(CalcKey::Multiply);
    EXPECT_EQ(Result.Error, QStringLiteral("Floating point overflow"));
    EXPECT_EQ(Engine.shownText(), QStringLiteral("10")); // the typed operand, never "inf"
    EXPECT_EQ(CalcFormatNumber(Engine.accumulator()), QStringLiteral("1E4932"));

    // AC drops the failed multiplication but keeps the memory, so MR brings 10^4932 back and the
    // division gives 10^4923.
    pressAll(Engine, "AC MR / 1000000000 =");
    EXPECT_EQ(Engine.shownText(), QStringLiteral("1E4923"));
}

struct KeyboardCase {
    int QtKey;
    // Whether the key event carries Qt's keypad modifier.
    bool Keypad;
    CalcKey Key;
};

TEST(CalcKeyboard, MapsKeysOfTheTable)
{
    // 5, the point, plus and slash are listed with and without the keypad, because the same Qt key
    // counts only when it comes from the keypad. Escape and the function keys work without it, and
    // F2 and A stand for keys that do nothing.
    const KeyboardCase Cases[] = {
        {Qt::Key_0, true, CalcKey::Digit0},       {Qt::Key_5, true, CalcKey::Digit5},
        {Qt::Key_9, true, CalcKey::Digit9},       {Qt::Key_5, false, CalcKey::None},
        {Qt::Key_Period, true, CalcKey::Point},   {Qt::Key_Period, false, CalcKey::None},
        {Qt::Key_Return, false, CalcKey::Equals}, {Qt::Key_Enter, true, CalcKey::Equals},
        {Qt::Key_Plus, true, CalcKey::Add},       {Qt::Key_Plus, false, CalcKey::None},
        {Qt::Key_Minus, true, CalcKey::Subtract}, {Qt::Key_Asterisk, true, CalcKey::Multiply},
        {Qt::Key_Slash, true, CalcKey::Divide},   {Qt::Key_Slash, false, CalcKey::None},
        {Qt::Key_Escape, false, CalcKey::AllClear}, {Qt::Key_F1, false, CalcKey::Clear},
        {Qt::Key_F4, false, CalcKey::SquareRoot}, {Qt::Key_F5, false, CalcKey::MemoryClear},
        {Qt::Key_F6, false, CalcKey::MemoryRecall}, {Qt::Key_F7, false, CalcKey::MemorySubtract},
        {Qt::Key_F8, false, CalcKey::MemoryAdd},  {Qt::Key_F2, false, CalcKey::None},
        {Qt::Key_A, false, CalcKey::None},
    };
    for (const KeyboardCase& Case : Cases) {
        const Qt::KeyboardModifiers Modifiers = Case.Keypad ? Qt::KeypadModifier : Qt::NoModifier;
        // The key code is printed in hexadecimal, the form in which Qt's own key list gives it.
        EXPECT_EQ(CalcKeyOfKeyboard(Case.QtKey, Modifiers), Case.Key) << std::hex << Case.QtKey;
    }
    // Shift is not looked at.
    EXPECT_EQ(CalcKeyOfKeyboard(Qt::Key_F8, Qt::ShiftModifier), CalcKey::MemoryAdd);
}

TEST(CalcKeyboard, ButtonsAndDigitCodes)
{
    // The numbers are those of kKeyPlaces, where 1 to 9 are the digits and "0" is button 10, after
    // the 9.
    EXPECT_EQ(CalcKeyOfButton(1), CalcKey::Digit1);
    EXPECT_EQ(CalcKeyOfButton(9), CalcKey::Digit9);
    EXPECT_EQ(CalcKeyOfButton(10), CalcKey::Digit0);
    EXPECT_EQ(CalcKeyOfButton(11), CalcKey::Point);
    EXPECT_EQ(CalcKeyOfButton(12), CalcKey::Equals);
    EXPECT_EQ(CalcKeyOfButton(16), CalcKey::Divide);
    EXPECT_EQ(CalcKeyOfButton(17), CalcKey::AllClear);
    EXPECT_EQ(CalcKeyOfButton(20), CalcKey::MemoryAdd);
    EXPECT_EQ(CalcKeyOfButton(21), CalcKey::MemorySubtract);
    EXPECT_EQ(CalcKeyOfButton(23), CalcKey::MemoryClear);
    // Just outside the 23 buttons on either side.
    EXPECT_EQ(CalcKeyOfButton(0), CalcKey::None);
    EXPECT_EQ(CalcKeyOfButton(24), CalcKey::None);
    // The digit zero has the code 80, while 0 itself means no key.
    EXPECT_EQ(CalcDigitKey(80), CalcKey::Digit0);
    EXPECT_EQ(CalcDigitKey(3), CalcKey::Digit3);
    EXPECT_EQ(CalcDigitKey(0), CalcKey::None);
    EXPECT_EQ(CalcDigitKey(10), CalcKey::None);
}

// A keyboard key that ends with an error leaves nothing behind: the next on-screen digit is
// entered as usual.
TEST(CalcKeyboard, KeyEndingInErrorDoesNotSwallowNextDigit)
{
    CalcEngine Engine;
    pressAll(Engine, "1 / 0 =");
    const CalcEngine::KeyResult Failed = Engine.press(CalcKeyOfKeyboard(Qt::Key_F8, Qt::NoModifier));
    // Without this error the steps below would prove nothing, so the test ends here if it is
    // missing.
    ASSERT_FALSE(Failed.Error.isEmpty());
    const CalcEngine::KeyResult Typed = Engine.press(CalcKeyOfButton(7));
    EXPECT_EQ(Typed.BalloonChange, CalcEngine::Balloon::Digit);
    EXPECT_EQ(Engine.shownText(), QStringLiteral("7"));

    pressAll(Engine, "AC");
    // Maps to CalcKey::None, which must not disturb the digits that follow. The zero typed next is
    // replaced by the 4, so "4" is shown and not "04".
    Engine.press(CalcKeyOfKeyboard(Qt::Key_A, Qt::NoModifier)); // no key of the calculator
    Engine.press(CalcDigitKey(80));
    Engine.press(CalcDigitKey(4));
    EXPECT_EQ(Engine.shownText(), QStringLiteral("4"));
}

} // namespace
