/*
 * Puts icons in an X11 notification area and turns what the pointer does there into posted
 * messages. add() records an icon, makes its window and, directly or through lookForManager(),
 * sends the tray a dock request. The answer comes only as X events: nativeEventFilter() notes the
 * reparenting and mapping, and updateDocked() derives the docked state from them, paints and emits
 * dockedChanged. Painting does nothing before that point, so new icon data is simply stored until
 * docking. manager_ ties the parts together: while it is 0 no request is sent, and when it gets a
 * new owner every recorded icon is docked again.
 */
#include "SystemTray.h"

#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyleHints>
#include <QTimer>
#include <QToolTip>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <map>
#include <memory>

// Xlib last: its macros (None, Expose, ...) clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

namespace kd {

namespace x11 {
namespace {

constexpr long SYSTEM_TRAY_REQUEST_DOCK = 0;
constexpr unsigned long XEMBED_MAPPED = 1;
// How long the pointer must rest on an icon before its tip shows; a move before then starts the
// wait afresh.
constexpr int kTipDelayMs = 700;
// A tray that starts announces itself (MANAGER on the root window, whose structure events Qt
// selects for every program); looking for one now and then only backs that up, so it can be rare:
// a program without a tray does not wake for it.
constexpr int kPollMs = 30000;
// Size a window has until the tray resizes it, and the minimum in its size hints. paint() asks for
// the real size each time.
constexpr int kDefaultSize = 22;

// Gives Qt's own connection, which must not be closed here, or null without an application object
// or on a platform other than X11. Because the connection is Qt's, events for windows made on it
// pass through Qt's native event filters.
Display* currentDisplay()
{
    if (!qGuiApp) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// Reads and writes pixels of a TrueColor visual.
struct PixelFormat {
    // Index 0 is red, 1 green and 2 blue in all three arrays.
    unsigned long mask[3] = {0, 0, 0};
    int shift[3] = {0, 0, 0};
    int bits[3] = {0, 0, 0};

    // Finds each channel's place from its mask: a red mask of 0xF800 gives shift 11 and bits 5.
    explicit PixelFormat(const Visual* v)
    {
        const unsigned long m[3] = {v->red_mask, v->green_mask, v->blue_mask};
        for (int i = 0; i < 3; ++i) {
            mask[i] = m[i];
            // A zero mask has no set bit for the next loop to stop at. The channel keeps bits at
            // 0, which usable() reports.
            if (!m[i]) continue;
            while (!((m[i] >> shift[i]) & 1)) ++shift[i];
            while ((m[i] >> (shift[i] + bits[i])) & 1) ++bits[i];
        }
    }
    // Must hold before toRgb() is called: a channel of 0 bits would make it divide by zero.
    bool usable() const { return bits[0] && bits[1] && bits[2]; }

    QRgb toRgb(unsigned long p) const
    {
        int c[3];
        for (int i = 0; i < 3; ++i) {
            const unsigned long v = (p & mask[i]) >> shift[i];
            // Narrow channels are stretched to the full range: with 5 bits, 31 becomes 255 and 16
            // becomes 131. Wider ones lose their low bits: with 10 bits, 1023 >> 2 is 255.
            c[i] = bits[i] >= 8 ? int(v >> (bits[i] - 8)) : int((v * 255) / ((1ul << bits[i]) - 1));
        }
        return qRgb(c[0], c[1], c[2]);
    }
    unsigned long fromRgb(QRgb rgb) const
    {
        const int c[3] = {qRed(rgb), qGreen(rgb), qBlue(rgb)};
        unsigned long p = 0;
        for (int i = 0; i < 3; ++i) {
            // The way back from toRgb(): for 5 bits 131 >> 3 is 16 again, and for 10 bits 255 << 2
            // is 1020, the two low bits staying zero.
            const unsigned long v = bits[i] >= 8 ? (unsigned long)c[i] << (bits[i] - 8)
                                                 : (unsigned long)c[i] >> (8 - bits[i]);
            p |= (v << shift[i]) & mask[i];
        }
        return p;
    }
};

// The desktop's notification area on X11: one embedded window per icon.
class SystemTray final : public NotificationArea, public QAbstractNativeEventFilter {
public:
    explicit SystemTray(QObject* parent);
    ~SystemTray() override;

    bool add(const TrayIconData& data) override;
    bool modify(const TrayIconData& data) override;
    bool remove(quint32 id) override;
    bool isDocked(quint32 id) const override;
    QRect geometry(quint32 id) const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Icon {
        quint32 id = 0;
        // Receives the icon's messages. The pointer turns null when the object is destroyed, and
        // post() then drops them.
        QPointer<QObject> window;
        QIcon icon;
        QString tip;
        // Stays 0 when there is no display.
        Window xwin = 0;
        bool embedded = false;  // parent is the tray's, not the root
        // Follows the map and unmap notifications, not our own requests, so it is what the server
        // last reported.
        bool mapped = false;
        // Last value of embedded && mapped that was announced; updateDocked() compares against it
        // to emit only on a change.
        bool docked = false;
        TrayClickTranslator clicks;
    };

    Icon* find(quint32 id) const;
    Icon* byWindow(unsigned long w) const;
    void createWindow(Icon& icon);
    void lookForManager();
    void dock(Icon& icon);
    void updateDocked(Icon& icon);
    void paint(Icon& icon);
    void post(const Icon& icon, quint32 message);
    void showTip();
    void hideTip();
    void managerGone();

    Display* dpy_ = nullptr;
    Window root_ = 0;
    Atom selection_ = 0;
    Atom opcode_ = 0;
    Atom managerAtom_ = 0;
    Atom xembedInfo_ = 0;
    // The tray's window, 0 while none is known.
    Window manager_ = 0;
    std::map<quint32, std::unique_ptr<Icon>> icons_;
    QTimer tipTimer_;
    QTimer pollTimer_;
    quint32 hoverId_ = 0;  // the icon under the pointer, 0 for none
    bool tipShown_ = false;
    bool lookPending_ = false;  // a look for the tray is due
};

SystemTray::SystemTray(QObject* parent)
{
    setParent(parent);
    tipTimer_.setSingleShot(true);
    tipTimer_.setInterval(kTipDelayMs);
    QObject::connect(&tipTimer_, &QTimer::timeout, this, [this] { showTip(); });
    pollTimer_.setInterval(kPollMs);
    QObject::connect(&pollTimer_, &QTimer::timeout, this, [this] { lookForManager(); });

    dpy_ = currentDisplay();
    // Without a display the object still keeps records, but no icon gets a window and none ever
    // docks.
    if (!dpy_) return;
    root_ = DefaultRootWindow(dpy_);
    // Each screen has its own tray selection; screen 0 gives _NET_SYSTEM_TRAY_S0.
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(dpy_));
    selection_ = XInternAtom(dpy_, name.constData(), False);
    opcode_ = XInternAtom(dpy_, "_NET_SYSTEM_TRAY_OPCODE", False);
    managerAtom_ = XInternAtom(dpy_, "MANAGER", False);
    xembedInfo_ = XInternAtom(dpy_, "_XEMBED_INFO", False);

    // A new tray manager announces itself with a MANAGER message on the root window, among the
    // root's structure events, which Qt selects for every program (for this very message).
    qApp->installNativeEventFilter(this);
}

SystemTray::~SystemTray()
{
    // May run while the application object goes: the display is still open, qApp is not.
    if (dpy_) {
        for (auto& entry : icons_)
            if (entry.second->xwin) XDestroyWindow(dpy_, entry.second->xwin);
        // Xlib only queues the destroy requests; the flush sends them.
        XFlush(dpy_);
    }
}

SystemTray::Icon* SystemTray::find(quint32 id) const
{
    const auto it = icons_.find(id);
    return it == icons_.end() ? nullptr : it->second.get();
}

SystemTray::Icon* SystemTray::byWindow(unsigned long w) const
{
    // Icons recorded without a display have window 0, so 0 must not match one of them.
    if (!w) return nullptr;
    for (const auto& entry : icons_)
        if (entry.second->xwin == w) return entry.second.get();
    return nullptr;
}

// True means the icon is recorded, not that it is visible; that is told later by dockedChanged. An
// id already in use is refused and its record left as it was.
bool SystemTray::add(const TrayIconData& data)
{
    if (find(data.id)) return false;
    auto icon = std::make_unique<Icon>();
    icon->id = data.id;
    icon->window = data.window;
    if (data.flags & tray::NIF_ICON) icon->icon = data.icon;
    if (data.flags & tray::NIF_TIP) icon->tip = data.tip;
    // Stays valid after the move below: the pointer changes hands, the Icon it points to does not
    // move.
    Icon& ref = *icon;
    icons_.emplace(data.id, std::move(icon));
    if (!dpy_) return true;
    createWindow(ref);
    if (manager_) {
        dock(ref);
    } else if (!lookPending_) {
        // Asks who the tray is, and docks every icon when there is one, once the program is back
        // in its event loop: a program adding its icon while it makes its window does not wait.
        lookPending_ = true;
        // Having this as context drops the call if the object is destroyed first.
        QTimer::singleShot(0, this, [this] {
            lookPending_ = false;
            // A MANAGER message may have found the tray in the meantime, and the icons are then
            // docked already.
            if (!manager_) lookForManager();
        });
    }
    return true;
}

bool SystemTray::modify(const TrayIconData& data)
{
    Icon* icon = find(data.id);
    if (!icon) return false;
    // A null window keeps the earlier receiver.
    if (data.window) icon->window = data.window;
    if (data.flags & tray::NIF_ICON) {
        icon->icon = data.icon;
        paint(*icon);
    }
    if (data.flags & tray::NIF_TIP) {
        icon->tip = data.tip;
        // Renews a tip that is on screen; if the new text is empty, showTip() hides it instead.
        if (tipShown_ && hoverId_ == icon->id) showTip();
    }
    return true;
}

bool SystemTray::remove(quint32 id)
{
    const auto it = icons_.find(id);
    if (it == icons_.end()) return false;
    if (hoverId_ == id) {
        hideTip();
        hoverId_ = 0;
    }
    // Read now, because the record is gone by the time the signal is sent.
    const bool wasDocked = it->second->docked;
    if (dpy_ && it->second->xwin) {
        XDestroyWindow(dpy_, it->second->xwin);
        XFlush(dpy_);
    }
    // Events still on their way for the destroyed window find no record after this and are left to
    // Qt.
    icons_.erase(it);
    if (icons_.empty()) pollTimer_.stop();
    // Comes last, so a receiver already sees the id as free and not docked.
    if (wasDocked) emit dockedChanged(id, false);
    return true;
}

bool SystemTray::isDocked(quint32 id) const
{
    const Icon* icon = find(id);
    return icon && icon->docked;
}

// Asks the server each time, since the tray may move or resize the window. The position is
// relative to the root window; the result is empty for an icon that is unknown or not docked.
QRect SystemTray::geometry(quint32 id) const
{
    const Icon* icon = find(id);
    if (!icon || !icon->docked || !dpy_) return {};
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy_, icon->xwin, &attrs)) return {};
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(dpy_, icon->xwin, root_, 0, 0, &x, &y, &child)) return {};
    return QRect(x, y, attrs.width, attrs.height);
}

