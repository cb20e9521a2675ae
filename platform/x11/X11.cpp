#include "X11.h"

#include <QGuiApplication>
#include <QHash>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace kd::x11 {
namespace {

Display* display()
{
    if (!qGuiApp) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

Atom atom(Display* dpy, const char* name) { return XInternAtom(dpy, name, False); }

Atom classAtom(Display* dpy, const QString& className)
{
    const QByteArray name = "_KD_CLASS_" + className.toUtf8() + '_' + QByteArray::number(getuid());
    return atom(dpy, name.constData());
}

// Placeholder windows holding a claim until the real window is attached, by class.
QHash<QString, Window>& placeholders()
{
    static QHash<QString, Window> windows;
    return windows;
}

}  // namespace

bool available() { return display() != nullptr; }

bool claimClass(const QString& className)
{
    Display* dpy = display();
    if (!dpy) return true;  // no X server: nothing else can be running on it
    const Atom sel = classAtom(dpy, className);
    XSetWindowAttributes attrs{};
    const Window holder = XCreateWindow(dpy, DefaultRootWindow(dpy), -1, -1, 1, 1, 0, 0,
                                        InputOnly, CopyFromParent, 0, &attrs);
    XGrabServer(dpy);
    const bool free = XGetSelectionOwner(dpy, sel) == None;
    if (free) XSetSelectionOwner(dpy, sel, holder, CurrentTime);
    XUngrabServer(dpy);
    XSync(dpy, False);
    if (!free) {
        XDestroyWindow(dpy, holder);
        XFlush(dpy);
        return false;
    }
    placeholders().insert(className, holder);
    return true;
}

void attachClass(QWidget* w, const QString& className)
{
    Display* dpy = display();
    if (!dpy || !w) return;
    const Window win = Window(w->winId());
    QByteArray name = className.toUtf8();
    XClassHint hint{name.data(), name.data()};
    XSetClassHint(dpy, win, &hint);
    XSetSelectionOwner(dpy, classAtom(dpy, className), win, CurrentTime);
    if (const Window holder = placeholders().take(className)) XDestroyWindow(dpy, holder);
    XSync(dpy, False);
}

unsigned long findClass(const QString& className)
{
    Display* dpy = display();
    if (!dpy) return 0;
    return XGetSelectionOwner(dpy, classAtom(dpy, className));
}

bool sendCloseRequest(unsigned long window)
{
    Display* dpy = display();
    if (!dpy || !window) return false;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = atom(dpy, "WM_PROTOCOLS");
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(atom(dpy, "WM_DELETE_WINDOW"));
    ev.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(dpy, window, False, NoEventMask, &ev);
    XFlush(dpy);
    return sent != 0;
}

void setSkipTaskbar(QWidget* w)
{
    Display* dpy = display();
    if (!dpy || !w) return;
    const Window win = Window(w->winId());
    const Atom state = atom(dpy, "_NET_WM_STATE");
    const Atom skip[] = {atom(dpy, "_NET_WM_STATE_SKIP_TASKBAR"), atom(dpy, "_NET_WM_STATE_SKIP_PAGER")};
    if (!w->isVisible()) {
        // Before mapping, the window manager reads the property.
        XChangeProperty(dpy, win, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(skip), 2);
    } else {
        // A mapped window asks the window manager.
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = win;
        ev.xclient.message_type = state;
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = 1;  // add
        ev.xclient.data.l[1] = long(skip[0]);
        ev.xclient.data.l[2] = long(skip[1]);
        XSendEvent(dpy, DefaultRootWindow(dpy), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    }
    XFlush(dpy);
}

}  // namespace kd::x11
