#include "X11.h"

#include <QGuiApplication>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdio>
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

QByteArray classAtomName(const QString& className)
{
    return "_KD_CLASS_" + className.toUtf8() + '_' + QByteArray::number(getuid());
}

// Asking the server for an atom waits for its answer, and a program at start-up would ask for
// each of this layer's atoms in turn. The first time, they are all asked for at once (with the
// atoms of the classes the program claims), in one exchange; Xlib keeps them, so later lookups of
// these names wait for nothing.
void internAtomsOnce(Display* dpy, const QList<QByteArray>& classAtoms)
{
    static bool done = false;
    if (done) return;
    done = true;
    QList<QByteArray> names = {
        "WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
        "_NET_WM_STATE_SKIP_PAGER", "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(dpy)),
        "_NET_SYSTEM_TRAY_OPCODE", "MANAGER", "_XEMBED_INFO",
        // Xlib's own, for Qt's window titles in Japanese
        "COMPOUND_TEXT",
    };
    names += classAtoms;
    std::vector<char*> pointers;
    for (QByteArray& n : names) pointers.push_back(n.data());
    std::vector<Atom> atoms(pointers.size());
    XInternAtoms(dpy, pointers.data(), int(pointers.size()), False, atoms.data());
}

Atom atom(Display* dpy, const char* name) { return XInternAtom(dpy, name, False); }

Atom classAtom(Display* dpy, const QString& className, const QStringList& laterClasses = {})
{
    const QByteArray name = classAtomName(className);
    QList<QByteArray> names = {name};
    for (const QString& c : laterClasses) names << classAtomName(c);
    internAtomsOnce(dpy, names);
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
    std::function<void()> onClose;  // none: the widget closes
};

QHash<QString, Holder>& holders()
{
    static QHash<QString, Holder> all;
    return all;
}

// The X event a native event filter is handed, when it is of the given kind; null otherwise.
template <class Event>
const Event* xcbEvent(const QByteArray& type, void* message, uint8_t kind)
{
    if (type != "xcb_generic_event_t") return nullptr;
    const auto* ev = static_cast<const xcb_generic_event_t*>(message);
    return (ev->response_type & 0x7F) == kind ? reinterpret_cast<const Event*>(ev) : nullptr;
}

// Turns a close request for a class's window into its close handler, or into a close of the
// widget (its close handler runs, as the frame's close button would). The requests reach the
// holder (from another program) or the widget's own X window (from the window manager); the
// latter never reach Qt, which would drop them while a modal window blocks the widget.
class CloseRequestFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* cm = xcbEvent<xcb_client_message_event_t>(type, message, XCB_CLIENT_MESSAGE);
        if (!cm) return false;
        Display* dpy = display();
        if (!dpy || cm->format != 32 || cm->type != atom(dpy, "WM_PROTOCOLS")
            || cm->data.data32[0] != atom(dpy, "WM_DELETE_WINDOW"))
            return false;
        for (const Holder& h : std::as_const(holders())) {
            const bool toHolder = h.window == cm->window;
            const bool toWidget = h.widget && h.widget->internalWinId() == WId(cm->window);
            if (!toHolder && !toWidget) continue;
            if (h.onClose)
                QMetaObject::invokeMethod(qApp, h.onClose, Qt::QueuedConnection);
            else if (h.widget)
                QMetaObject::invokeMethod(h.widget, &QWidget::close, Qt::QueuedConnection);
            return true;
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

// A widget's class on its own X window. Qt makes a window's X window when it is first shown (or
// when winId() asks for it) and may make it anew later; each time, the window gets the class
// again, before it is mapped.
class WindowClass : public QObject {
public:
    WindowClass(QWidget* w, const QString& className) : QObject(w), widget_(w), className_(className)
    {
        w->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == widget_ && e->type() == QEvent::WinIdChange) apply();
        return false;
    }

private:
    void apply()
    {
        Display* dpy = display();
        if (!dpy || !widget_->internalWinId()) return;
        setClassHint(dpy, Window(widget_->internalWinId()), className_);
        XFlush(dpy);
    }

    QWidget* widget_;
    QString className_;
};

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

bool claimClass(const QString& className, const QStringList& laterClasses)
{
    Display* dpy = display();
    if (!dpy) return true;  // no X server: nothing else can be running on it
    if (holders().contains(className)) return true;
    const Atom sel = classAtom(dpy, className, laterClasses);
    XSetWindowAttributes attrs{};
    const Window holder = XCreateWindow(dpy, DefaultRootWindow(dpy), -1, -1, 1, 1, 0, 0, InputOnly,
                                        CopyFromParent, 0, &attrs);
    // Look and take in one step: no other client can run between the two.
    XGrabServer(dpy);
    const bool free = XGetSelectionOwner(dpy, sel) == None;
    if (free) XSetSelectionOwner(dpy, sel, holder, CurrentTime);
    XUngrabServer(dpy);
    XFlush(dpy);  // the server takes the requests in order: the class is ours from here on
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
    new WindowClass(w, className);
    QObject::connect(w, &QObject::destroyed, [className] { release(className); });
}

