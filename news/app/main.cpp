// KdNews: the news ticker.

#include "KdNews1.h"
#include "ProgramShell.h"

int main(int argc, char** argv)
{
    // The headline page needs no graphics card (the engine draws it in software), so the program
    // does not wait for OpenGL at start: the platform is told to leave it out. The engine, loaded
    // later, still asks for the shared context it would draw with; it gets one that was never set
    // up. The setting is for this process alone, not for the programs it opens.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    const bool noOpenGL = qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION");
    if (noOpenGL) qputenv("QT_XCB_GL_INTEGRATION", "none");
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdNews1"));  // the news ticker sets no title
    if (noOpenGL) qunsetenv("QT_XCB_GL_INTEGRATION");
    if (!shell.claimed()) return 0;  // a news ticker runs already

    TKdNews1 form1;  // the about box (TKdNews2) is made when it is first asked for
    return shell.run(form1);
}
