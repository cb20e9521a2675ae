#pragma once
// The tray icon component: one icon of a program in the desktop's notification area.
//
// A form owns its TTrayIcon (the icon is a child object of the form) and sets it up in its
// constructor, in the order of its design:
//
//     TrayIcon1 = new TTrayIcon(this);
//     TrayIcon1->SetIcon(QIcon(...));                 // Visible needs an image
//     TrayIcon1->SetTipHelp(QStringLiteral("..."));
//     TrayIcon1->SetRBPopupMenu(PopupMenu1);
//     TrayIcon1->OnClick = [this](QObject*) { TrayIcon1Click(); };
//     TrayIcon1->SetVisible(true);
//     TrayIcon1->Loaded();
//
// Visible adds and removes the icon at once, Icon and TipHelp change a shown icon at once; Loaded()
// adds an icon that is Visible but not yet shown, so a form may call it last as its design says.
//
//   mouse on the icon ──> notification area (platform/NotificationArea.h) ──> TrayMessageEvent
//       ──> TCallbackWindow::TrayCallback(icon number, WM_*) ──> the icon's events and menus
//
// All icons of a process are numbered in one registry (at most 100) and share one callback
// window, a hidden child of the form that owns the first icon made. A single left click is told
// from a double click by waiting the double-click time + 50 ms after the release (TSingleClick);
// OnClick comes after that wait, and only if no double click came first.
//
// The notification area may have no tray to show the icon (none running yet, or restarting): the
// icon then waits for one. isDocked() says whether the icon is really on show; dockedChanged
// reports each change (a program that hides into the tray can check it).

#include "Events.h"
#include "NotificationArea.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace kd {

class TTrayIcon;

// The icon's events are the suite's (Events.h). Sender is the TTrayIcon; X and Y are the cursor's
// screen position when the message is handled; Shift holds the keys held and the button concerned
// (no button for moves).

// What the icons take from outside the process: the notification area, the double-click time, a
// way to wait on the GUI thread and the cursor position. Tests put a fake in place.
class TrayIconHost {
public:
    virtual ~TrayIconHost() = default;
    virtual NotificationArea& area() = 0;
    virtual int doubleClickTime() const = 0;
    // Runs done on the GUI thread after ms milliseconds, unless context is gone by then.
    virtual void wait(int ms, QObject* context, std::function<void()> done) = 0;
    virtual QPoint cursorPos() const = 0;
};

// The host in use: the desktop's unless a test has put another in place.
TrayIconHost& trayIconHost();
// Puts host in place of the desktop's (nullptr: the desktop's again). The caller keeps ownership.
void setTrayIconHost(TrayIconHost* host);

// The wait for a single click: waits the double-click time + 50 ms, then runs OnTerminate on the
// GUI thread and frees itself. It belongs to its icon and goes with it.
class TSingleClick : public QObject {
    Q_OBJECT
public:
    explicit TSingleClick(TTrayIcon* icon);
    void Start();
    TTrayIcon* icon() const { return icon_; }
    std::function<void(TSingleClick* Sender)> OnTerminate;

private:
    void Execute();
    QPointer<TTrayIcon> icon_;
};

// The one window of the process that receives the messages of all its icons.
class TCallbackWindow : public QWidget {
    Q_OBJECT
public:
    explicit TCallbackWindow(QWidget* owner);
    // WParam: the icon's number; LParam: the mouse message (tray::WM_*).
    void TrayCallback(quint32 WParam, quint32 LParam);

protected:
    bool event(QEvent* e) override;
};

class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // Registers the icon. Throws kd::Error "タスクトレイにアイコンを登録できません。" when 100 icons
    // are registered already.
    explicit TTrayIcon(QObject* Owner);
    ~TTrayIcon() override;

    // Called when the form has set the properties: adds the icon if Visible and not added yet.
    // Throws kd::Error "タスクトレイにアイコンを登録できません。" when the notification area
    // refuses it (as SetVisible, SetIcon and SetTipHelp do).
    void Loaded();

    int AnimateRate() const { return FAnimateRate; }
    void SetAnimateRate(int Value);  // below 100 is stored as 100; kept only, nothing animates
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    QIcon Icon() const { return FIcon; }
    // An icon without a picture (a missing or unreadable file) counts as none.
    void SetIcon(const QIcon& Value);
    QMenu* LBPopupMenu() const { return FLBPopupMenu; }
    void SetLBPopupMenu(QMenu* Value) { FLBPopupMenu = Value; }  // a deleted menu reads as none
    QMenu* RBPopupMenu() const { return FRBPopupMenu; }
    void SetRBPopupMenu(QMenu* Value) { FRBPopupMenu = Value; }
    QString TipHelp() const { return FTipHelp; }
    void SetTipHelp(const QString& Text);  // keeps the first 62 bytes (CP932), whole characters
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

    quint32 iconID() const { return IconID; }
    bool isAdded() const { return Added; }
    // True while a tray really shows the icon.
    bool isDocked() const;
    // Where the icon stands on the screen; empty when it is not shown.
    QRect geometry() const;

    // The callback window of the process, or nullptr before the first icon.
    static TCallbackWindow* callbackWindow();
    // The icon registered under this number, or nullptr.
    static TTrayIcon* find(quint32 id);

    static constexpr int MaxIcons = 100;
    static constexpr int MaxTipBytes = 62;

signals:
    void dockedChanged(bool docked);

private:
    friend class TCallbackWindow;
    friend class TSingleClick;
    enum class TrayMode { Add, Modify, Delete };

    void UpdateNotifyIcon(TrayMode Mode);
    void IconChanged();
    void SingleClickDone(TSingleClick* Sender);
    void handleMessage(quint32 message);
    void popup(QMenu* menu, QPoint pos);

    quint32 IconID = 0;
    bool Added = false;
    bool ClickPending = false;
    TrayIconData NotifyData;

    int FAnimateRate = 500;
    bool FAutoPopup = true;
    bool FEnabled = true;
    QIcon FIcon;
    QPointer<QMenu> FLBPopupMenu;
    QPointer<QMenu> FRBPopupMenu;
    QString FTipHelp;
    bool FVisible = false;
};

// The longest start of text that takes at most maxBytes bytes in CP932, cut between characters.
QString cutToCp932Bytes(const QString& text, int maxBytes);

}  // namespace kd
