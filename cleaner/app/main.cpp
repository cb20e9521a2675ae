// KdSweeper: the cleaner, a character who tidies the desktop.

#include "KdSweeper1.h"
#include "ProgramShell.h"

int main(int argc, char** argv)
{
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdSweeper1"), QStringLiteral("ハキラ"));
    if (!shell.claimed()) return 0;  // a cleaner runs already
    // The about box (TKdSweeper2) is made at its first showing, the progress window when the trash
    // is first emptied.
    TKdSweeper1 form1;
    return shell.run(form1);
}
