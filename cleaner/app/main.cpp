// KdSweeper: the cleaner, a character who tidies the desktop.

#include "Application.h"
#include "KdSweeper1.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    if (!kd::claimInstance(QStringLiteral("TKdSweeper1"))) return 0;  // a cleaner runs already
    kd::Application::setTitle(QStringLiteral("ハキラ"));
    app.setQuitOnLastWindowClosed(false);  // the main window ends the program

    TKdSweeper1 form1;
    kd::registerWindowClass(&form1, QStringLiteral("TKdSweeper1"));
    // The about box (TKdSweeper2) is made by form1 at its first showing, and the progress window
    // when the trash is first emptied: neither is on the screen at start.
    form1.show();
    return app.exec();
}