void SystemTray::createWindow(Icon& icon)
{
    XSetWindowAttributes attrs{};
    // The server fills the window with its parent's background, which paint() relies on to get the
    // tray's look behind the icon.
    attrs.background_pixmap = ParentRelative;
    // StructureNotifyMask brings the reparent, map, unmap and configure events on which the
    // docking state and repainting depend.
    attrs.event_mask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask
                       | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    icon.xwin = XCreateWindow(dpy_, root_, 0, 0, kDefaultSize, kDefaultSize, 0, CopyFromParent,
                              InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attrs);

    // The tray maps the window once it is embedded.
    const unsigned long info[2] = {0, XEMBED_MAPPED};
    // For format 32 Xlib reads an array of C longs, even where a long has 64 bits, hence the
    // unsigned long elements.
    XChangeProperty(dpy_, icon.xwin, xembedInfo_, xembedInfo_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);

    QByteArray name = QCoreApplication::applicationName().toUtf8();
    if (name.isEmpty()) name = "tray";
    XClassHint hint{name.data(), name.data()};
    XSetClassHint(dpy_, icon.xwin, &hint);
    XStoreName(dpy_, icon.xwin, name.constData());

    XSizeHints size{};
    size.flags = PMinSize | PBaseSize;
    size.min_width = size.min_height = size.base_width = size.base_height = kDefaultSize;
    XSetWMNormalHints(dpy_, icon.xwin, &size);
    XFlush(dpy_);
}

