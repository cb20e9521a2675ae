// KdFancy: the face-turning mascot.

#include "KdFancy1.h"
#include "ProgramShell.h"

int main(int argc, char** argv)
{
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdFancy1"), QStringLiteral("きまぐれルピカ"));
    if (!shell.claimed()) return 0;  // one runs already
    TKdFancy1 form1;  // the about box is made at its first showing
    return shell.run(form1);
}
