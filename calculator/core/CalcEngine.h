#pragma once
// The calculator's arithmetic, with no widget in it.
//
// Data flow: a key, from an on-screen button (CalcKeyOfButton, CalcDigitKey) or from the keyboard
// (CalcKeyOfKeyboard), is handed to CalcEngine::press() as a CalcKey and runs that key's steps to
// the end. The steps change the registers (Accumulator, Operand, Memory, the pending and last
// operator) and the entry text, the number being typed; every display refresh copies the entry
// text into the shown text. The window then draws shownText() with operatorMark() and
// memoryMark() over it, changes the speech balloon as press() says, and shows press()'s error
// text, if any, in a message box. Nothing outlives a key but the engine's own registers.

#include "CalcNumberText.h"

#include <QString>
#include <Qt>

namespace kd::calc {

enum class CalcKey {
    None,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Point,
    Equals,
    Add, Subtract, Multiply, Divide,
    AllClear,       // AC
    Clear,          // C
    SquareRoot,
    MemoryAdd,      // M+
    MemorySubtract, // M−
    MemoryRecall,   // MR
    MemoryClear,    // MC
};

// The key of on-screen button SpeedButton<Number> (1 … 23); None for any other number.
CalcKey CalcKeyOfButton(int Number);

// The digit key of a digit code (1 … 9, and 80 for the digit 0); None for any other code.
CalcKey CalcDigitKey(int Code);

// The key of a keyboard key: the numeric keypad's digits, point and + − * /, Enter or Return (=),
// Esc (AC), F1 (C), F4 (√), F5 (MC), F6 (MR), F7 (M−), F8 (M+). Every other key, the digit row of
// the main keyboard included, is None. Shift and the other modifiers are not looked at.
CalcKey CalcKeyOfKeyboard(int QtKey, Qt::KeyboardModifiers Modifiers);

class CalcEngine {
public:
    // What a key asks of the speech balloon.
    enum class Balloon {
        Unchanged,   // no key ran (None, or a digit refused by a full entry)
        Empty,       // AC
        Digit,       // a digit key: the balloon of KeyResult::Digit
        Exclamation, // every other key: a random exclamation
    };

    struct KeyResult {
        Balloon BalloonChange = Balloon::Unchanged;
        int Digit = 0;  // 0 … 9 with Balloon::Digit
        QString Error;  // message-box text when the key ended early with an error, else empty
    };

    CalcEngine();

    // The start state: entry "0", shown "0", marks empty, registers 0, no pending or last operator.
    void reset();

    // Runs one key. An error ("Floating point overflow", or a shown "E" read by M+ or M−) stops the
    // key's remaining steps; the registers keep their values from before the failing step.
    KeyResult press(CalcKey Key);

    const QString& entryText() const { return Entry; }     // the number being typed
    const QString& shownText() const { return Shown; }     // what the display shows, whole
    const QString& operatorMark() const { return Label1; } // "", "＋", "－", "×", "÷" or "＝"
    const QString& memoryMark() const { return Label2; }   // "" or "Ｍ"

    long double accumulator() const { return Accumulator; }
    long double operand() const { return Operand; }
    long double memory() const { return Memory; }
    long double memoryArg() const { return MemoryArg; }
    char pendingOp() const { return PendingOp; }
    char lastOp() const { return LastOp; }
    bool operatorJustPressed() const { return OperatorJustPressed; }

    static constexpr int EntryLimit = 10; // characters; digits beyond it are refused

private:
    bool digitKey(int Digit);
    void pointKey();
    void operatorKey(char Op, const QString& Mark);
    void equalsKey();
    void allClearKey();
    void clearKey();
    void squareRootKey();
    void memoryKey(int Sign);
    void memoryRecallKey();
    void memoryClearKey();

    void Compute();
    void refresh() { Shown = Entry; }
    void showError(); // "E" on the display and the calculation cleared

    long double Accumulator = 0;
    long double Operand = 0;
    long double Memory = 0;
    long double MemoryArg = 0;
    char PendingOp = ' ';
    char LastOp = ' ';
    bool OperatorJustPressed = false;
    QString Entry;  // the window's Edit1
    QString Shown;  // the window's Edit2
    QString Label1; // operator mark
    QString Label2; // memory mark
};

}  // namespace kd::calc