void SystemTray::lookForManager()
{
    if (!dpy_) return;
    // Under a grab, so that the manager cannot go between asking and selecting its events.
    XGrabServer(dpy_);
    const Window owner = XGetSelectionOwner(dpy_, selection_);
    // Makes the server report the owner's destruction, which leads to managerGone().
    if (owner) XSelectInput(dpy_, owner, StructureNotifyMask);
    XUngrabServer(dpy_);
    XFlush(dpy_);

    // An unchanged owner is not asked again, so the timer, the announcement and the deferred look
    // may come in any order without repeating dock requests.
    if (owner != manager_) {
        manager_ = owner;
        if (manager_)
            for (auto& entry : icons_) dock(*entry.second);
    }
    // Without a manager, look again now and then in case its announcement is missed.
    if (!manager_ && !icons_.empty()) pollTimer_.start();
    else pollTimer_.stop();
}

// Only sends the request. Whether the tray took the window shows later, when its reparent and map
// events arrive.
void SystemTray::dock(Icon& icon)
{
    if (!manager_ || !icon.xwin) return;
    if (icon.mapped && !icon.embedded) XUnmapWindow(dpy_, icon.xwin);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = manager_;
    ev.xclient.message_type = opcode_;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = CurrentTime;
    ev.xclient.data.l[1] = SYSTEM_TRAY_REQUEST_DOCK;
    ev.xclient.data.l[2] = long(icon.xwin);
    XSendEvent(dpy_, manager_, False, NoEventMask, &ev);
    XFlush(dpy_);
}

