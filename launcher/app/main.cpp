// KdLaunch: the suite's launcher, at the suite folder's root.

#include "Application.h"
#include "KdLaunch1.h"
#include "KdLaunch2.h"
#include "StartUp.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    if (!kd::claimInstance(QStringLiteral("TKdLaunch1"), {QStringLiteral("TKdLaunch2"), QStringLiteral("TKdLaunch3")}))
        return 0;
    kd::Application::setTitle(QStringLiteral("ポムニランチャー"));
    app.setQuitOnLastWindowClosed(false);  // the bars hide the round window; the menu ends the program

    TKdLaunch1 form1(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    kd::registerWindowClass(&form1, QStringLiteral("TKdLaunch1"));
    // The round window goes on the screen first; the bars, hidden until the user chooses one,
    // are made after it, before the message loop runs.
    kd::showFirstWindow(&form1);
    TKdLaunch2 form2(&form1);
    kd::registerWindowClass(&form2, QStringLiteral("TKdLaunch2"));
    TKdLaunch3 form3(&form1);
    kd::registerWindowClass(&form3, QStringLiteral("TKdLaunch3"));
    return app.exec();
}
