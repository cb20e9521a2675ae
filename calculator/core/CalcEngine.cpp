#include "CalcEngine.h"

#include <cmath>
#include <iterator>

namespace kd::calc {

namespace {

const QString MarkAdd = QStringLiteral("＋");
const QString MarkSubtract = QStringLiteral("－");
const QString MarkMultiply = QStringLiteral("×");
const QString MarkDivide = QStringLiteral("÷");
const QString MarkEquals = QStringLiteral("＝");
const QString MarkMemory = QStringLiteral("Ｍ");

CalcKey digitKeyOf(int Digit) { return CalcKey(int(CalcKey::Digit0) + Digit); }

// A result that left the range of long double raises the overflow error; the caller has not
// stored it yet, so the register keeps its previous value.
long double checked(long double Result)
{
    if (!std::isfinite(Result))
        throw CalcError(CalcOverflowText);
    return Result;
}

} // namespace

CalcKey CalcKeyOfButton(int Number)
{
    static const CalcKey Keys[] = {
        CalcKey::Digit1, CalcKey::Digit2, CalcKey::Digit3, CalcKey::Digit4, CalcKey::Digit5,
        CalcKey::Digit6, CalcKey::Digit7, CalcKey::Digit8, CalcKey::Digit9, CalcKey::Digit0,
        CalcKey::Point, CalcKey::Equals, CalcKey::Add, CalcKey::Subtract, CalcKey::Multiply,
        CalcKey::Divide, CalcKey::AllClear, CalcKey::Clear, CalcKey::SquareRoot,
        CalcKey::MemoryAdd, CalcKey::MemorySubtract, CalcKey::MemoryRecall, CalcKey::MemoryClear,
    };
    if (Number < 1 || Number > int(std::size(Keys)))
        return CalcKey::None;
    return Keys[Number - 1];
}

CalcKey CalcDigitKey(int Code)
{
    if (Code == 80)
        return CalcKey::Digit0;
    if (Code >= 1 && Code <= 9)
        return digitKeyOf(Code);
    return CalcKey::None;
}

CalcKey CalcKeyOfKeyboard(int QtKey, Qt::KeyboardModifiers Modifiers)
{
    if (Modifiers.testFlag(Qt::KeypadModifier)) {
        if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
            return digitKeyOf(QtKey - Qt::Key_0);
        switch (QtKey) {
        case Qt::Key_Period:
        case Qt::Key_Comma: // the keypad's decimal key on layouts that give it a comma
            return CalcKey::Point;
        case Qt::Key_Plus: return CalcKey::Add;
        case Qt::Key_Minus: return CalcKey::Subtract;
        case Qt::Key_Asterisk: return CalcKey::Multiply;
        case Qt::Key_Slash: return CalcKey::Divide;
        default: break;
        }
    }
    switch (QtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return CalcKey::Equals;
    case Qt::Key_Escape: return CalcKey::AllClear;
    case Qt::Key_F1: return CalcKey::Clear;
    case Qt::Key_F4: return CalcKey::SquareRoot;
    case Qt::Key_F5: return CalcKey::MemoryClear;
    case Qt::Key_F6: return CalcKey::MemoryRecall;
    case Qt::Key_F7: return CalcKey::MemorySubtract;
    case Qt::Key_F8: return CalcKey::MemoryAdd;
    default: return CalcKey::None;
    }
}

CalcEngine::CalcEngine() { reset(); }

void CalcEngine::reset()
{
    Accumulator = 0;
    Operand = 0;
    Memory = 0;
    MemoryArg = 0;
    PendingOp = ' ';
    LastOp = ' ';
    OperatorJustPressed = false;
    Label1.clear();
    Label2.clear();
    Entry = QStringLiteral("0");
    refresh();
}

CalcEngine::KeyResult CalcEngine::press(CalcKey Key)
{
    KeyResult Result;
    try {
        switch (Key) {
        case CalcKey::None:
            break;
        case CalcKey::Digit0: case CalcKey::Digit1: case CalcKey::Digit2: case CalcKey::Digit3:
        case CalcKey::Digit4: case CalcKey::Digit5: case CalcKey::Digit6: case CalcKey::Digit7:
        case CalcKey::Digit8: case CalcKey::Digit9: {
            const int Digit = int(Key) - int(CalcKey::Digit0);
            if (digitKey(Digit)) {
                Result.BalloonChange = Balloon::Digit;
                Result.Digit = Digit;
            }
            break;
        }
        case CalcKey::AllClear:
            Result.BalloonChange = Balloon::Empty;
            allClearKey();
            break;
        default:
            // Every other key shows its exclamation first, so it stays even when the key fails.
            Result.BalloonChange = Balloon::Exclamation;
            switch (Key) {
            case CalcKey::Point: pointKey(); break;
            case CalcKey::Equals: equalsKey(); break;
            case CalcKey::Add: operatorKey('+', MarkAdd); break;
            case CalcKey::Subtract: operatorKey('-', MarkSubtract); break;
            case CalcKey::Multiply: operatorKey('*', MarkMultiply); break;
            case CalcKey::Divide: operatorKey('/', MarkDivide); break;
            case CalcKey::Clear: clearKey(); break;
            case CalcKey::SquareRoot: squareRootKey(); break;
            case CalcKey::MemoryAdd: memoryKey(+1); break;
            case CalcKey::MemorySubtract: memoryKey(-1); break;
            case CalcKey::MemoryRecall: memoryRecallKey(); break;
            case CalcKey::MemoryClear: memoryClearKey(); break;
            default: break;
            }
            break;
        }
    } catch (const CalcError& Error) {
        Result.Error = Error.message();
    }
    return Result;
}

bool CalcEngine::digitKey(int Digit)
{
    if (Entry.size() >= EntryLimit)
        return false;
    // While an operator is pending its mark stays during the entry of the right operand.
    if (PendingOp == ' ')
        Label1.clear();
    const QChar Character(char16_t(u'0' + Digit));
    if (Entry == QLatin1String("0"))
        Entry = Character; // no leading zeros; "0." keeps its zero
    else
        Entry += Character;
    OperatorJustPressed = false;
    refresh();
    return true;
}

void CalcEngine::pointKey()
{
    // No length test and no refresh: the point is drawn with the next digit.
    if (!Entry.contains(QLatin1Char('.')))
        Entry += QLatin1Char('.');
}

void CalcEngine::operatorKey(char Op, const QString& Mark)
{
    if (OperatorJustPressed) {
        // No number typed since the last operator: only replace the pending operator.
        Label1 = Mark;
        PendingOp = Op;
        return;
    }
    if (PendingOp == ' ')
        Accumulator = CalcParseNumber(Entry);
    else
        Operand = CalcParseNumber(Entry);
    Compute();
    Label1 = Mark;
    Entry = QStringLiteral("0");
    PendingOp = Op;
    OperatorJustPressed = true;
}

void CalcEngine::equalsKey()
{
    if (PendingOp == ' ') {
        // Nothing to compute: take a freshly typed number as the accumulator (a shown result
        // stays) and re-arm the last operator, so that the next "=" repeats it.
        if (!OperatorJustPressed)
            Accumulator = CalcParseNumber(Entry);
        PendingOp = LastOp;
        return;
    }
    // With no number typed since the operator, the accumulator is its own right operand.
    Operand = OperatorJustPressed ? Accumulator : CalcParseNumber(Entry);
    Compute();
    Label1 = MarkEquals;
    Entry = QStringLiteral("0");
    LastOp = PendingOp;
    PendingOp = ' ';
    OperatorJustPressed = true;
}

void CalcEngine::allClearKey()
{
    Label1.clear();
    Operand = 0;
    Accumulator = 0;
    PendingOp = ' ';
    OperatorJustPressed = false;
    Entry = QStringLiteral("0");
    refresh();
}

void CalcEngine::clearKey()
{
    // Clears the number being typed only; the pending operator and the accumulator stay.
    OperatorJustPressed = true;
    Entry = QStringLiteral("0");
    refresh();
}

void CalcEngine::squareRootKey()
{
    if (Accumulator < 0) {
        showError();
        Entry = QStringLiteral("0");
        return;
    }
    // The root of the accumulator whenever it is non-zero, even with a number typed since.
    const long double Root =
        std::sqrt(Accumulator != 0 ? Accumulator : CalcParseNumber(Entry));
    Entry = CalcFormatNumber(Root);
    refresh();
    Label1 = MarkEquals;
    Entry = QStringLiteral("0");
    Accumulator = Root;
    LastOp = PendingOp;
    PendingOp = ' ';
    OperatorJustPressed = true;
}

void CalcEngine::memoryKey(int Sign)
{
    if (PendingOp == ' ') {
        MemoryArg = CalcParseNumber(Shown); // the number on the display, not the entry
    } else {
        equalsKey();
        MemoryArg = Accumulator;
    }
    Label1.clear();
    Label2 = MarkMemory;
    Memory = checked(Sign > 0 ? Memory + MemoryArg : Memory - MemoryArg);
    // The display is not refreshed and keeps the number.
    Entry = QStringLiteral("0");
    Accumulator = 0;
    OperatorJustPressed = false;
    PendingOp = ' ';
}

void CalcEngine::memoryRecallKey()
{
    Label1.clear();
    if (Memory == 0) {
        Entry = QStringLiteral("0");
        refresh();
        return;
    }
    Label2 = MarkMemory;
    Entry = CalcFormatNumber(Memory);
    refresh();
    if (PendingOp == ' ')
        Accumulator = Memory;
    else
        Operand = Memory;
    Compute();
    Entry = QStringLiteral("0");
    LastOp = PendingOp;
    PendingOp = ' ';
    OperatorJustPressed = true;
}

void CalcEngine::memoryClearKey()
{
    // The memory's value is shown and goes on as the accumulator.
    Label1.clear();
    Label2.clear();
    Entry = CalcFormatNumber(Memory);
    refresh();
    Accumulator = Memory;
    Memory = 0;
    MemoryArg = 0;
    PendingOp = ' ';
    Entry = QStringLiteral("0");
    OperatorJustPressed = true;
}

void CalcEngine::Compute()
{
    if (PendingOp == '/' && Operand == 0) {
        showError();
        return;
    }
    long double Result = Accumulator;
    switch (PendingOp) {
    case '+': Result = Accumulator + Operand; break;
    case '-': Result = Accumulator - Operand; break;
    case '*': Result = Accumulator * Operand; break;
    case '/': Result = Accumulator / Operand; break;
    default: break;
    }
    Accumulator = checked(Result);
    OperatorJustPressed = false;
    Entry = CalcFormatNumber(Accumulator);
    refresh();
}

void CalcEngine::showError()
{
    Label1.clear();
    Operand = 0;
    Accumulator = 0;
    PendingOp = ' ';
    OperatorJustPressed = false;
    Entry = QStringLiteral("E");
    refresh();
}

}  // namespace kd::calc
