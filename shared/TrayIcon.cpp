/*
 * Runs tray icons on Windows-style notification messages. A TTrayIcon registers itself under a
 * number and hands its picture and tip to the host's notification area; messages come back as
 * events to one hidden window, which finds the icon by that number and lets it call its handlers.
 * FVisible is what the program wants and Added what the area has accepted; the setters bring the
 * two together through UpdateNotifyIcon. A plain click is held back by TSingleClick until a double
 * click can no longer follow.
 */
#include "TrayIcon.h"

#include "Application.h"
#include "Cp932.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>
#include <vector>

namespace kd {
namespace {

const char* const kCannotRegister = "タスクトレイにアイコンを登録できません。";

// The icons of the process in the order they were made, each under its number in decimal.
struct RegistryEntry {
    QString id;
    TTrayIcon* icon;
};

std::vector<RegistryEntry>& TrayIconRegistry()
{
    static std::vector<RegistryEntry> registry;
    return registry;
}

// Shared by the icons. The pointer turns null when the window is deleted along with its owner, and
// ensureCallbackWindow then makes a new one.
QPointer<TCallbackWindow>& CallbackWindow()
{
    static QPointer<TCallbackWindow> window;
    return window;
}

TCallbackWindow* ensureCallbackWindow(QObject* owner)
{
    auto& window = CallbackWindow();
    // An owner that is not a widget gives a window without a parent.
    if (!window) window = new TCallbackWindow(qobject_cast<QWidget*>(owner));
    return window;
}

class DesktopTrayHost final : public TrayIconHost {
public:
    NotificationArea& area() override { return notificationArea(); }
    int doubleClickTime() const override
    {
        return QGuiApplication::styleHints()->mouseDoubleClickInterval();
    }
    void wait(int ms, QObject* context, std::function<void()> done) override
    {
        // With context as the receiver, the call is dropped if that object is deleted during the
        // wait.
        QTimer::singleShot(ms, context, std::move(done));
    }
    QPoint cursorPos() const override { return QCursor::pos(); }
};

TrayIconHost* g_host = nullptr;

// True when the icon has a picture to show. An icon made from a file that is missing or holds no
// picture is not null, but shows nothing: it counts as none.
bool hasImage(const QIcon& icon)
{
    return !icon.isNull() && !icon.pixmap(QSize(16, 16)).isNull();
}

// Calls a handler through a copy of it, so that the handler may delete the object that holds it.
template <class F, class... Args>
void fire(const F& handler, Args... args)
{
    F copy = handler;
    copy(args...);
}

// The keys held now and the button of the message.
TShiftState shift(Qt::MouseButton button)
{
    return {QGuiApplication::keyboardModifiers(), Qt::MouseButtons(button)};
}

}  // namespace

TrayIconHost& trayIconHost()
{
    static DesktopTrayHost desktop;
    return g_host ? *g_host : desktop;
}

// Null brings the desktop host back. Set the host before icons are made: an icon connects to the
// area of the host it finds in its constructor.
void setTrayIconHost(TrayIconHost* host) { g_host = host; }

// Cuts between whole characters, so the result may be shorter than maxBytes. With maxBytes 3, "あい"
// gives "あ": the first character takes 2 bytes and the second would make 4.
QString cutToCp932Bytes(const QString& text, int maxBytes)
{
    int bytes = 0;
    int i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured and kept as one character, so the cut can't leave half of
        // it.
        const int len = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const int b = cp932::byteLength(text.mid(i, len));
        if (bytes + b > maxBytes) break;
        bytes += b;
        i += len;
    }
    return text.left(i);
}

// ---- TSingleClick

TSingleClick::TSingleClick(TTrayIcon* icon) : QObject(icon), icon_(icon) {}

void TSingleClick::Start() { Execute(); }

void TSingleClick::Execute()
{
    TrayIconHost& host = trayIconHost();
    // Waits 50 ms past the double click time, so that a second press just inside the limit is
    // handled first: a limit of 400 ms gives a wait of 450.
    host.wait(host.doubleClickTime() + 50, this, [this] {
        QPointer<TSingleClick> self(this);
        if (OnTerminate) fire(OnTerminate, this);
        delete self.data();  // the completion may have taken the icon, and this wait, with it
    });
}

// ---- TCallbackWindow

TCallbackWindow::TCallbackWindow(QWidget* owner) : QWidget(owner)
{
    setGeometry(0, 0, 0, 0);
    hide();  // stays hidden when the owner is shown
}

bool TCallbackWindow::event(QEvent* e)
{
    if (e->type() == TrayMessageEvent::eventType()) {
        const auto* m = static_cast<TrayMessageEvent*>(e);
        TrayCallback(m->wParam, m->lParam);
        return true;
    }
    return QWidget::event(e);
}

