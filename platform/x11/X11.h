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
//
// Close requests. Another program (the launcher) sends its close request to the holder; the
// window manager sends its own (the frame's close button, the end of a session) to the widget's X
// window. Qt drops the second kind while a modal box blocks the widget; this layer sees both
// before Qt does and hands them to the class's close handler (setCloseHandler), or closes the
// widget when it has none.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace kd::x11 {

// True when the program runs on an X server (not offscreen, not Wayland).
bool available();

// Takes the class for this process if no window of the class exists. Returns false when another
// window already holds it. The claim is held by a small unmapped window until attachClass().
// laterClasses: classes the process will claim afterwards, looked up with the first claim.
bool claimClass(const QString& className, const QStringList& laterClasses = {});

// Makes w the window of the class (claiming the class first if needed) and gives it the class as
// its WM_CLASS: at once if w has its X window, else when Qt makes it (a window that has never been
// shown has none). When w is destroyed, the class is free again.
void attachClass(QWidget* w, const QString& className);

// Who answers the close requests of the class's window, from now on: handler runs from the event
// loop, once per request, whatever window of the program is modal at the time.
void setCloseHandler(const QString& className, std::function<void()> handler);

// Runs handler once the connection to the X server is lost (the server ended or went away), just
// before the process ends: Qt's xcb platform ends the process (exit(1)) as soon as it notices.
// handler runs on the GUI thread and must not speak to the X server: it may save files, no more.
void onConnectionLost(std::function<void()> handler);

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
// Both are kept on w and set in its window's _NET_WM_STATE: on a window that is not mapped the
// property itself (all the states kept on w), which the window manager reads when it maps the
// window, on a mapped one through a request to the window manager. A widget that has no X window
// yet gets nothing now: call them again before each showing (a window manager also forgets the
// states of a window it unmaps). Neither makes an X window or waits for the server.
void setAbove(QWidget* w, bool on);

// Tells told(true) when the top-level window w comes to be wholly covered by other windows, and
// told(false) when any of it shows again (the X server's visibility notices), for as long as
// receiver lives. Call it again after w is shown anew (Qt may have made its X window anew). A
// compositing window manager keeps every window's picture, and then nothing is ever covered;
// without an X server nothing is told either.
void watchCovered(QWidget* w, QObject* receiver, std::function<void(bool covered)> told);

// The lock keys whose toggle state a program may show.
enum class LockKey { CapsLock, NumLock };

// True when the lock key is toggled on, as the keyboard's indicator (its lamp) shows it; false
// without an X server.
bool lockKeyOn(LockKey key);

}  // namespace kd::x11
