#pragma once
// The tests' kit for waiting and for playing the user on an X display.
//
//   waitFor, serve     the one event pump (Waiting.h): this process's events flow while a test
//                      waits for a condition (with a deadline), or for a time it means to let pass
//   runTool, xdotool   the command-line tools that play the user (xdotool, xprop, import...)
//   click              a click at a place on the screen
//   ShownWindow ...    the windows on the screen as another client sees them, and waits for a
//                      window of a class or title, a window at a place, a menu popped up
//   dragWindow         a drag with the left button that the window follows step by step
//   screenShot         what the screen shows, and keeping it for a person to look at
//   settled            a barrier: the program of a window has handled every event the X server
//                      gave it before the call (a press, a key, a close request)
//   PressCounter       a window that records the presses reaching it
//
// Every wait takes a deadline; the waits for what a test then acts on default to kLongWait, which
// costs nothing when things go well and leaves room on a loaded machine. A test never sleeps a
// fixed time and hopes: after an input it waits for the effect it checks, and before it checks
// that something did not happen, it waits until the program has settled().
//
// runTool and xdotool are inline; the rest speaks to the X server (X11TestTools.cpp, in the
// library kd_x11_testing that every X11 test links).

#include "Waiting.h"

#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QWidget>

#include <functional>

namespace kd::fakes {

// Runs a tool to its end, serving events meanwhile, and returns what it printed, trimmed.
inline QString runTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    waitFor([&] { return p.state() == QProcess::NotRunning; }, kLongWait);
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Runs xdotool with the given arguments; true when it succeeded. When it returns, the X server
// has taken in the input it made (xdotool syncs with the server as it ends).
inline bool xdotool(const QStringList& args)
{
    int code = -1;
    runTool(QStringLiteral("xdotool"), args, &code);
    return code == 0;
}

// Moves the pointer to `at` on the screen and clicks the button there. A click is never taken
// for the second of a double click: one close to the last click, with the same button, comes
// only once the double-click interval since then has passed. (A double click is xdotool's
// "click --repeat 2".)
bool click(QPoint at, int button = 1);

// A top-level window shown on the screen (viewable), as any client of the display sees it.
struct ShownWindow {
    unsigned long id = 0;  // 0: none
    QRect geometry;        // on the screen
    QString title;         // _NET_WM_NAME, else WM_NAME
    QString className;     // WM_CLASS: the class, which the suite sets to the form's class
    qint64 pid = 0;        // _NET_WM_PID, 0 when not set
    // Placed by its program past any window manager: a menu or a tool tip. Qt gives a menu the
    // class (and a title) of the program's main window.
    bool overrideRedirect = false;
    bool popupMenu = false;  // a menu (or submenu) popped up
    // A form or a dialog: managed by a window manager and answering its pings. A menu, a tool tip
    // or an icon in the tray (which has the class of its program's main window too) is none.
    bool form = false;

    explicit operator bool() const { return id != 0; }
    QString idText() const { return QString::number(id); }
};

using WindowTest = std::function<bool(const ShownWindow&)>;

// The shown top-level windows, bottom first (the last one is on top).
QList<ShownWindow> shownWindows();
// The topmost shown window that passes the test, or none.
ShownWindow shownWindow(const WindowTest& which);
// Waits, serving events, until a shown window passes the test; that window, or none on time-out.
ShownWindow waitForWindow(const WindowTest& which, int ms = kLongWait);
// Waits until no shown window passes the test.
bool waitForNoWindow(const WindowTest& which, int ms = kLongWait);
// Waits as waitForWindow(), then until the window's program has settled(): the window has been
// drawn and, when its program gave it the keyboard, has it. For windows of Qt programs.
ShownWindow waitForReadyWindow(const WindowTest& which, int ms = kLongWait);

// Tests for the calls above. A window of a class, a title or a process is a form or a dialog.
inline WindowTest ofClass(const QString& className)
{
    return [className](const ShownWindow& w) { return w.form && w.className == className; };
}
inline WindowTest titled(const QString& title)
{
    return [title](const ShownWindow& w) { return w.form && w.title == title; };
}
inline WindowTest ofProcess(qint64 pid)
{
    return [pid](const ShownWindow& w) { return w.form && w.pid == pid; };
}
inline WindowTest menuPopup()
{
    return [](const ShownWindow& w) { return w.popupMenu; };
}

// Waits until the shown window of the class stands with its top left corner at `at`; false on
// time-out (the window's place then is in *last, when given).
bool waitForWindowAt(const QString& className, QPoint at, int ms = kLongWait, QPoint* last = nullptr);

// Drags the window of the class with the left button, pressed at `grip` on the screen, through
// the points given, waiting after each move until the window stands where the pointer took it (its
// place at the press, moved by as much as the pointer); then lets go and waits until the program
// has settled(). False when the window did not follow: *last, when given, holds where it stood.
bool dragWindow(const QString& className, QPoint grip, const QList<QPoint>& through, int ms = kLongWait,
                QPoint* last = nullptr);

// True when the program of the window has handled every event the X server gave it before the
// call: the window is sent _NET_WM_PING twice, each once the answer to the one before has come
// back (Qt answers while it reads its events, and hands what it read on to its windows before it
// reads again). Events of this process are served meanwhile, so a window of this process works
// too. False when no answer comes within ms (a window that does not answer pings, or a program
// that hangs).
bool settled(unsigned long window, int ms = kLongWait);
// The same for a window on another display (":5"), through a connection of its own.
bool settled(unsigned long window, const QString& display, int ms = kLongWait);
inline bool settled(const QWidget& w, int ms = kLongWait) { return settled(w.winId(), ms); }

// Waits until `count` menus (a menu and its open submenus) have popped up, and the program that
// shows them has settled, holding the keyboard: what is typed next goes to the last of them.
bool waitForMenus(int count = 1, int ms = kLongWait);
// Waits until no menu is shown.
inline bool waitForNoMenu(int ms = kLongWait) { return waitForNoWindow(menuPopup(), ms); }
// The right button at `at` (no menu shown before), then waits for the menu as waitForMenus().
bool openMenuAt(QPoint at, int ms = kLongWait);

// The whole screen as the X server shows it now, in QImage::Format_RGB32.
QImage screenShot();
// Keeps a picture for a person to look at, as name in KD_SCREENSHOT_DIR, else in the temporary
// folder.
void keepScreenShot(const QImage& shot, const QString& name);

// A plain window that records the presses reaching it: put it under a character window to see
// which clicks fall through.
class PressCounter : public QWidget {
public:
    PressCounter() = default;
    // A frameless window at the given place, all of one colour: the colour shows where a
    // screenshot sees through the window above it.
    PressCounter(const QRect& at, const QColor& colour)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        setGeometry(at);
    }

    // Shows the window and waits until it is on the screen where it was put.
    bool showAndWait(int ms = kLongWait)
    {
        show();
        return waitFor([&] {
            const ShownWindow w = shownWindow([this](const ShownWindow& s) { return s.id == winId(); });
            return w && w.geometry == geometry();
        }, ms);
    }

    int presses = 0;
    QList<QPoint> pressedAt;  // on the screen, in order

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        ++presses;
        pressedAt << e->globalPosition().toPoint();
    }
};

}  // namespace kd::fakes
