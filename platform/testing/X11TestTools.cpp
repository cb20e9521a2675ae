// The X side of the tests' kit: the windows on the screen and the ping barrier, through a
// connection of the kit's own (not Qt's), so that what it selects and reads leaves the test's own
// windows alone.

#include "X11TestTools.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace kd::fakes {

namespace {

// Errors of the kit's own requests are expected (a window may go while it is looked at): while a
// trap lives, they are ignored instead of ending the process.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* dpy) : dpy_(dpy), previous_(XSetErrorHandler(&ErrorTrap::trap)) {}
    ~ErrorTrap()
    {
        XSync(dpy_, False);
        XSetErrorHandler(previous_);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    static int trap(Display*, XErrorEvent*) { return 0; }
    Display* dpy_;
    int (*previous_)(Display*, XErrorEvent*);
};

// The kit's connection, opened at the first use on the display DISPLAY names then. It watches the
// root window for the answers to pings (Qt sends them to the root for StructureNotify).
class Probe {
public:
    static Probe& instance()
    {
        static Probe probe;
        return probe;
    }

    Atom atom(const char* name) const { return XInternAtom(dpy_, name, False); }

    QList<ShownWindow> shown()
    {
        QList<ShownWindow> windows;
        if (!dpy_) return windows;
        const ErrorTrap trap(dpy_);
        // What the root reported since the last look is of no use now (only ping() reads it).
        while (XPending(dpy_)) {
            XEvent e;
            XNextEvent(dpy_, &e);
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n)) return windows;
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(dpy_, children[i], &a) || a.map_state != IsViewable) continue;
            // Without a window manager the client is the root's child; with one, it lies inside
            // the frame the manager made.
            const Window client = clientOf(children[i], 2);
            if (client) windows << describe(client, a.override_redirect);
        }
        if (children) XFree(children);
        return windows;
    }

    // Pings window and waits for the answer; false on time-out.
    bool ping(Window window, int ms)
    {
        if (!dpy_) return false;
        const long stamp = ++pings_;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = wmProtocols_;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(netWmPing_);
        e.xclient.data.l[1] = stamp;
        e.xclient.data.l[2] = long(window);
        {
            const ErrorTrap trap(dpy_);  // syncs: a window that has gone is no error of the test's
            if (!XSendEvent(dpy_, window, False, NoEventMask, &e)) return false;
        }
        bool answered = false;
        bool gone = false;
        QElapsedTimer sinceLook;
        sinceLook.start();
        waitFor([&] {
            // A window that has gone answers never.
            if (sinceLook.elapsed() > 200) {
                const ErrorTrap trap(dpy_);
                XWindowAttributes a{};
                gone = !XGetWindowAttributes(dpy_, window, &a);
                sinceLook.restart();
            }
            while (!answered && XPending(dpy_)) {
                XEvent r;
                XNextEvent(dpy_, &r);
                answered = r.type == ClientMessage && r.xclient.message_type == wmProtocols_
                           && Atom(r.xclient.data.l[0]) == netWmPing_ && r.xclient.data.l[1] == stamp;
            }
            return answered || gone;
        }, ms);
        return answered;
    }

    // A probe of its own on another display (a test's private X server), closed when it goes.
    explicit Probe(const QByteArray& display) : Probe(display.constData()) { owned_ = true; }
    ~Probe()
    {
        if (owned_ && dpy_) XCloseDisplay(dpy_);
    }