void SystemTray::managerGone()
{
    // Cleared first, so that lookForManager() treats whichever owner it finds as new and docks the
    // icons with it.
    manager_ = 0;
    // The tray's windows are gone; ours come back to the root (and are hidden there when they do).
    lookForManager();
}

// To be called after each change of embedded or mapped. The signal is the last step, and icon is
// not used after it, because a receiver may remove that icon.
void SystemTray::updateDocked(Icon& icon)
{
    const bool docked = icon.embedded && icon.mapped;
    if (docked == icon.docked) return;
    // Set before painting, since paint() skips an icon that is not docked.
    icon.docked = docked;
    if (docked) paint(icon);
    emit dockedChanged(icon.id, docked);
}

void SystemTray::paint(Icon& icon)
{
    if (!dpy_ || !icon.docked) return;
    XWindowAttributes attrs;
    // Reading the pixels of a window that is not viewable is an X error, so such a window is left
    // alone; its Expose event paints it later.
    if (!XGetWindowAttributes(dpy_, icon.xwin, &attrs) || attrs.map_state != IsViewable) return;
    const PixelFormat format(attrs.visual);
    if (!format.usable() || attrs.width <= 0 || attrs.height <= 0) return;

    // The tray's own background shows through the icon's transparent pixels: clear to it, read it
    // back and draw the icon over it. A window partly off the screen cannot be read: then the icon
    // stands on the desktop's window colour.
    XClearWindow(dpy_, icon.xwin);
    QImage canvas(attrs.width, attrs.height, QImage::Format_RGB32);
    XImage* image = XGetImage(dpy_, icon.xwin, 0, 0, unsigned(attrs.width), unsigned(attrs.height),
                              AllPlanes, ZPixmap);
    if (image) {
        for (int y = 0; y < attrs.height; ++y)
            for (int x = 0; x < attrs.width; ++x)
                canvas.setPixel(x, y, format.toRgb(XGetPixel(image, x, y)));
    } else {
        // No buffer is given yet: Xlib first works out bytes_per_line from the width, and the
        // buffer is sized by that.
        image = XCreateImage(dpy_, attrs.visual, unsigned(attrs.depth), ZPixmap, 0, nullptr,
                             unsigned(attrs.width), unsigned(attrs.height), 32, 0);
        if (!image) return;
        // Allocated with malloc because XDestroyImage releases it with free.
        image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * size_t(attrs.height)));
        if (!image->data) {
            XDestroyImage(image);
            return;
        }
        canvas.fill(QGuiApplication::palette().window().color());
    }

    const int side = qMin(attrs.width, attrs.height);
    const QPixmap pixmap = icon.icon.pixmap(QSize(side, side));
    if (!pixmap.isNull()) {
        QPainter painter(&canvas);
        // Shrinks a pixmap that is too large but never enlarges one: in a 30x22 window side is 22,
        // and a 16x16 pixmap stays 16x16 with its corner at (7, 3).
        const QSize s = pixmap.size().scaled(QSize(side, side), Qt::KeepAspectRatio)
                            .boundedTo(pixmap.size());
        const QRect target(QPoint((attrs.width - s.width()) / 2, (attrs.height - s.height()) / 2), s);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, pixmap);
    }

    // Writes back into the same XImage, so depth and byte order fit the window in both cases
    // above.
    for (int y = 0; y < attrs.height; ++y)
        for (int x = 0; x < attrs.width; ++x)
            XPutPixel(image, x, y, format.fromRgb(canvas.pixel(x, y)));
    GC gc = XCreateGC(dpy_, icon.xwin, 0, nullptr);
    XPutImage(dpy_, icon.xwin, gc, image, 0, 0, 0, 0, unsigned(attrs.width), unsigned(attrs.height));
    XFreeGC(dpy_, gc);
    // Frees the pixel buffer together with the image.
    XDestroyImage(image);
    XFlush(dpy_);
}

