// KdClock: the desk clock.

#include "Application.h"
#include "KdClock1.h"
#include "StartUp.h"
#include "RealSystemClock.h"

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    if (!kd::claimInstance(QStringLiteral("TKdClock1"))) return 0;  // a clock runs already
    kd::Application::setTitle(QStringLiteral("ポムニクロック"));
    app.setQuitOnLastWindowClosed(false);  // the main window ends the program

    kd::RealSystemClock systemClock;
    TKdClock1::Setup setup;
    setup.systemClock = &systemClock;
    TKdClock1 form1(setup);
    kd::registerWindowClass(&form1, QStringLiteral("TKdClock1"));
    // The about box (TKdClock2) is made by form1 when it is first asked for: making it sets up
    // the fonts, which a clock that shows no text of its own need not pay for at start.
    kd::showFirstWindow(&form1);
    return app.exec();
}
