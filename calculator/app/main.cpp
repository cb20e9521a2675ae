// KdCalc: the calculator.

#include "KdCalc1.h"
#include "ProgramShell.h"

int main(int argc, char** argv)
{
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdCalc1"), QStringLiteral("ポムニ電卓"));
    if (!shell.claimed()) return 0;  // a calculator runs already
    TKdCalc1 form1;  // the about box (TKdCalc2) is made at its first showing
    // The calculator keeps its taskbar entry, which stands for the application and shows its title.
    form1.setWindowTitle(kd::Application::title());
    return shell.run(form1);
}
