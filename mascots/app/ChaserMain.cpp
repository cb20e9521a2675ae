// KdChaser: the walking mascot.

#include "Application.h"
#include "KdChaser1.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    if (!kd::claimInstance(QStringLiteral("TKdChaser1"))) return 0;  // one runs already
    kd::Application::setTitle(QStringLiteral("追っかけコロミ"));
    app.setQuitOnLastWindowClosed(false);  // the main window ends the program

    TKdChaser1 form1;
    kd::registerWindowClass(&form1, QStringLiteral("TKdChaser1"));
    // The about box (TKdChaser2) is made at its first showing.
    form1.show();
    return app.exec();
}
