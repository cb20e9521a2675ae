// A plan file on any bytes: its caption and a day's fields read without fail; the fields written
// back come back as written, each one line without control characters; and writing them again
// changes no byte.

#include "IniFile.h"
#include "PlanFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

// Bytes that are no CP932 character read as U+FFFD, and are written as "?" in a line written anew
// (a line the writing leaves alone keeps its bytes).
QString asWritten(QString text) { return text.replace(QChar(0xFFFD), QLatin1Char('?')); }

// The reader drops characters up to U+0020 at both ends of a value.
QString trimmedAsRead(const QString& text)
{
    int begin = 0;
    int end = int(text.size());
    while (begin < end && text[begin].unicode() <= 32) ++begin;
    while (end > begin && text[end - 1].unicode() <= 32) --end;
    return text.mid(begin, end - begin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kd::calapp;
    kd::IniFile plan{QString()};
    plan.setBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    // The day the file names, else its last section, else a day of the planner's own form.
    QString caption = readCaption(plan);
    if (caption.isEmpty() && !plan.readSections().isEmpty()) caption = plan.readSections().last();
    if (caption.isEmpty()) caption = dayCaption(2006, 3, 3);

    const DayFields fields = readDay(plan, caption);
    writeCaption(plan, caption);
    writeDay(plan, caption, fields);
    const QByteArray written = plan.toBytes();

    kd::IniFile again{QString()};
    again.setBytes(written);
    const QString section = again.sectionExists(caption) ? caption : asWritten(caption);
    const DayFields back = readDay(again, section);
    const auto keptOrWritten = [](const QString& back, const QString& value) {
        const QString clean = withoutControls(value);
        return back == trimmedAsRead(clean) || back == trimmedAsRead(asWritten(clean));
    };
    for (std::size_t i = 0; i < back.size(); ++i) {
        check(withoutControls(back[i]) == back[i]);
        check(keptOrWritten(back[i], fields[i]));
    }
    check(keptOrWritten(readCaption(again), caption));

    writeDay(again, section, back);
    check(again.toBytes() == written);
    return 0;
}
