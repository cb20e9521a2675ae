// KdClock: the desk clock.

#include "KdClock1.h"
#include "ProgramShell.h"
#include "RealSystemClock.h"

int main(int argc, char** argv)
{
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdClock1"), QStringLiteral("ポムニクロック"));
    if (!shell.claimed()) return 0;  // a clock runs already
    kd::RealSystemClock systemClock;
    TKdClock1::Setup setup;
    setup.systemClock = &systemClock;
    TKdClock1 form1(setup);  // the about box (TKdClock2) is made when it is first asked for
    return shell.run(form1);
}
