// Colour text on any value the settings file may hold: a text reads as a colour or as nothing;
// a colour is written as its identifier or as "$" and eight upper-case hexadecimal digits, and
// reads back as the same colour; the screen colour of any value is a colour of three bytes.

#include "ColorText.h"
#include "Cp932.h"
#include "FuzzCheck.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstring>

using namespace kd::diary;

namespace {

void checkValue(ColorValue value)
{
    const QString text = colorToText(value);
    static const QRegularExpression form(QStringLiteral("^(cl[A-Za-z0-9]+|\\$[0-9A-F]{8})$"));
    KD_FUZZ_CHECK(form.match(text).hasMatch());
    KD_FUZZ_CHECK(colorFromText(text) == value);
    KD_FUZZ_CHECK(colorFromText(text.toLower()) == value);
    KD_FUZZ_CHECK(colorFromText(QStringLiteral("  ") + text + QStringLiteral("\t")) == value);

    const std::uint32_t rgb = toRgb(value, 0x123456);
    KD_FUZZ_CHECK(rgb <= 0xFFFFFF);
    if (value <= 0xFFFFFF) KD_FUZZ_CHECK(fromRgb(rgb) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kd::cp932::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    kd::fuzz::TimeBudget budget;
    const std::optional<ColorValue> value = colorFromText(text);
    budget.check(size);
    if (value) checkValue(*value);

    if (size >= 4) {
        ColorValue raw;
        std::memcpy(&raw, data, 4);
        checkValue(raw);
    }
    return 0;
}
