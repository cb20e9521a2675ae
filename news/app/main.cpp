// KdNews: the news ticker.

#include "Application.h"
#include "KdNews1.h"
#include "StartUp.h"

namespace {

// The headline page needs no graphics card: the web engine and the scene it is drawn in render in
// software, so that the program neither waits for OpenGL at start nor keeps a GPU process. The
// engine, loaded later, still asks for the shared context it would draw with; it gets one that
// was never set up.
void drawInSoftware()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-gpu")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
}

}  // namespace

int main(int argc, char** argv)
{
    drawInSoftware();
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
