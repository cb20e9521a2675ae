// KdNews: the news ticker.

#include "Application.h"
#include "KdNews1.h"
#include "StartUp.h"

int main(int argc, char** argv)
{
    // The headline page needs no graphics card (the engine draws it in software), so the program
    // does not wait for OpenGL at start: the platform is told to leave it out. The engine, loaded
    // later, still asks for the shared context it would draw with; it gets one that was never set
    // up. The setting is for this process alone, not for the programs it opens.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const bool noOpenGL = qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION");
    if (noOpenGL) qputenv("QT_XCB_GL_INTEGRATION", "none");
    kd::Application app(argc, argv);
    if (noOpenGL) qunsetenv("QT_XCB_GL_INTEGRATION");

    if (!kd::claimInstance(QStringLiteral("TKdNews1"))) return 0;  // a news ticker runs already
    // The news ticker sets no application title.
    app.setQuitOnLastWindowClosed(false);  // the main window ends the program

    TKdNews1 form1;
    kd::registerWindowClass(&form1, QStringLiteral("TKdNews1"));
    // The about box (TKdNews2) is made when it is first asked for.
    form1.show();
    return app.exec();
}
