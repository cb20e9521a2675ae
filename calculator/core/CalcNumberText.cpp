#include "CalcNumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace kd::calc {

namespace {

constexpr int SignificantDigits = 15;

// Within this magnitude range "%.130Le" prints the exact decimal expansion of a long double
// (at most about 90 significant digits for a 64-bit mantissa at 1E-10), so the digit after the
// fifteenth tells exactly whether the value lies below, on or above a halfway point. Outside it a
// long double can never lie exactly halfway between two 15-digit decimals (the halfway point
// would need more than 64 mantissa bits), so the C library's own correct rounding is used.
constexpr long double ExactLow = 1e-10L;
constexpr long double ExactHigh = 1e24L;
constexpr int ExactDigits = 130;

// Decimal digits and exponent of a positive finite value as printed by "%.*Le": the value is
// 0.d1d2d3... x 10^(Exponent + 1). The digits are read around whatever radix character the
// process locale puts between them.
void splitScientific(const char* Text, std::string& Digits, int& Exponent)
{
    const char* p = Text;
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            Digits.push_back(*p);
    Exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
}

// The 15 significant digits of Magnitude (> 0, finite), rounded halves away from zero, and the
// decimal exponent of the first digit.
void roundedDigits(long double Magnitude, std::string& Digits, int& Exponent)
{
    if (Magnitude >= ExactLow && Magnitude <= ExactHigh) {
        char Buffer[ExactDigits + 32];
        std::snprintf(Buffer, sizeof Buffer, "%.*Le", ExactDigits, Magnitude);
        std::string All;
        splitScientific(Buffer, All, Exponent);
        Digits = All.substr(0, SignificantDigits);
        if (All[SignificantDigits] >= '5') {
            int i = SignificantDigits - 1;
            for (; i >= 0 && Digits[i] == '9'; --i)
                Digits[i] = '0';
            if (i >= 0) {
                ++Digits[i];
            } else {
                Digits.insert(Digits.begin(), '1');
                Digits.pop_back();
                ++Exponent;
            }
        }
    } else {
        char Buffer[64];
        std::snprintf(Buffer, sizeof Buffer, "%.*Le", SignificantDigits - 1, Magnitude);
        splitScientific(Buffer, Digits, Exponent);
    }
}

// A "C" locale for reading numbers, made once.
locale_t classicLocale()
{
    static const locale_t Locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return Locale;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when Text has the form -?(digits[.digits]|.digits)([Ee][+-]?digits)?
bool isDecimalText(const std::string& Text)
{
    std::size_t i = 0;
    const std::size_t n = Text.size();
    if (i < n && Text[i] == '-')
        ++i;
    std::size_t MantissaDigits = 0;
    while (i < n && isDigit(Text[i])) { ++i; ++MantissaDigits; }
    if (i < n && Text[i] == '.') {
        ++i;
        while (i < n && isDigit(Text[i])) { ++i; ++MantissaDigits; }
    }
    if (MantissaDigits == 0)
        return false;
    if (i < n && (Text[i] == 'E' || Text[i] == 'e')) {
        ++i;
        if (i < n && (Text[i] == '+' || Text[i] == '-'))
            ++i;
        std::size_t ExponentDigits = 0;
        while (i < n && isDigit(Text[i])) { ++i; ++ExponentDigits; }
        if (ExponentDigits == 0)
            return false;
    }
    return i == n;
}

} // namespace

QString CalcFormatNumber(long double Value)
{
    if (!std::isfinite(Value))
        throw CalcError(CalcOverflowText);
    if (Value == 0)
        return QStringLiteral("0");

    std::string Digits;
    int Exponent = 0;
    roundedDigits(std::fabs(Value), Digits, Exponent);
    while (Digits.size() > 1 && Digits.back() == '0')
        Digits.pop_back();

    std::string Text = std::signbit(Value) ? "-" : "";
    if (Exponent >= -4 && Exponent < SignificantDigits) {
        if (Exponent >= 0) {
            const std::size_t IntegerDigits = std::size_t(Exponent) + 1;
            if (Digits.size() <= IntegerDigits) {
                Text += Digits + std::string(IntegerDigits - Digits.size(), '0');
            } else {
                Text += Digits.substr(0, IntegerDigits) + "." + Digits.substr(IntegerDigits);
            }
        } else {
            Text += "0." + std::string(std::size_t(-Exponent - 1), '0') + Digits;
        }
    } else {
        Text += Digits.substr(0, 1);
        if (Digits.size() > 1)
            Text += "." + Digits.substr(1);
        Text += "E" + std::to_string(Exponent);
    }
    return QString::fromLatin1(Text.data(), qsizetype(Text.size()));
}

long double CalcParseNumber(const QString& Text)
{
    const std::string Bytes = Text.toStdString();
    bool Ascii = true;
    for (const QChar c : Text)
        Ascii = Ascii && c.unicode() < 0x80;
    if (!Ascii || !isDecimalText(Bytes))
        throw CalcError("'" + Bytes + "' is not a valid floating point value");

    errno = 0;
    const long double Value = strtold_l(Bytes.c_str(), nullptr, classicLocale());
    if (errno == ERANGE && std::isinf(Value))
        throw CalcError(CalcOverflowText);
    return Value;
}

}  // namespace kd::calc
