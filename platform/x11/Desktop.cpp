/*
 * Finds, hides and measures the desktop windows and replaces the root window's picture through
 * plain Xlib calls. Each public function creates one Connection and hands it to the helpers, which
 * walk the window tree or read properties through it. X errors are counted in a static shared by
 * all connections, so functions that tolerate vanished windows clear the count before they return.
 * Setting the picture relies on that count, and on a strict order: upload, check, free the old
 * pixmap, announce the new one, then retain it.
 */
#include "Desktop.h"

#include <QGuiApplication>
#include <QRegion>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

namespace kd::x11 {
namespace {

// The name of the display the program's windows are on.
QByteArray displayName()
{
    if (!qGuiApp) return {};
    // The interface is null when Qt runs on another platform than X11. The empty name then leaves
    // the Connection without a display, which callers must test before using root() or atom().
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return {};
    return QByteArray(DisplayString(x11->display()));
}

// A connection of our own, so that what we make can outlive it (RetainPermanent) and errors on
// windows that vanish meanwhile stay here.
class Connection {
public:
    // Xlib has one error handler for the whole process, so the previous one is kept and put back
    // at the end. It is replaced only if the display opened.
    Connection()
    {
        const QByteArray name = displayName();
        if (!name.isEmpty()) dpy_ = XOpenDisplay(name.constData());
        if (dpy_) previous_ = XSetErrorHandler(&Connection::trap);
    }
    ~Connection()
    {
        if (!dpy_) return;
        // Errors arrive asynchronously. The sync brings in those of requests still under way while
        // trap is installed; after the handler is restored they would reach the previous one.
        XSync(dpy_, False);
        XSetErrorHandler(previous_);
        XCloseDisplay(dpy_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* get() const { return dpy_; }
    Window root() const { return DefaultRootWindow(dpy_); }
    Atom atom(const char* name) const { return XInternAtom(dpy_, name, False); }

    // Errors since the last call (a window gone while we looked at it is the usual one).
    static int takeErrors()
    {
        // Reading clears the count. Call XSync first where the result matters, or errors of recent
        // requests may not have arrived yet.
        const int n = errors_;
        errors_ = 0;
        return n;
    }

private:
    // Xlib's default handler ends the program on an error such as BadWindow; this one only counts
    // it, and the failing call reports through its own result.
    static int trap(Display*, XErrorEvent*)
    {
        ++errors_;
        return 0;
    }

    Display* dpy_ = nullptr;
    XErrorHandler previous_ = nullptr;
    static inline int errors_ = 0;
};

bool hasDesktopType(const Connection& c, Window w, Atom typeProperty, Atom desktopType)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(c.get(), w, typeProperty, 0, 32, False, XA_ATOM, &actual,
                                          &format, &count, &after, &data);
    bool found = false;
    if (status == Success && data && actual == XA_ATOM && format == 32) {
        // Xlib delivers format 32 items as an array of long, even where long has 64 bits, so they
        // must not be read as 32-bit integers.
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) found = found || atoms[i] == desktopType;
    }
    if (data) XFree(data);
    return found;
}

// Clients sit at most two levels below the root (inside a window manager's frame); desktop
// windows of some managers sit in a virtual root one level further.
void collect(const Connection& c, Window w, int depth, Atom typeProperty, Atom desktopType,
             QList<unsigned long>& out)
{
    // The root at depth 0 is never tested itself; windows at depths 1 to 3 are. A match does not
    // end the descent, so desktop windows nested in it are found too.
    if (depth > 0 && hasDesktopType(c, w, typeProperty, desktopType)) out << w;
    if (depth >= 3) return;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    // Fails when the window vanished since its parent was listed; that branch is skipped and the
    // walk goes on.
    if (!XQueryTree(c.get(), w, &root, &parent, &children, &n)) return;
    for (unsigned int i = 0; i < n; ++i) collect(c, children[i], depth + 1, typeProperty, desktopType, out);
    if (children) XFree(children);
}

QList<unsigned long> desktopWindows(const Connection& c)
{
    QList<unsigned long> out;
    collect(c, c.root(), 0, c.atom("_NET_WM_WINDOW_TYPE"), c.atom("_NET_WM_WINDOW_TYPE_DESKTOP"), out);
    return out;
}

// Returns 0 when the property is missing or is not exactly one pixmap id, so callers can treat 0
// as no picture.
unsigned long readPixmapProperty(const Connection& c, Atom property)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long id = 0;
    if (XGetWindowProperty(c.get(), c.root(), property, 0, 1, False, XA_PIXMAP, &actual, &format, &count,
                           &after, &data) == Success &&
        data && actual == XA_PIXMAP && format == 32 && count == 1)
        id = *reinterpret_cast<const unsigned long*>(data);
    if (data) XFree(data);
    return id;
}

int maskShift(unsigned long mask)
{
    int shift = 0;
    // The test for a zero mask keeps the loop from running forever. A mask of 0xF800 gives a shift
    // of 11.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales 0..255 to the width of the mask. With 0xF800 the maximum is 31, so 255 gives 0xF800 and
// 128 gives 15, shifted to 0x7800.
unsigned long scaleToMask(int value8, unsigned long mask)
{
    const unsigned long max = mask >> maskShift(mask);
    return ((unsigned long)(value8) * max / 255) << maskShift(mask);
}

// The picture's pixels in the visual's own layout.
bool fillImage(XImage* xi, const Visual* visual, const QImage& rgb)
{
    // With this layout the rows can be copied whole, one at a time because the image may pad its
    // lines. Other layouts go through XPutPixel, which places each pixel by the image's depth and
    // byte order.
    const bool direct = xi->bits_per_pixel == 32 && xi->byte_order == LSBFirst && visual->red_mask == 0xFF0000 &&
                        visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        if (direct) {
            std::memcpy(xi->data + y * xi->bytes_per_line, line, size_t(rgb.width()) * 4);
            continue;
        }
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x];
            XPutPixel(xi, x, y,
                      scaleToMask(qRed(c), visual->red_mask) | scaleToMask(qGreen(c), visual->green_mask) |
                          scaleToMask(qBlue(c), visual->blue_mask));
        }
    }
    return true;
}

}  // namespace