void setCloseHandler(const QString& className, std::function<void()> handler)
{
    if (!display() || !holders().contains(className)) return;
    holders()[className].onClose = std::move(handler);
}

namespace {

// What runs when the connection is lost, and the message handler that was there before ours.
std::function<void()> g_connectionLost;
QtMessageHandler g_previousMessageHandler = nullptr;

// Qt's xcb platform reports a broken connection with this warning and then calls exit(1) (from
// the GUI thread's event processing, or from Xlib's I/O error handler): the report is the last
// moment at which the program's objects are all still there.
void watchForLostConnection(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
    static bool ran = false;
    if (ran || type != QtWarningMsg || !text.startsWith(QLatin1String("The X11 connection broke"))) return;
    if (!qApp || QThread::currentThread() != qApp->thread() || !g_connectionLost) return;
    ran = true;
    g_connectionLost();
}

}  // namespace

void onConnectionLost(std::function<void()> handler)
{
    g_connectionLost = std::move(handler);
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_previousMessageHandler = qInstallMessageHandler(watchForLostConnection);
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

// The desktop states this layer gives a window, kept on its widget.
const char* const kSkipTaskbarState = "_kd_skip_taskbar";
const char* const kAboveState = "_kd_above";

// Gives w's X window the states this layer keeps for it, after names were added or taken away. A
// window that is not mapped gets them in its _NET_WM_STATE, which the window manager reads when it
// maps the window; Qt adds its own states to those as it maps it. A mapped one asks the window
// manager. A widget without its X window yet gets them when it is shown (a character window gets
// them again before every showing), so nothing here makes an X window or waits for the server.
void changeNetWmState(QWidget* w, std::initializer_list<const char*> names, bool add)
{
    Display* dpy = display();
    QWindow* handle = w->windowHandle();
    if (!dpy || !handle || !w->internalWinId()) return;
    const Window win = Window(w->internalWinId());
    const Atom state = atom(dpy, "_NET_WM_STATE");
    if (!handle->isVisible()) {
        std::vector<Atom> states;
        if (w->property(kSkipTaskbarState).toBool())
            for (const char* n : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
                states.push_back(atom(dpy, n));
        if (w->property(kAboveState).toBool())
            for (const char* n : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP"})
                states.push_back(atom(dpy, n));
        XChangeProperty(dpy, win, state, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
    } else {
        // Two states per request.
        std::vector<Atom> atoms;
        for (const char* name : names) atoms.push_back(atom(dpy, name));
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
    if (!w) return;
    w->setProperty(kSkipTaskbarState, true);
    changeNetWmState(w, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}, true);
}

void setAbove(QWidget* w, bool on)
{
    if (!w) return;
    w->setProperty(kAboveState, on);
    changeNetWmState(w, {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP"}, on);
}

namespace {

struct CoverWatch {
    Window window;
    QPointer<QObject> receiver;
    std::function<void(bool)> told;
};

std::vector<CoverWatch>& coverWatches()
{
    static std::vector<CoverWatch> all;
    return all;
}

class VisibilityFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        const auto* v = xcbEvent<xcb_visibility_notify_event_t>(type, message, XCB_VISIBILITY_NOTIFY);
        if (!v) return false;
        const std::vector<CoverWatch> watches = coverWatches();  // a receiver may watch anew
        for (const CoverWatch& w : watches)
            if (w.window == v->window && w.receiver) w.told(v->state == XCB_VISIBILITY_FULLY_OBSCURED);
        return false;
    }
};

}  // namespace

void watchCovered(QWidget* w, QObject* receiver, std::function<void(bool covered)> told)
{
    Display* dpy = display();
    if (!dpy || !w || !receiver || !w->isWindow()) return;
    const Window win = Window(w->winId());
    auto& watches = coverWatches();
    watches.erase(std::remove_if(watches.begin(), watches.end(),
                                 [&](const CoverWatch& c) { return !c.receiver || c.receiver == receiver; }),
                  watches.end());
    watches.push_back({win, receiver, std::move(told)});
    // The window's events as Qt asked for them, and its visibility as well.
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(dpy, win, &attrs)) return;
    if (!(attrs.your_event_mask & VisibilityChangeMask)) {
        XSelectInput(dpy, win, attrs.your_event_mask | VisibilityChangeMask);
        XFlush(dpy);
    }
    static VisibilityFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new VisibilityFilter;
        qApp->installNativeEventFilter(filter);
    }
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
