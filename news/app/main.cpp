// KdNews: the news ticker.

#include "KdNews1.h"
#include "KdNews2.h"
#include "ProgramShell.h"

int main(int argc, char** argv)
{
    // The headline page is drawn with a painter, in software: the program does not wait for
    // OpenGL at start, the platform is told to leave it out. Its marquee moves a few rows of the
    // window each step, which the X server then copies itself: through shared memory every step
    // would wait for the server to let go of the rows drawn the step before, so the pictures go
    // by the connection instead. Both settings are for this process alone, not for the programs
    // it opens.
    const char* const own[] = {"QT_XCB_GL_INTEGRATION", "QT_XCB_NO_MITSHM"};
    const char* const values[] = {"none", "1"};
    bool set[2] = {};
    for (int i = 0; i < 2; ++i)
        if ((set[i] = qEnvironmentVariableIsEmpty(own[i]))) qputenv(own[i], values[i]);
    // The title captions the error box, as the window's own boxes are captioned.
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdNews1"), kNewsTitle);
    for (int i = 0; i < 2; ++i)
        if (set[i]) qunsetenv(own[i]);
    if (!shell.claimed()) return 0;  // a news ticker runs already

    TKdNews1 form1;  // the about box (TKdNews2) is made when it is first asked for
    return shell.run(form1);
}
