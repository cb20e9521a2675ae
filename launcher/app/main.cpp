// KdLaunch: the suite's launcher, at the suite folder's root.

#include "KdLaunch1.h"
#include "KdLaunch2.h"
#include "ProgramShell.h"
#include "StartUp.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdLaunch1"), QStringLiteral("ポムニランチャー"),
                           {QStringLiteral("TKdLaunch2"), QStringLiteral("TKdLaunch3")});
    if (!shell.claimed()) return 0;  // a launcher runs already

    TKdLaunch1 form1(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    shell.adopt(form1, [&form1] { form1.SavePositions(); });
    // The round window goes on the screen first; the bars, hidden until the user chooses one,
    // are made after it, before the message loop runs.
    shell.show(form1);
    TKdLaunch2 form2(&form1);
    kd::registerWindowClass(&form2, QStringLiteral("TKdLaunch2"));
    TKdLaunch3 form3(&form1);
    kd::registerWindowClass(&form3, QStringLiteral("TKdLaunch3"));
    return shell.exec();
}
