// Colour text on any value the settings file may hold: a text reads as a colour or as nothing;
// a colour is written as its identifier or as "$" and eight upper-case hexadecimal digits, and
// reads back as the same colour; the screen colour of any value is a colour of three bytes.
// The same bytes read as the settings file: the editor's font and background read, written and
// read again are the same, a colour that named nothing is reported and read again names the
// default; reading takes time linear in the file's size.

#include "ColorText.h"
#include "Cp932.h"
#include "DiarySettings.h"
#include "FuzzCheck.h"
#include "IniFile.h"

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

void checkSettings(const QByteArray& bytes)
{
    kd::IniFile ini{QString()};
    kd::fuzz::TimeBudget budget;
    ini.setBytes(bytes);
    QString fontProblem, backgroundProblem;
    const EditorFont font = readEditorFont(ini, &fontProblem);
    const ColorValue background = readBackground(ini, &backgroundProblem);
    budget.check(size_t(bytes.size()));

    const QString fontColor = ini.readString(QStringLiteral("Font"), QStringLiteral("Color"));
    KD_FUZZ_CHECK(fontProblem.isEmpty()
                  == (!ini.valueExists(QStringLiteral("Font"), QStringLiteral("Color"))
                      || colorFromText(fontColor).has_value()));
    KD_FUZZ_CHECK(fontProblem.isEmpty() || font.color == clBlack);
    KD_FUZZ_CHECK(backgroundProblem.isEmpty() || background == clWhite);

    kd::IniFile out{QString()};
    writeEditorFont(out, font);
    writeBackground(out, background);
    kd::IniFile again{QString()};
    again.setBytes(out.toBytes());
    QString problem;
    EditorFont back = readEditorFont(again, &problem);
    KD_FUZZ_CHECK(problem.isEmpty());
    EditorFont expected = font;
    // A new file is code page 932: bytes that were no characters, and characters of a UTF-8 file
    // that it lacks, come back as "?".
    expected.name = kd::cp932::storable(expected.name);
    KD_FUZZ_CHECK(back == expected);
    KD_FUZZ_CHECK(readBackground(again, &problem) == background && problem.isEmpty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    const QString text = kd::cp932::decode(bytes);
    kd::fuzz::TimeBudget budget;
    const std::optional<ColorValue> value = colorFromText(text);
    budget.check(size);
    if (value) checkValue(*value);

    if (size >= 4) {
        ColorValue raw;
        std::memcpy(&raw, data, 4);
        checkValue(raw);
    }
    checkSettings(bytes);
    return 0;
}
