#include "X11.h"

#include <QGuiApplication>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>
#include <xcb/xcb.h>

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

// The class's holder: a small unmapped window of ours that owns the class's selection for as long
// as the class is ours. Other programs find the holder and send their close request to it; we pass
// the request on to the widget. The widget's own X window may be re-created by Qt (a change of
// always-on-top before a showing does that); the holder stays, so the class never lapses while
// the program runs.
struct Holder {
    Window window = 0;
    QPointer<QWidget> widget;
};

QHash<QString, Holder>& holders()
{
    static QHash<QString, Holder> all;
    return all;
}

// Turns a close request that reaches a holder into a close of its widget, which runs the form's
// close handler as the frame's close button would.
class CloseRequestFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        auto* ev = static_cast<xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(ev);
        Display* dpy = display();
        if (!dpy || cm->format != 32 || cm->data.data32[0] != atom(dpy, "WM_DELETE_WINDOW")) return false;
        for (const Holder& h : std::as_const(holders())) {
            if (h.window == cm->window) {
                if (h.widget) QMetaObject::invokeMethod(h.widget, &QWidget::close, Qt::QueuedConnection);
                return true;
            }
        }
        return false;
    }
};

void listenForCloseRequests()
{
    static CloseRequestFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new CloseRequestFilter;
    qApp->installNativeEventFilter(filter);
}

void setClassHint(Display* dpy, Window win, const QString& className)
{
    QByteArray name = className.toUtf8();
    XClassHint hint{name.data(), name.data()};
    XSetClassHint(dpy, win, &hint);
}

void release(const QString& className)
{
    const Holder h = holders().take(className);
    if (Display* dpy = display(); dpy && h.window) {
        XDestroyWindow(dpy, h.window);
        XFlush(dpy);
    }
}

}  // namespace

bool available() { return display() != nullptr; }

bool claimClass(const QString& className)
{
    Display* dpy = display();
    if (!dpy) return true;  // no X server: nothing else can be running on it
    if (holders().contains(className)) return true;
    const Atom sel = classAtom(dpy, className);
    XSetWindowAttributes attrs{};
    const Window holder = XCreateWindow(dpy, DefaultRootWindow(dpy), -1, -1, 1, 1, 0, 0, InputOnly,
                                        CopyFromParent, 0, &attrs);
    // Look and take in one step: no other client can run between the two.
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
    holders().insert(className, Holder{holder, nullptr});
    listenForCloseRequests();
    // Windows Qt makes (or re-makes) from now on carry the class in their WM_CLASS.
    if (QCoreApplication::applicationName().isEmpty()
        || QCoreApplication::applicationName() == QFileInfo(QCoreApplication::applicationFilePath()).fileName())
        QCoreApplication::setApplicationName(className);
    return true;
}

void attachClass(QWidget* w, const QString& className)
{
    Display* dpy = display();
    if (!dpy || !w) return;
    if (!holders().contains(className) && !claimClass(className)) return;
    holders()[className].widget = w;
    setClassHint(dpy, Window(w->winId()), className);
    XSync(dpy, False);
    QObject::connect(w, &QObject::destroyed, [className] { release(className); });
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

bool systemTrayPresent()
{
    Display* dpy = display();
    if (!dpy) return false;
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(dpy));
    return XGetSelectionOwner(dpy, atom(dpy, name.constData())) != None;
}

namespace {

// Adds the states to w's _NET_WM_STATE, or takes them away.
void changeNetWmState(QWidget* w, std::initializer_list<const char*> names, bool add)
{
    Display* dpy = display();
    if (!dpy || !w) return;
    // The window Qt has now: Qt may have made it anew since the widget was created.
    if (!w->windowHandle()) w->winId();
    const Window win = Window(w->windowHandle()->winId());
    const Atom state = atom(dpy, "_NET_WM_STATE");
    std::vector<Atom> atoms;
    for (const char* name : names) atoms.push_back(atom(dpy, name));

    XWindowAttributes attrs{};
    const bool mapped = XGetWindowAttributes(dpy, win, &attrs) && attrs.map_state != IsUnmapped;
    if (!mapped) {
        // Before mapping, the window manager reads the property: change it in place.
        std::vector<Atom> current;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, win, state, 0, 1024, False, XA_ATOM, &type, &format, &count,
                               &after, &data) == Success && data) {
            if (type == XA_ATOM && format == 32) {
                const auto* values = reinterpret_cast<const unsigned long*>(data);
                current.assign(values, values + count);
            }
            XFree(data);
        }
        for (Atom a : atoms) {
            const auto at = std::find(current.begin(), current.end(), a);
            if (add && at == current.end()) current.push_back(a);
            if (!add && at != current.end()) current.erase(at);
        }
        XChangeProperty(dpy, win, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(current.data()), int(current.size()));
    } else {
        // A mapped window asks the window manager, two states per request.
        for (size_t i = 0; i < atoms.size(); i += 2) {
            XEvent ev{};
            ev.xclient.type = ClientMessage;
            ev.xclient.window = win;
            ev.xclient.message_type = state;
            ev.xclient.format = 32;
            ev.xclient.data.l[0] = add ? 1 : 0;
            ev.xclient.data.l[1] = long(atoms[i]);
            ev.xclient.data.l[2] = i + 1 < atoms.size() ? long(atoms[i + 1]) : 0;
            ev.xclient.data.l[3] = 1;  // a normal application
            XSendEvent(dpy, DefaultRootWindow(dpy), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        }
    }
    XFlush(dpy);
}

}  // namespace

void setSkipTaskbar(QWidget* w)
{
    changeNetWmState(w, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, true);
}

void setAbove(QWidget* w, bool on)
{
    changeNetWmState(w, {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP"}, on);
}

bool lockKeyOn(LockKey key)
{
    Display* dpy = display();
    if (!dpy) return false;
    Bool on = False;
    const char* name = key == LockKey::CapsLock ? "Caps Lock" : "Num Lock";
    if (!XkbGetNamedIndicator(dpy, atom(dpy, name), nullptr, &on, nullptr, nullptr)) return false;
    return on;
}

}  // namespace kd::x11
