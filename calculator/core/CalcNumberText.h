#pragma once
// Number texts of the calculator: the value shown on the display and the value read back from a
// text. Both ignore the process locale: the decimal point is always ".".

#include <QString>

#include <stdexcept>
#include <string>

namespace kd::calc {

// An error that ends a calculator key early; what() is the message-box text (UTF-8).
class CalcError : public std::runtime_error {
public:
    explicit CalcError(const std::string& Message) : std::runtime_error(Message) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// Text of the error raised when a result leaves the range of long double.
inline const char* const CalcOverflowText = "Floating point overflow";

// The text of a value in general format with 15 significant digits.
//
// The value is rounded to 15 significant digits, halves away from zero (an exact tie such as
// 12345678901234.25 becomes 12345678901234.3), and trailing zeros are dropped, with the point when
// nothing is left behind it. A negative value starts with "-"; zero (also -0) is "0". Fixed
// notation is used when the rounded magnitude is below 10^15 and at least 0.0001; otherwise
// scientific notation: "1.5E-5", "1E20", "-1.18973149535723E4932" (no plus sign, no leading
// zeros in the exponent). Throws CalcError (overflow) for infinity or NaN, which the engine never
// passes.
QString CalcFormatNumber(long double Value);

// The value of a decimal text: an optional "-", digits with at most one ".", at least one digit,
// and an optional exponent ("E" or "e", optional sign, digits); nothing else, no blanks. Rounds to
// the nearest long double. Throws CalcError "'<text>' is not a valid floating point value" for
// any other text, and CalcError (overflow) when the value is beyond the range of long double.
long double CalcParseNumber(const QString& Text);

}  // namespace kd::calc