private:
    explicit Probe(const char* display = nullptr) : dpy_(XOpenDisplay(display))
    {
        if (!dpy_) return;
        wmProtocols_ = atom("WM_PROTOCOLS");
        netWmPing_ = atom("_NET_WM_PING");
        netWmName_ = atom("_NET_WM_NAME");
        utf8String_ = atom("UTF8_STRING");
        netWmPid_ = atom("_NET_WM_PID");
        netWmWindowType_ = atom("_NET_WM_WINDOW_TYPE");
        for (const char* name : {"_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
                                 "_NET_WM_WINDOW_TYPE_DND"})
            notMenus_ << atom(name);
        XSelectInput(dpy_, DefaultRootWindow(dpy_), StructureNotifyMask);
        XSync(dpy_, False);
    }

    bool hasClass(Window w) const
    {
        XClassHint hint{};
        if (!XGetClassHint(dpy_, w, &hint)) return false;
        XFree(hint.res_name);
        XFree(hint.res_class);
        return true;
    }

    // The window itself when it carries a class, else the first descendant (depth levels down)
    // that is mapped and carries one; 0 when none.
    Window clientOf(Window w, int depth) const
    {
        if (hasClass(w)) return w;
        if (depth == 0) return 0;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int n = 0;
        Window found = 0;
        if (XQueryTree(dpy_, w, &root, &parent, &children, &n)) {
            for (unsigned int i = n; i-- > 0 && !found;) {
                XWindowAttributes a{};
                if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable)
                    found = clientOf(children[i], depth - 1);
            }
        }
        if (children) XFree(children);
        return found;
    }

    QByteArray property(Window w, Atom name, Atom type, int* format = nullptr) const
    {
        Atom actualType = 0;
        int actualFormat = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        QByteArray bytes;
        if (XGetWindowProperty(dpy_, w, name, 0, 4096, False, type, &actualType, &actualFormat, &items, &after,
                               &data) == Success
            && data && actualType != None) {
            // Items of format 32 are longs in Xlib's hands.
            const int size = actualFormat == 32 ? int(sizeof(long)) : actualFormat / 8;
            bytes = QByteArray(reinterpret_cast<const char*>(data), int(items) * size);
            if (format) *format = actualFormat;
        }
        if (data) XFree(data);
        return bytes;
    }

    QList<Atom> atoms(Window w, Atom name) const
    {
        QList<Atom> list;
        const QByteArray bytes = property(w, name, XA_ATOM);
        for (int i = 0; i + int(sizeof(long)) <= bytes.size(); i += int(sizeof(long)))
            list << Atom(*reinterpret_cast<const long*>(bytes.constData() + i));
        return list;
    }

    ShownWindow describe(Window w, bool overrideRedirect) const
    {
        ShownWindow s;
        s.id = w;
        XWindowAttributes a{};
        XGetWindowAttributes(dpy_, w, &a);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
        s.geometry = QRect(x, y, a.width, a.height);

        s.title = QString::fromUtf8(property(w, netWmName_, utf8String_));
        if (s.title.isEmpty()) s.title = QString::fromLatin1(property(w, XA_WM_NAME, XA_STRING));
        XClassHint hint{};
        if (XGetClassHint(dpy_, w, &hint)) {
            s.className = QString::fromUtf8(hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        const QByteArray pid = property(w, netWmPid_, XA_CARDINAL);
        if (pid.size() >= int(sizeof(long))) s.pid = *reinterpret_cast<const long*>(pid.constData());
        // Qt's menus are override-redirect windows, typed as normal ones or as menus; its tool
        // tips are override-redirect too, typed as such.
        s.overrideRedirect = overrideRedirect;
        const QList<Atom> types = atoms(w, netWmWindowType_);
        s.popupMenu = overrideRedirect
                      && std::none_of(types.begin(), types.end(), [&](Atom t) { return notMenus_.contains(t); });
        s.form = !overrideRedirect && atoms(w, wmProtocols_).contains(netWmPing_);
        return s;
    }

    Display* dpy_ = nullptr;
    bool owned_ = false;
    Atom wmProtocols_ = 0;
    Atom netWmPing_ = 0;
    Atom netWmName_ = 0;
    Atom utf8String_ = 0;
    Atom netWmPid_ = 0;
    Atom netWmWindowType_ = 0;
    QList<Atom> notMenus_;  // the types of override-redirect windows that are no menus
    long pings_ = 0;
};

}  // namespace

QList<ShownWindow> shownWindows() { return Probe::instance().shown(); }

