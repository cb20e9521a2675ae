#pragma once
// Everything in the suite that speaks to the X server directly. Nothing outside platform/ includes
// Xlib; programs use these functions, or the WindowRegistry service built on them.
//
// Window classes. A program's main window is known to other programs by a class name such as
// "TKdClock1". The class is held as ownership of an X selection named after the class and the user
// ("_KD_CLASS_TKdClock1_<uid>"), owned by a small unmapped holder window of the program. The X
// server answers who owns it from any process of the display, keeps it while the program's window
// is hidden, and drops it the moment the holder or the process goes. claimClass() takes it
// atomically (under a server grab), so two programs started together cannot both win;
// attachClass() ties it to the widget: a close request sent to the holder closes the widget (its
// close handler runs), and destroying the widget gives the class up.

#include <QString>
#include <QWidget>

namespace kd::x11 {

// True when the program runs on an X server (not offscreen, not Wayland).
bool available();

// Takes the class for this process if no window of the class exists. Returns false when another
// window already holds it. The claim is held by a small unmapped window until attachClass().
bool claimClass(const QString& className);

// Makes w the window of the class (claiming the class first if needed) and gives it the class as
// its WM_CLASS. When w is destroyed, the class is free again.
void attachClass(QWidget* w, const QString& className);

// The holder of the class, to send close requests to, or 0 when no window of the class exists.
unsigned long findClass(const QString& className);

// Sends the window (a holder, or any top-level window) the close request its frame's close button
// sends (WM_DELETE_WINDOW).
bool sendCloseRequest(unsigned long window);

// True when a system tray (a notification-area host) runs on the display.
bool systemTrayPresent();

// Keeps w off the taskbar and the pager (a tool window of the desktop).
void setSkipTaskbar(QWidget* w);

// Keeps w above the other windows, or lets it go back among them.
//
// Both set the window's _NET_WM_STATE: on a window that is not mapped the property itself, which
// the window manager reads when it maps the window, on a mapped one through a request to the
// window manager. They work on the window Qt has now; call them again before each showing, since
// a window manager forgets the states of a window it unmaps.
void setAbove(QWidget* w, bool on);

// The lock keys whose toggle state a program may show.
enum class LockKey { CapsLock, NumLock };

// True when the lock key is toggled on, as the keyboard's indicator (its lamp) shows it; false
// without an X server.
bool lockKeyOn(LockKey key);

}  // namespace kd::x11
