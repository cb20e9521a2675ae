// The install log reader on any bytes: every line it keeps is an absolute path holding no line
// break, and a log written from what it read reads back to the same lists.

#include "Cp932.h"
#include "InstallRecord.h"

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

bool plain(const QString& line)
{
    return line.startsWith(QLatin1Char('/')) && !line.contains(QLatin1Char('\n')) &&
           !line.contains(QLatin1Char('\r')) && kd::cp932::decode(kd::cp932::encode(line)) == line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList files, dirs;
    kd::setup::ParseInstallLog(bytes, &files, &dirs);
    for (const QStringList* list : {&files, &dirs})
        for (const QString& line : *list) check(line.startsWith(QLatin1Char('/')) && !line.contains(QLatin1Char('\n')));

    // Written again (the lines code page 932 holds unchanged), it reads back the same.
    bool allPlain = true;
    for (const QStringList* list : {&files, &dirs})
        for (const QString& line : *list) allPlain = allPlain && plain(line);
    if (!allPlain) return 0;
    QString text;
    for (const QString& f : files) text += f + QLatin1String("\r\n");
    text += QLatin1String(".\r\n");
    for (const QString& d : dirs) text += d + QLatin1String("\r\n");
    QStringList files2, dirs2;
    kd::setup::ParseInstallLog(kd::cp932::encode(text), &files2, &dirs2);
    check(files2 == files && dirs2 == dirs);
    return 0;
}
