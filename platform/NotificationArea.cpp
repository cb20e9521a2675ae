/*
 * Translates X button events into Windows mouse message numbers, prepares tooltip text and hands
 * out the notification area in use. The translator keeps the last press to spot double clicks. A
 * replacement area wins over the desktop's, which is made at first use.
 */
#include "NotificationArea.h"

#include "x11/SystemTray.h"

#include <QCoreApplication>
#include <QTextDocument>

namespace kd {

QEvent::Type TrayMessageEvent::eventType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

quint32 TrayClickTranslator::press(int button, quint32 time, QPoint pos)
{
    quint32 down = 0;
    quint32 dblclk = 0;
    switch (button) {
    case 1: down = tray::WM_LBUTTONDOWN; dblclk = tray::WM_LBUTTONDBLCLK; break;
    case 2: down = tray::WM_MBUTTONDOWN; dblclk = tray::WM_MBUTTONDBLCLK; break;
    case 3: down = tray::WM_RBUTTONDOWN; dblclk = tray::WM_RBUTTONDBLCLK; break;
    default: return 0;
    }
    // Unsigned subtraction holds across the clock's wrap: from 0xFFFFFF00 to 0x64 is 356 ms.
    const bool isDouble = button == lastButton_ && quint32(time - lastTime_) <= quint32(doubleClickMs_)
                          && qAbs(pos.x() - lastPos_.x()) <= distance_
                          && qAbs(pos.y() - lastPos_.y()) <= distance_;
    if (isDouble) {
        // A third quick press is then a plain one: within 400 ms, presses at 1000, 1200 and 1400
        // give down, double, down.
        lastButton_ = 0;
        return dblclk;
    }
    lastButton_ = button;
    lastTime_ = time;
    lastPos_ = pos;
    return down;
}

quint32 TrayClickTranslator::release(int button) const
{
    switch (button) {
    case 1: return tray::WM_LBUTTONUP;
    case 2: return tray::WM_MBUTTONUP;
    case 3: return tray::WM_RBUTTONUP;
    default: return 0;
    }
}

QString trayToolTipText(const QString& tip)
{
    QString text = tip;
    // CR LF goes first, or the next line would make two line breaks of it.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Marked up so that "<" and "&" show as themselves and each line stays one line.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

namespace {
NotificationArea* g_replacement = nullptr;
}

NotificationArea& notificationArea()
{
    if (g_replacement) return *g_replacement;
    // Null again once the application object has deleted the area, so a later call makes a new
    // one.
    static QPointer<NotificationArea> desktop;
    if (!desktop) {
        // Lives with the application object; without one, an area that never docks.
        desktop = x11::makeSystemTray(QCoreApplication::instance());
    }
    return *desktop;
}

void setNotificationArea(NotificationArea* area) { g_replacement = area; }

}  // namespace kd
