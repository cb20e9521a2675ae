#pragma once
// The pieces of a program's start-up that speak to the display: the instance class, the window
// classes, the first showing. Programs start through the program shell (shared/ProgramShell.h),
// which is built on them.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kd {

// Takes the program's instance class. False when a window of the class exists (shown or hidden,
// for this user on this display): the program must end without showing anything. Two programs
// started at the same moment cannot both succeed. laterClasses names the classes the program will
// give its other windows (registerWindowClass): the X server is asked about them together with
// the instance class, so that registering them later waits less.
bool claimInstance(const QString& className, const QStringList& laterClasses = {});

// Makes w the window of the class, so that other programs find it and can ask it to close. A
// close request (another program's, or the window manager's through the window's frame) closes
// w, or runs onCloseRequest when one is given, also while a modal box blocks w.
void registerWindowClass(QWidget* w, const QString& className, std::function<void()> onCloseRequest = {});

// Shows the program's first window w, whose controls are then shown right after w is on the
// screen, before anything is drawn. A control shown makes Qt's accessibility bridge connect to the
// session bus (and wait for it; on a desktop without one, for a failed attempt to start one):
// shown this way, that happens once the window is mapped, as it does for a window without
// controls. Controls hidden on purpose stay hidden.
void showFirstWindow(QWidget* w);

}  // namespace kd
