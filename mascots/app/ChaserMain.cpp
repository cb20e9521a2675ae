// KdChaser: the walking mascot.

#include "KdChaser1.h"
#include "ProgramShell.h"

int main(int argc, char** argv)
{
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdChaser1"), QStringLiteral("追っかけコロミ"));
    if (!shell.claimed()) return 0;  // one runs already
    TKdChaser1 form1;  // the about box is made at its first showing
    return shell.run(form1);
}
