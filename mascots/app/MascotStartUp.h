#pragma once
// The start-up block of a mascot program: one instance at a time, the application's title, the
// main window of the program's class shown, the about box made at its first showing.

#include "Application.h"
#include "StartUp.h"

namespace kd::mascots {

template <class Form>
int runMascot(int& argc, char** argv, const QString& className, const QString& title)
{
    kd::Application app(argc, argv);
    if (!kd::claimInstance(className)) return 0;  // one runs already
    kd::Application::setTitle(title);
    app.setQuitOnLastWindowClosed(false);  // the main window ends the program

    Form form1;
    kd::registerWindowClass(&form1, className);
    form1.show();
    return app.exec();
}

}  // namespace kd::mascots