QList<unsigned long> desktopTypeWindows()
{
    const Connection c;
    if (!c.get()) return {};
    QList<unsigned long> found = desktopWindows(c);
    // A count left behind here would make a later setRootPicture take an old error for its own.
    Connection::takeErrors();
    return found;
}

int setDesktopWindowsShown(bool shown)
{
    const Connection c;
    if (!c.get()) return 0;
    int changed = 0;
    for (unsigned long w : desktopWindows(c)) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(c.get(), w, &a)) continue;
        // A window mapped inside an unmapped parent counts as mapped here, whereas the coverage
        // test below asks for windows that are really viewable.
        const bool mapped = a.map_state != IsUnmapped;
        if (mapped == shown) continue;
        if (shown)
            XMapWindow(c.get(), w);
        else
            XUnmapWindow(c.get(), w);
        ++changed;
    }
    XSync(c.get(), False);
    Connection::takeErrors();
    return changed;
}

bool desktopWindowsCoverScreen()
{
    const Connection c;
    if (!c.get()) return false;
    const int screen = DefaultScreen(c.get());
    const QRect whole(0, 0, DisplayWidth(c.get(), screen), DisplayHeight(c.get(), screen));
    // A region counts overlapping windows once, and each rectangle is clipped to the screen before
    // it is added.
    QRegion covered;
    for (unsigned long w : desktopWindows(c)) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(c.get(), w, &a) || a.map_state != IsViewable) continue;
        int x = 0, y = 0;
        Window child = 0;
        if (!XTranslateCoordinates(c.get(), w, c.root(), 0, 0, &x, &y, &child)) continue;
        covered += QRect(x, y, a.width, a.height) & whole;
    }
    Connection::takeErrors();
    qint64 area = 0;
    for (const QRect& r : covered) area += qint64(r.width()) * r.height();
    // Exactly half is enough: on 1920 by 1080 a window of 960 by 1080 qualifies. The products are
    // 64-bit so that large screens do not overflow.
    return !whole.isEmpty() && area * 2 >= qint64(whole.width()) * whole.height();
}

