// TrayIcon1 on the tray icon component: hidden at start, AutoPopup off, no menus, tip "ゆらりん".
#include "DiaryTray.h"

#include "Application.h"
#include "TrayIcon.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace {

class ComponentTray : public DiaryTray {
public:
    ComponentTray(QWidget* owner, const QIcon& icon) : icon_(new kd::TTrayIcon(owner))
    {
        icon_->SetIcon(icon);
        icon_->SetAutoPopup(false);
        icon_->SetTipHelp(QStringLiteral("ゆらりん"));
        icon_->OnClick = [this](QObject*) {
            if (onClick) onClick();
        };
        QObject::connect(icon_, &kd::TTrayIcon::dockedChanged, icon_, [this](bool docked) {
            if (!docked && icon_->Visible() && onLost) onLost();
        });
        icon_->Loaded();
    }

    ~ComponentTray() override { delete icon_; }

    void setVisible(bool on) override
    {
        try {
            icon_->SetVisible(on);
        } catch (const kd::Error&) {
            // The notification area refused the icon: it stays invisible, and isDocked says so.
        }
    }
    bool visible() const override { return icon_->Visible(); }

    bool isDocked(int waitMs) override
    {
        if (!icon_->Visible()) return false;
        if (icon_->isDocked()) return true;
        // Docking is asked of the tray and answered by it: give it a moment.
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(icon_, &kd::TTrayIcon::dockedChanged, &loop, &QEventLoop::quit);
        timeout.start(waitMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return icon_->isDocked();
    }

private:
    kd::TTrayIcon* icon_;  // a child of the window, deleted with this seam
};

}  // namespace

std::unique_ptr<DiaryTray> makeDiaryTray(QWidget* owner, const QIcon& icon)
{
    return std::make_unique<ComponentTray>(owner, icon);
}
