// KdCalendar: the desktop calendar.

#include "Application.h"
#include "KdCalendar1.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    kd::Application::openSessionBusAhead();  // the month grid is made before the window shows
    kd::Application app(argc, argv);
    if (!kd::claimInstance(QStringLiteral("TKdCalendar1"))) return 0;  // a calendar runs already
    kd::Application::setTitle(QStringLiteral("Kd Calendar Zt"));
    app.setQuitOnLastWindowClosed(false);  // the main window ends the program

    TKdCalendar1 form1;
    kd::registerWindowClass(&form1, QStringLiteral("TKdCalendar1"));
    // The about box (TKdCalendar5) and the dialogs are made when they are first asked for.
    kd::showFirstWindow(&form1);
    return app.exec();
}
