// KdCalendar: the desktop calendar.

#include "KdCalendar1.h"
#include "ProgramShell.h"

int main(int argc, char** argv)
{
    kd::Application::prepareTextWindow();  // the labels and the month grid
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdCalendar1"), QStringLiteral("Kd Calendar Zt"));
    if (!shell.claimed()) return 0;  // a calendar runs already
    TKdCalendar1 form1;  // the about box (TKdCalendar5) and the dialogs when first asked for
    return shell.run(form1);
}