// A message of 0 posts nothing. Posting rather than calling means the receiver runs after the
// event filter has returned, so it may remove the icon from its handler.
void SystemTray::post(const Icon& icon, quint32 message)
{
    if (message && icon.window)
        QCoreApplication::postEvent(icon.window, new TrayMessageEvent(icon.id, message));
}

void SystemTray::showTip()
{
    // The icon may be gone or the pointer may have left since the timer started; the lookup then
    // fails and the tip is hidden.
    const Icon* icon = find(hoverId_);
    if (!icon || icon->tip.isEmpty()) {
        hideTip();
        return;
    }
    QToolTip::showText(QCursor::pos(), trayToolTipText(icon->tip));
    tipShown_ = true;
}

// Cancels a tip still waiting as well as one on screen. hoverId_ is left to the caller.
void SystemTray::hideTip()
{
    tipTimer_.stop();
    // The tooltip is shared by the whole application, so it is hidden only if this object showed
    // it.
    if (tipShown_) QToolTip::hideText();
    tipShown_ = false;
}

// Returns true, which keeps the event from Qt, only for events on an icon's own window.
bool SystemTray::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!dpy_ || eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events another client sent with XSendEvent. Masking it lets the tray's
    // MANAGER message through: 161 & 0x7f is 33, XCB_CLIENT_MESSAGE.
    switch (event->response_type & 0x7f) {
    case XCB_EXPOSE: {
        auto* e = reinterpret_cast<xcb_expose_event_t*>(event);
        Icon* icon = byWindow(e->window);
        if (!icon) return false;
        // count tells how many Expose events still follow. paint() redraws the whole window, so
        // the last one is enough.
        if (e->count == 0) paint(*icon);
        return true;
    }
    case XCB_BUTTON_PRESS: {
        auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
        Icon* icon = byWindow(e->event);
        if (!icon) return false;
        hideTip();
        // Read at each press, so a changed desktop setting applies at once.
        icon->clicks.setDoubleClickTime(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        post(*icon, icon->clicks.press(e->detail, e->time, QPoint(e->root_x, e->root_y)));
        return true;
    }
    case XCB_BUTTON_RELEASE: {
        auto* e = reinterpret_cast<xcb_button_release_event_t*>(event);
        Icon* icon = byWindow(e->event);
        if (!icon) return false;
        post(*icon, icon->clicks.release(e->detail));
        return true;
    }
    case XCB_MOTION_NOTIFY: {
        auto* e = reinterpret_cast<xcb_motion_notify_event_t*>(event);
        Icon* icon = byWindow(e->event);
        if (!icon) return false;
        // Each move restarts the delay until the tip is up; after that, moves leave it alone.
        if (!tipShown_) {
            hoverId_ = icon->id;
            tipTimer_.start();
        }
        post(*icon, tray::WM_MOUSEMOVE);
        return true;
    }
    case XCB_ENTER_NOTIFY: {
        auto* e = reinterpret_cast<xcb_enter_notify_event_t*>(event);
        Icon* icon = byWindow(e->event);
        if (!icon) return false;
        hoverId_ = icon->id;
        tipTimer_.start();
        return true;
    }
    case XCB_LEAVE_NOTIFY: {
        auto* e = reinterpret_cast<xcb_leave_notify_event_t*>(event);
        Icon* icon = byWindow(e->event);
        if (!icon) return false;
        // A leave from one icon must not undo an enter already noted for another.
        if (hoverId_ == icon->id) {
            hideTip();
            hoverId_ = 0;
        }
        return true;
    }
    case XCB_CONFIGURE_NOTIFY: {
        auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        // Configure events of the tray's own window arrive too, because its structure events are
        // selected; they match no icon and go on to Qt.
        if (Icon* icon = byWindow(e->window)) {
            paint(*icon);
            return true;
        }
        return false;
    }
    case XCB_REPARENT_NOTIFY: {
        auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
        Icon* icon = byWindow(e->window);
        if (!icon) return false;
        icon->embedded = e->parent != root_;
        // Back on the root when the tray went: keep it out of sight until a tray takes it again.
        if (!icon->embedded && icon->mapped) {
            XUnmapWindow(dpy_, icon->xwin);
            XFlush(dpy_);
        }
        updateDocked(*icon);
        return true;
    }
    case XCB_MAP_NOTIFY: {
        auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
        Icon* icon = byWindow(e->window);
        if (!icon) return false;
        icon->mapped = true;
        // The server maps a window again after reparenting it if it was mapped before, so one
        // handed back to the root can appear there after its reparent event was dealt with.
        if (!icon->embedded) {
            XUnmapWindow(dpy_, icon->xwin);
            XFlush(dpy_);
        }
        updateDocked(*icon);
        return true;
    }
    case XCB_UNMAP_NOTIFY: {
        auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
        Icon* icon = byWindow(e->window);
        if (!icon) return false;
        icon->mapped = false;
        updateDocked(*icon);
        return true;
    }
    case XCB_DESTROY_NOTIFY: {
        auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        // Not consumed, so that Qt sees the event as well.
        if (manager_ && e->window == manager_) managerGone();
        return false;
    }
    case XCB_CLIENT_MESSAGE: {
        auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
        // data32[1] names the selection that was taken, which rules out managers of other kinds or
        // screens. The owner is then asked from the server rather than read from the message.
        if (e->window == root_ && e->type == managerAtom_ && e->data.data32[1] == selection_)
            lookForManager();
        return false;
    }
    default:
        return false;
    }
}

}  // namespace
}  // namespace x11

namespace x11 {

// With a null parent the caller has to delete the object.
NotificationArea* makeSystemTray(QObject* parent) { return new SystemTray(parent); }

}  // namespace x11
}  // namespace kd
