#pragma once
// The notification area ("system tray") of the desktop, as the suite's programs see it.
//
// A program hands an icon to the notification area with add(), changes it with modify() and takes it
// away with remove(), much as Shell_NotifyIcon does: each icon has a number of its own and names a
// receiver object. Whatever the user does with the mouse on the icon comes back to that receiver as
// a posted TrayMessageEvent carrying the icon's number and a raw mouse message (WM_LBUTTONDOWN,
// WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, ...), in the order the user did it.
//
// The desktop's notification area is the freedesktop System Tray (x11/SystemTray.h, an XEmbed
// client). The tray may be missing, may start later or may restart: add() succeeds all the same, and
// the icon docks whenever a tray manager is there. isDocked() tells whether the icon is really on
// show; dockedChanged reports every change. Without an X server (offscreen) icons are kept but never
// dock.
//
// Tests replace the notification area with a fake through setNotificationArea().

#include <QEvent>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

namespace kd {

namespace tray {
// Mouse messages, by their Windows numbers.
constexpr quint32 WM_MOUSEMOVE = 0x0200;
constexpr quint32 WM_LBUTTONDOWN = 0x0201;
constexpr quint32 WM_LBUTTONUP = 0x0202;
constexpr quint32 WM_LBUTTONDBLCLK = 0x0203;
constexpr quint32 WM_RBUTTONDOWN = 0x0204;
constexpr quint32 WM_RBUTTONUP = 0x0205;
constexpr quint32 WM_RBUTTONDBLCLK = 0x0206;
constexpr quint32 WM_MBUTTONDOWN = 0x0207;
constexpr quint32 WM_MBUTTONUP = 0x0208;
constexpr quint32 WM_MBUTTONDBLCLK = 0x0209;

// The message number an icon's messages arrive as (WM_USER + 200).
constexpr quint32 WM_TRAYCALLBACK = 0x0400 + 200;

// Which fields of TrayIconData an add or modify carries.
constexpr quint32 NIF_MESSAGE = 1;
constexpr quint32 NIF_ICON = 2;
constexpr quint32 NIF_TIP = 4;
}  // namespace tray

// One icon as handed to the notification area.
struct TrayIconData {
    QPointer<QObject> window;  // receives the icon's TrayMessageEvents
    quint32 id = 0;            // the icon's number, unique in the process
    quint32 flags = 0;         // tray::NIF_* : which of the fields below are meant
    QIcon icon;
    QString tip;               // may hold line breaks (CR LF or LF): a tip of several lines
};

// A mouse message for an icon, posted to its window: wParam is the icon's number, lParam the
// message (tray::WM_*).
class TrayMessageEvent : public QEvent {
public:
    TrayMessageEvent(quint32 wParam, quint32 lParam) : QEvent(eventType()), wParam(wParam), lParam(lParam) {}
    static QEvent::Type eventType();
    const quint32 wParam;
    const quint32 lParam;
};

class NotificationArea : public QObject {
    Q_OBJECT
public:
    // Puts an icon in the area. False when an icon of that number is already there.
    virtual bool add(const TrayIconData& data) = 0;
    // Changes the fields that data.flags names (a tip left out stays as it was). False when no icon
    // of that number is there.
    virtual bool modify(const TrayIconData& data) = 0;
    // Takes the icon away. False when it was not there.
    virtual bool remove(quint32 id) = 0;
    // True while the icon is really shown by a tray.
    virtual bool isDocked(quint32 id) const = 0;
    // Where the icon stands on the screen; empty when it is not shown.
    virtual QRect geometry(quint32 id) const = 0;

signals:
    void dockedChanged(quint32 id, bool docked);
};

// The notification area in use: the desktop's, unless a test has put another in place.
NotificationArea& notificationArea();
// Puts area in place of the desktop's (nullptr: the desktop's again). The caller keeps ownership.
void setNotificationArea(NotificationArea* area);

// Turns presses and releases on an icon into its mouse messages. A press of the same button as the
// last press, within the double-click time and a few pixels of it, is a double click
// (WM_xBUTTONDBLCLK); the press after a double click starts afresh. Buttons are X's: 1 left,
// 2 middle, 3 right; others (the wheel) give 0, no message. Times are the X server's milliseconds,
// which wrap around.
class TrayClickTranslator {
public:
    explicit TrayClickTranslator(int doubleClickMs = 400, int distance = 4)
        : doubleClickMs_(doubleClickMs), distance_(distance) {}

    void setDoubleClickTime(int ms) { doubleClickMs_ = ms; }
    quint32 press(int button, quint32 time, QPoint pos);
    quint32 release(int button) const;

private:
    int doubleClickMs_;
    int distance_;
    int lastButton_ = 0;   // 0: the next press cannot be a double click
    quint32 lastTime_ = 0;
    QPoint lastPos_;
};

// The text a tooltip shows for a tip: its lines (CR LF, CR or LF) one under the other, no markup.
QString trayToolTipText(const QString& tip);

}  // namespace kd