QSize rootSize()
{
    const Connection c;
    if (!c.get()) return {};
    const int screen = DefaultScreen(c.get());
    return QSize(DisplayWidth(c.get(), screen), DisplayHeight(c.get(), screen));
}

// The error pointer must not be null, as the failure paths write to it unchecked. Until the upload
// has been checked nothing visible changes, so those failures leave the old wallpaper in place.
bool setRootPicture(const QImage& picture, QString* error)
{
    Connection c;
    Display* dpy = c.get();
    if (!dpy) {
        *error = QStringLiteral("X サーバーに接続できません。");
        return false;
    }
    const int screen = DefaultScreen(dpy);
    Visual* visual = DefaultVisual(dpy, screen);
    const int depth = DefaultDepth(dpy, screen);
    // Only these visual classes describe a pixel by colour masks, which fillImage needs.
    if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
        *error = QStringLiteral("画面の色数では壁紙を表示できません。");
        return false;
    }
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    if (w <= 0 || h <= 0) {
        *error = QStringLiteral("画像が空です。");
        return false;
    }

    // Created without data and with a line length of 0, so that Xlib works out bytes_per_line,
    // from which the buffer is then sized.
    XImage* xi = XCreateImage(dpy, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(w), unsigned(h), 32, 0);
    if (!xi) {
        *error = QStringLiteral("画像を用意できません。");
        return false;
    }
    // XDestroyImage releases this buffer with free, so it must come from the malloc family and not
    // from new.
    xi->data = static_cast<char*>(std::calloc(size_t(xi->bytes_per_line), size_t(h)));
    if (!xi->data) {
        XDestroyImage(xi);
        *error = QStringLiteral("メモリが足りません。");
        return false;
    }
    fillImage(xi, visual, rgb);

    const Window root = c.root();
    const Pixmap pixmap = XCreatePixmap(dpy, root, unsigned(w), unsigned(h), unsigned(depth));
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    XPutImage(dpy, pixmap, gc, xi, 0, 0, 0, 0, unsigned(w), unsigned(h));
    XFreeGC(dpy, gc);
    XDestroyImage(xi);  // frees the pixel buffer too
    XSync(dpy, False);
    // The sync has brought back the server's answer to the pixmap and the upload, for instance
    // that it lacks memory.
    if (Connection::takeErrors()) {
        XFreePixmap(dpy, pixmap);
        *error = QStringLiteral("X サーバーが壁紙の画像を受け付けませんでした。");
        return false;
    }

    // The picture set before by a program of this kind lives on in a retained connection of
    // its own; freeing that connection's resources frees it.
    const Atom xrootpmap = c.atom("_XROOTPMAP_ID");
    const Atom esetroot = c.atom("ESETROOT_PMAP_ID");
    const unsigned long oldX = readPixmapProperty(c, xrootpmap);
    const unsigned long oldE = readPixmapProperty(c, esetroot);
    // Must come before the properties are overwritten, since they hold the only record of the old
    // pixmap. If they disagree or are missing, nothing is freed.
    if (oldE && oldE == oldX) XKillClient(dpy, oldE);

    // Format 32 data is passed as long, so the id needs a variable of that width.
    const unsigned long id = pixmap;
    XChangeProperty(dpy, root, xrootpmap, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&id), 1);
    XChangeProperty(dpy, root, esetroot, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&id), 1);
    XSetWindowBackgroundPixmap(dpy, root, pixmap);
    // A new background is not painted by itself; clearing the window makes it show.
    XClearWindow(dpy, root);
    // Set only on success: closing the connection then keeps the pixmap, while after an earlier
    // return it frees whatever was created.
    XSetCloseDownMode(dpy, RetainPermanent);
    XSync(dpy, False);
    Connection::takeErrors();
    return true;
}

unsigned long rootPictureId()
{
    const Connection c;
    if (!c.get()) return 0;
    return readPixmapProperty(c, c.atom("_XROOTPMAP_ID"));
}

}  // namespace kd::x11
