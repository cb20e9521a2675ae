// KdFancy: the face-turning mascot.

#include "Application.h"
#include "KdFancy1.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    if (!kd::claimInstance(QStringLiteral("TKdFancy1"))) return 0;  // one runs already
    kd::Application::setTitle(QStringLiteral("きまぐれルピカ"));
    app.setQuitOnLastWindowClosed(false);  // the main window ends the program

    TKdFancy1 form1;
    kd::registerWindowClass(&form1, QStringLiteral("TKdFancy1"));
    // The about box (TKdFancy2) is made at its first showing.
    form1.show();
    return app.exec();
}
