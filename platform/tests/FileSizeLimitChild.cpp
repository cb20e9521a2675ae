// Started by FileSizeLimitTest under a file-size limit: makes the suite's application object, as
// every program does, saves a settings file larger than the limit and says what came of it.
//
//   platform_filesizelimit_child <settings file>
//   prints "saved" or "failed: <the reason the user is shown>", and ends normally
#include "Application.h"
#include "IniFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    if (argc < 2) return 2;
    kd::IniFile ini(QString::fromLocal8Bit(argv[1]));
    ini.writeString(QStringLiteral("Big"), QStringLiteral("Text"), QString(4000, QLatin1Char('x')));
    if (ini.updateFile())
        std::printf("saved\n");
    else
        std::printf("failed: %s\n", ini.errorString().toUtf8().constData());
    return 0;
}
