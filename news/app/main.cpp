// KdNews: the news ticker.

#include "Application.h"
#include "KdNews1.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    // The web engine shares its drawing contexts with the application's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    kd::Application app(argc, argv);
    if (!kd::claimInstance(QStringLiteral("TKdNews1"))) return 0;  // a news ticker runs already
    // The news ticker sets no application title.
    app.setQuitOnLastWindowClosed(false);  // the main window ends the program

    TKdNews1 form1;
    kd::registerWindowClass(&form1, QStringLiteral("TKdNews1"));
    // The about box (TKdNews2) is made when it is first asked for.
    form1.show();
    return app.exec();
}
