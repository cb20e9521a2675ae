#pragma once
// The diary's notification-area icon (TrayIcon1), behind a small seam: the main window only shows
// and hides it, asks whether a tray really shows it, and hears its single click.

#include <QIcon>
#include <functional>
#include <memory>

class QWidget;

class DiaryTray {
public:
    virtual ~DiaryTray() = default;
    virtual void setVisible(bool on) = 0;
    virtual bool visible() const = 0;
    // True when a tray shows the icon, so that a click on it can bring the window back. Waits up
    // to waitMs for a tray to take an icon that was just made visible.
    virtual bool isDocked(int waitMs) = 0;

    std::function<void()> onClick;           // a single left click
    std::function<void()> onLost;            // the tray went away while the icon was visible
};

// The icon of the desktop's notification area: 16 x 16 picture, tip "ゆらりん", no menus.
std::unique_ptr<DiaryTray> makeDiaryTray(QWidget* owner, const QIcon& icon);