void TCallbackWindow::TrayCallback(quint32 WParam, quint32 LParam)
{
    // A message may still be queued when its icon is deleted; the number then finds nothing and
    // the message is dropped, as it is for a disabled icon.
    TTrayIcon* icon = TTrayIcon::find(WParam);
    if (!icon || !icon->Enabled()) return;
    icon->handleMessage(LParam);
}

// ---- TTrayIcon

TTrayIcon::TTrayIcon(QObject* Owner) : QObject(Owner)
{
    auto& registry = TrayIconRegistry();
    // One more than the last entry's number: with 1 and 3 left the next is 4. A number comes back
    // once the last icon is gone: with 1 and 2 left after 3 was deleted, the next is 3 again.
    IconID = registry.empty() ? 1 : registry.back().id.toUInt() + 1;
    // Must throw before the entry is added: the destructor doesn't run for an object whose
    // constructor throws, and the registry would keep a dangling pointer.
    if (registry.size() >= std::size_t(MaxIcons)) throw Error(QString::fromUtf8(kCannotRegister));
    registry.push_back({QString::number(IconID), this});

    FTipHelp = QStringLiteral("TipHelp");
    ensureCallbackWindow(Owner);
    NotifyData.id = IconID;

    connect(&trayIconHost().area(), &NotificationArea::dockedChanged, this,
            [this](quint32 id, bool docked) {
                // The area's signal reaches the icons connected to it, so each picks out its own
                // number.
                if (id == IconID && Added) emit dockedChanged(docked);
            });
}

TTrayIcon::~TTrayIcon()
{
    // Disconnected first, so that removing the icon from the area sends no dockedChanged from an
    // object being destroyed.
    QObject::disconnect(&trayIconHost().area(), nullptr, this, nullptr);
    if (Added) UpdateNotifyIcon(TrayMode::Delete);
    auto& registry = TrayIconRegistry();
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (it->icon == this) {
            registry.erase(it);
            break;
        }
    }
}

TTrayIcon* TTrayIcon::find(quint32 id)
{
    const QString key = QString::number(id);
    for (const auto& entry : TrayIconRegistry())
        if (entry.id == key) return entry.icon;
    return nullptr;
}

TCallbackWindow* TTrayIcon::callbackWindow() { return CallbackWindow(); }

void TTrayIcon::Loaded()
{
    if (FVisible && !Added) UpdateNotifyIcon(TrayMode::Add);
}

bool TTrayIcon::isDocked() const { return Added && trayIconHost().area().isDocked(IconID); }

QRect TTrayIcon::geometry() const { return Added ? trayIconHost().area().geometry(IconID) : QRect(); }

void TTrayIcon::SetAnimateRate(int Value)
{
    // Rates below 100 are raised: 50 is stored as 100.
    if (Value != FAnimateRate) FAnimateRate = qMax(Value, 100);
}

void TTrayIcon::SetEnabled(bool Value)
{
    if (Value == FEnabled) return;
    FEnabled = Value;
    // A wait already running isn't stopped, but SingleClickDone finds the flag cleared and reports
    // no click.
    if (!Value) ClickPending = false;
}

void TTrayIcon::SetIcon(const QIcon& Value)
{
    if (!hasImage(Value)) {
        FIcon = QIcon();
        // Hiding also clears FVisible, so a real picture set later doesn't bring the icon back
        // until SetVisible(true) is called.
        SetVisible(false);
        return;
    }
    FIcon = Value;
    IconChanged();
}

void TTrayIcon::IconChanged()
{
    if (Added) UpdateNotifyIcon(TrayMode::Modify);
}

void TTrayIcon::SetTipHelp(const QString& Text)
{
    // Cut before comparing, so a text that differs only beyond the limit causes no update.
    const QString tip = cutToCp932Bytes(Text, MaxTipBytes);
    if (tip == FTipHelp) return;
    FTipHelp = tip;
    if (Added) UpdateNotifyIcon(TrayMode::Modify);
}

void TTrayIcon::SetVisible(bool Value)
{
    if (Value == FVisible) return;
    // Without a picture the request to show is not remembered; set the icon first.
    FVisible = Value && !FIcon.isNull();
    if (FVisible) {
        if (!Added) UpdateNotifyIcon(TrayMode::Add);
    } else if (Added) {
        UpdateNotifyIcon(TrayMode::Delete);
    }
}

