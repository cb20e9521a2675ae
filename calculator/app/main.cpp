// KdCalc: the calculator.

#include "Application.h"
#include "KdCalc1.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    // The calculator's main window is the one that lives as long as the program: a calculator
    // runs already when it exists, whether or not its about box was ever opened.
    if (!kd::claimInstance(QStringLiteral("TKdCalc1"))) return 0;
    kd::Application::setTitle(QStringLiteral("ポムニ電卓"));
    app.setQuitOnLastWindowClosed(false);  // the main window ends the program

    TKdCalc1 form1;
    // Its taskbar entry stands for the application, and shows the application title.
    form1.setWindowTitle(kd::Application::title());
    kd::registerWindowClass(&form1, QStringLiteral("TKdCalc1"));
    // The about box (TKdCalc2) is made by form1 at its first showing. The calculator keeps its
    // taskbar entry.
    form1.show();
    return app.exec();
}
