#include "X11.h"

#include <QGuiApplication>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <vector>

#include <X11/Xatom.h>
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

// Keeps w off the taskbar and the pager. w has its X window.
void setSkipTaskbarHint(Display* dpy, QWidget* w)
{
    const Window win = Window(w->internalWinId());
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
}

// What this layer gives a widget's own X window: its class and its place off the taskbar. Qt
// makes a window's X window when it is first shown (or when winId() asks for it) and may make it
// anew later; each time, the window gets them again, before it is mapped.
class WindowTraits : public QObject {
public:
    explicit WindowTraits(QWidget* w) : QObject(w), widget_(w) { w->installEventFilter(this); }

    static WindowTraits* of(QWidget* w)
    {
        for (QObject* child : w->children())
            if (auto* traits = dynamic_cast<WindowTraits*>(child)) return traits;
        return new WindowTraits(w);
    }

    // Each gives the window its part now, if Qt has made the window, and again whenever Qt makes
    // it anew.
    void setClass(const QString& className)
    {
        className_ = className;
        applyClass();
    }
    void setSkipTaskbar()
    {
        skipTaskbar_ = true;
        applySkipTaskbar();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == widget_ && e->type() == QEvent::WinIdChange) {
            applyClass();
            applySkipTaskbar();
        }
        return false;
    }

private:
    void applyClass()
    {
        Display* dpy = display();
        if (!dpy || !widget_->internalWinId() || className_.isEmpty()) return;
        setClassHint(dpy, Window(widget_->internalWinId()), className_);
        XFlush(dpy);
    }
    void applySkipTaskbar()
    {
        Display* dpy = display();
        if (!dpy || !widget_->internalWinId() || !skipTaskbar_) return;
        setSkipTaskbarHint(dpy, widget_);
        XFlush(dpy);
    }

    QWidget* widget_;
    QString className_;
    bool skipTaskbar_ = false;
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
    WindowTraits::of(w)->setClass(className);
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

void setSkipTaskbar(QWidget* w)
{
    if (display() && w) WindowTraits::of(w)->setSkipTaskbar();
}

}  // namespace kd::x11