void TTrayIcon::UpdateNotifyIcon(TrayMode Mode)
{
    // Refilled from the fields at each call, so the setters need only change their field and ask
    // for Modify.
    NotifyData.icon = FIcon;
    NotifyData.tip = FTipHelp;
    NotifyData.flags = tray::NIF_MESSAGE | tray::NIF_ICON | (FTipHelp.isEmpty() ? 0 : tray::NIF_TIP);
    NotificationArea& area = trayIconHost().area();
    switch (Mode) {
    case TrayMode::Add:
        if (!FVisible) return;
        // The callback window may have gone with its owner since the last call, so it is looked up
        // again.
        NotifyData.window = ensureCallbackWindow(parent());
        if (!area.add(NotifyData)) {
            FVisible = false;  // not shown: a later SetVisible(true) tries again
            throw Error(QString::fromUtf8(kCannotRegister));
        }
        Added = true;
        break;
    case TrayMode::Modify:
        NotifyData.window = ensureCallbackWindow(parent());
        // A failed change leaves Added and FVisible as they were; the icon still counts as shown.
        if (!area.modify(NotifyData)) throw Error(QString::fromUtf8(kCannotRegister));
        break;
    case TrayMode::Delete:
        area.remove(IconID);
        Added = false;
        break;
    }
}

void TTrayIcon::handleMessage(quint32 message)
{
    // The message holds no position, so handlers get the cursor's place at the time of handling.
    const QPoint pos = trayIconHost().cursorPos();
    const int X = pos.x();
    const int Y = pos.y();
    // Handlers may delete this icon: nothing of it is touched after one has run.
    switch (message) {
    case tray::WM_MOUSEMOVE:
        if (OnMouseMove) fire(OnMouseMove, this, shift(Qt::NoButton), X, Y);
        break;
    case tray::WM_LBUTTONDOWN:
        // An automatic menu takes the place of OnMouseDown for this press; the release is still
        // handled below.
        if (FLBPopupMenu && FAutoPopup) popup(FLBPopupMenu, pos);
        else if (OnMouseDown) fire(OnMouseDown, this, Qt::LeftButton, shift(Qt::LeftButton), X, Y);
        break;
    case tray::WM_LBUTTONUP:
        // OnMouseUp takes the release for itself, and OnClick is then not reported. Otherwise a
        // first release sets ClickPending and starts the wait. In a double click the second
        // release clears the flag, so the wait ends without OnClick.
        if (OnMouseUp) {
            fire(OnMouseUp, this, Qt::LeftButton, shift(Qt::LeftButton), X, Y);
        } else if (!OnClick || ClickPending) {
            ClickPending = false;  // no click to report, or the second release of a double click
        } else {
            ClickPending = true;
            auto* wait = new TSingleClick(this);
            wait->OnTerminate = [](TSingleClick* Sender) {
                if (TTrayIcon* icon = Sender->icon()) icon->SingleClickDone(Sender);
            };
            wait->Start();
        }
        break;
    case tray::WM_LBUTTONDBLCLK:
        // Set again in case the wait has already ended, so the release that follows clears the
        // flag instead of starting another click. This comes before the handler, which may delete
        // the icon.
        ClickPending = true;
        if (OnDblClick) fire(OnDblClick, this);
        break;
    case tray::WM_RBUTTONDOWN:
        if (FRBPopupMenu && FAutoPopup) popup(FRBPopupMenu, pos);
        else if (OnMouseDown) fire(OnMouseDown, this, Qt::RightButton, shift(Qt::RightButton), X, Y);
        break;
    case tray::WM_RBUTTONUP:
        if (OnMouseUp) fire(OnMouseUp, this, Qt::RightButton, shift(Qt::RightButton), X, Y);
        break;
    case tray::WM_MBUTTONDOWN:
        if (OnMouseDown) fire(OnMouseDown, this, Qt::MiddleButton, shift(Qt::MiddleButton), X, Y);
        break;
    case tray::WM_MBUTTONUP:
        if (OnMouseUp) fire(OnMouseUp, this, Qt::MiddleButton, shift(Qt::MiddleButton), X, Y);
        break;
    default:  // right and middle double clicks included
        break;
    }
}

void TTrayIcon::popup(QMenu* menu, QPoint pos)
{
    // Processing events below can run code that deletes the icon or the menu, so both are checked
    // again before the menu opens.
    QPointer<TTrayIcon> self(this);
    QPointer<QMenu> target(menu);
    if (auto* owner = qobject_cast<QWidget*>(parent())) {
        QWidget* form = owner->window();
        if (form->isVisible()) form->activateWindow();
        QCoreApplication::processEvents();
    }
    if (self && target) target->popup(pos);
}

void TTrayIcon::SingleClickDone(TSingleClick*)
{
    // Decided and cleared before the handler runs, since the icon may not exist afterwards.
    const bool report = OnClick && ClickPending;
    ClickPending = false;
    if (report) fire(OnClick, this);
}

}  // namespace kd