ShownWindow shownWindow(const WindowTest& which)
{
    const QList<ShownWindow> windows = shownWindows();
    for (auto w = windows.rbegin(); w != windows.rend(); ++w)
        if (which(*w)) return *w;
    return {};
}

ShownWindow waitForWindow(const WindowTest& which, int ms)
{
    ShownWindow found;
    waitFor([&] { return bool(found = shownWindow(which)); }, ms);
    return found;
}

bool waitForNoWindow(const WindowTest& which, int ms)
{
    return waitFor([&] { return !shownWindow(which); }, ms);
}

ShownWindow waitForReadyWindow(const WindowTest& which, int ms)
{
    QElapsedTimer t;
    t.start();
    // A program may make a window's X window anew as it shows it: the one that answers counts.
    while (t.elapsed() < ms) {
        const ShownWindow w = waitForWindow(which, int(ms - t.elapsed()));
        if (!w) break;
        if (settled(w.id, int(qMax<qint64>(1, ms - t.elapsed())))) return w;
    }
    return {};
}

bool waitForWindowAt(const QString& className, QPoint at, int ms, QPoint* last)
{
    QPoint seen(-1, -1);
    const bool there = waitFor([&] {
        const ShownWindow w = shownWindow(ofClass(className));
        seen = w ? w.geometry.topLeft() : QPoint(-1, -1);
        return seen == at;
    }, ms);
    if (last) *last = seen;
    return there;
}

bool dragWindow(const QString& className, QPoint grip, const QList<QPoint>& through, int ms, QPoint* last)
{
    const ShownWindow w = shownWindow(ofClass(className));
    if (!w) return false;
    const QPoint origin = w.geometry.topLeft();
    if (!xdotool({QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y()),
                  QStringLiteral("mousedown"), QStringLiteral("1")}))
        return false;
    bool followed = true;
    for (const QPoint& p : through) {
        followed = xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())})
                   && waitForWindowAt(className, origin + p - grip, ms, last);
        if (!followed) break;
    }
    // The button goes up whatever happened, so that the next test finds it up.
    return xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}) && followed && settled(w.id, ms);
}

namespace {
bool pingedTwice(Probe& probe, unsigned long window, int ms)
{
    QElapsedTimer t;
    t.start();
    return probe.ping(window, ms) && probe.ping(window, int(qMax<qint64>(1, ms - t.elapsed())));
}
}  // namespace

bool settled(unsigned long window, int ms) { return pingedTwice(Probe::instance(), window, ms); }

bool settled(unsigned long window, const QString& display, int ms)
{
    if (display.isEmpty()) return settled(window, ms);
    Probe probe(display.toLocal8Bit());
    return pingedTwice(probe, window, ms);
}

bool click(QPoint at, int button)
{
    // The last click: where, with which button, and when xdotool had made it.
    static QPoint lastAt(-100, -100);
    static int lastButton = 0;
    static QElapsedTimer since;
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
    if (button == lastButton && (at - lastAt).manhattanLength() <= 10 && since.isValid()
        && since.elapsed() < interval)
        serve(int(interval - since.elapsed()));
    const bool done = xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                               QStringLiteral("click"), QString::number(button)});
    lastAt = at;
    lastButton = button;
    since.start();
    return done;
}

QImage screenShot()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

void keepScreenShot(const QImage& shot, const QString& name)
{
    shot.save(QDir(qEnvironmentVariable("KD_SCREENSHOT_DIR", QDir::tempPath())).filePath(name));
}

bool waitForMenus(int count, int ms)
{
    QElapsedTimer t;
    t.start();
    QList<ShownWindow> menus;
    const bool shown = waitFor([&] {
        menus.clear();
        for (const ShownWindow& w : shownWindows())
            if (w.popupMenu) menus << w;
        return menus.size() >= count;
    }, ms);
    return shown && settled(menus.last().id, int(qMax<qint64>(1, ms - t.elapsed())));
}

bool openMenuAt(QPoint at, int ms)
{
    return waitForNoMenu(ms) && click(at, 3) && waitForMenus(1, ms);
}

}  // namespace kd::fakes
