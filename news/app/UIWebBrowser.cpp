#include "UIWebBrowser.h"

#include "Application.h"
#include "Services.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPluginLoader>
#include <QTimer>
#include <QVBoxLayout>

namespace kd::news {

QPointer<THookApplicationMessage> ApplicationHook;

// --- THookApplicationMessage -----------------------------------------------------------------

THookApplicationMessage::THookApplicationMessage() : QObject(qApp)
{
    qApp->installEventFilter(this);
}

THookApplicationMessage::~THookApplicationMessage()
{
    if (qApp) qApp->removeEventFilter(this);
}

void THookApplicationMessage::CallHandlers(QObject* Receiver, QEvent* Msg, bool& Handled)
{
    // A handler may add or remove entries; go by index over the list as it stands.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TMessageEvent code = entries_[i].code;
        code(Receiver, Msg, Handled);
        if (Handled) return;
    }
}

void THookApplicationMessage::AddHandler(QObject* Data, TMessageEvent Code)
{
    entries_.push_back({Data, std::move(Code)});
}

void THookApplicationMessage::RemoveHandler(QObject* Data)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->data == Data) {
            entries_.erase(it);
            return;
        }
}

bool THookApplicationMessage::eventFilter(QObject* watched, QEvent* event)
{
    // The messages a message loop retrieves for the user: keys, mouse and wheel.
    if (entries_.empty() || !event->isInputEvent()) return false;
    bool handled = false;
    CallHandlers(watched, event, handled);
    return handled;
}

// --- The engine -----------------------------------------------------------------------------

namespace {

BrowserEngineMaker& engineMaker()
{
    static BrowserEngineMaker maker;
    return maker;
}

// The engine module beside the program.
BrowserEngine* loadEngineModule(BrowserEngineHost* host, QWidget* parent, QString* error)
{
    QPluginLoader loader(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("KdNewsEngine")));
    auto* factory = qobject_cast<BrowserEngineFactory*>(loader.instance());
    if (!factory) {
        *error = loader.errorString();
        return nullptr;
    }
    return factory->create(host, parent);
}

bool isAcceleratorKey(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    const int k = key->key();
    return (k >= Qt::Key_F1 && k <= Qt::Key_F35) || k == Qt::Key_Tab || k == Qt::Key_Backtab
           || k == Qt::Key_Escape;
}

}  // namespace

void setBrowserEngineMaker(BrowserEngineMaker maker) { engineMaker() = std::move(maker); }

// --- TUIWebBrowser --------------------------------------------------------------------------

TUIWebBrowser::TUIWebBrowser(QWidget* Owner) : QFrame(Owner), downLoadControl_(defaultDownLoadControl())
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!ApplicationHook) ApplicationHook = new THookApplicationMessage;
    ApplicationHook->AddHandler(this, [this](QObject* Receiver, QEvent* Msg, bool& Handled) {
        ProcessAppMessage(Receiver, Msg, Handled);
    });
}

TUIWebBrowser::~TUIWebBrowser()
{
    if (ApplicationHook) ApplicationHook->RemoveHandler(this);
    engine_.reset();
}

void TUIWebBrowser::SetIeNO3DBORDER(bool Value)
{
    no3DBorder_ = Value;
    setFrameStyle(Value ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
}

void TUIWebBrowser::SetIeSCROLL_hidden(bool Value)
{
    scrollHidden_ = Value;
    applyHostSettings();
}

void TUIWebBrowser::SetDownLoadControl(TDownLoadControl_ Value)
{
    downLoadControl_ = Value;
    applyHostSettings();
}

BrowserEngine* TUIWebBrowser::createEngine()
{
    if (engine_ || engineFailed_) return engine_.get();
    QString error;
    BrowserEngine* engine = engineMaker() ? engineMaker()(this, this) : loadEngineModule(this, this, &error);
    if (!engine) {
        engineFailed_ = true;
        Application::showError(QStringLiteral("ニュースのページを表示する部品を読み込めませんでした。\n%1").arg(error));
        return nullptr;
    }
    engine_.reset(engine);
    QWidget* view = engine_->widget();
    view->setAcceptDrops(true);
    view->installEventFilter(this);
    layout()->addWidget(view);
    applyHostSettings();
    view->setVisible(browserVisible_);
    if (location_.isValid()) engine_->load(location_);
    return engine_.get();
}

void TUIWebBrowser::applyHostSettings()
{
    if (!engine_) return;
    const TDownLoadControl_ dl = downLoadControl_;
    BrowserEngineSettings s;
    s.images = dl.testFlag(TDownLoadControl::CS_Images);
    s.videos = dl.testFlag(TDownLoadControl::CS_Videos);
    s.sounds = dl.testFlag(TDownLoadControl::CS_BGSounds) || s.videos;
    s.noCache = dl.testFlag(TDownLoadControl::CS_NoCash);
    s.offline = dl.testFlag(TDownLoadControl::CS_ForceOffLine) || dl.testFlag(TDownLoadControl::CS_OffLine);
    s.scrollBars = !scrollHidden_;
    engine_->apply(s);
}

void TUIWebBrowser::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    // The engine once the window is on the screen: the window does not wait for it.
    if (!engine_) QTimer::singleShot(0, this, [this] { createEngine(); });
}

QUrl TUIWebBrowser::translated(const QUrl& url)
{
    QUrl out;
    return TranslateUrl(0, url, out) == S_OK && out.isValid() ? out : url;
}

void TUIWebBrowser::Navigate(const QUrl& url)
{
    location_ = translated(url);
    if (engine_) engine_->load(location_);
}

void TUIWebBrowser::SetBrowserVisible(bool visible)
{
    browserVisible_ = visible;
    if (engine_) engine_->widget()->setVisible(visible);
}

HRESULT TUIWebBrowser::engineContextMenu(const ContextMenuPoint& at, QPoint screenPoint)
{
    return ShowContextMenu(contextMenuKind(at), screenPoint);
}

bool TUIWebBrowser::engineNavigation(const QUrl& url, NavigationKind kind, bool isMainFrame)
{
    // A page's frames load nothing, and the page itself never moves the control elsewhere.
    if (!isMainFrame) return false;
    switch (kind) {
    case NavigationKind::LinkClicked:
        openOutside(translated(url));
        return false;
    case NavigationKind::Typed:
    case NavigationKind::Reload:
        return url == location_;  // what the host asked for, and nothing else
    case NavigationKind::Other:
        break;
    }
    return false;
}

void TUIWebBrowser::engineNewWindow(const QUrl& url, bool userInitiated)
{
    // A link the user followed into a new window opens in the user's browser.
    if (userInitiated) openOutside(translated(url));
}

HRESULT TUIWebBrowser::engineMessage(const QString& text)
{
    int result = 0;
    return ShowMessage(winId(), text, QString(), 0, QString(), 0, result);
}

void TUIWebBrowser::engineLoaded(bool ok) { emit pageLoaded(ok); }

void TUIWebBrowser::openOutside(const QUrl& url)
{
    if (isWebAddress(url)) services().urls->open(url);
}

// --- The host's answers ---------------------------------------------------------------------

HRESULT TUIWebBrowser::ShowContextMenu(std::uint32_t dwID, QPoint ppt)
{
    if (OnUIShowContextMenu) OnUIShowContextMenu(this, dwID, ppt);
    if (!IeNoContext) return S_FALSE;  // the engine shows its own menu
    if (PopupMenu) PopupMenu->popup(ppt);
    return S_OK;
}

HRESULT TUIWebBrowser::GetHostInfo(TDOCHOSTUIINFO& pInfo) const
{
    HostFlagProperties p;
    p.IeNO3DBORDER = no3DBorder_;
    p.IeSCROLL_hidden = scrollHidden_;
    p.IeDontSCRIPT = IeDontSCRIPT;
    p.IeNoBehavior = IeNoBehavior;
    p.IeAutoComplete = IeAutoComplete;
    pInfo.dwFlags = hostInfoFlags(p);
    pInfo.dwDoubleClick = 0;
    return S_OK;
}

HRESULT TUIWebBrowser::TranslateAccelerator(const QKeyEvent* lpMsg)
{
    if (!IeEnableAccelerator) return S_OK;  // the engine performs no accelerator
    int VirtualKey = lpMsg->key();
    TShiftState ShiftStates{lpMsg->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), {}};
    HRESULT Done = S_FALSE;
    if (onUITranslateAccelerator) onUITranslateAccelerator(this, VirtualKey, ShiftStates, Done);
    return Done;
}

HRESULT TUIWebBrowser::GetDropTarget(QObject* pDropTarget, QObject*& ppDropTarget)
{
    ppDropTarget = nullptr;
    if (!onUIGetDropTarget) return S_OK;
    HRESULT Done = S_OK;
    onUIGetDropTarget(this, pDropTarget, ppDropTarget, Done);
    return Done;
}

HRESULT TUIWebBrowser::GetExternal(QObject*& ppDispatch)
{
    ppDispatch = nullptr;
    if (!onUIGetExternal) return E_NOTIMPL;
    onUIGetExternal(this, ppDispatch);
    return S_OK;
}

HRESULT TUIWebBrowser::TranslateUrl(std::uint32_t dwTranslate, const QUrl& pchURLIn, QUrl& ppchURLOut)
{
    if (!OnUITranslateUrl) return S_FALSE;
    HRESULT Done = S_FALSE;
    OnUITranslateUrl(this, dwTranslate, pchURLIn, ppchURLOut, Done);
    return Done;
}

HRESULT TUIWebBrowser::FilterDataObject(const QMimeData* pDO, QMimeData*& ppDORet)
{
    ppDORet = nullptr;
    if (!onUIFilterDataObject) return S_FALSE;
    HRESULT Done = S_FALSE;
    onUIFilterDataObject(this, pDO, ppDORet, Done);
    return Done;
}

HRESULT TUIWebBrowser::ShowMessage(WId hwnd, const QString& lpstrText, const QString& lpstrCaption,
                                   int dwType, const QString& lpstrHelpFile, int dwHelpContext, int& plResult)
{
    if (onUIShowMessage)
        onUIShowMessage(this, hwnd, lpstrText, lpstrCaption, dwType, lpstrHelpFile, dwHelpContext, plResult);
    return S_FALSE;  // the engine shows its own box
}

HRESULT TUIWebBrowser::ShowHelp(WId hwnd, const QString& pszHelpFile, int uCommand, int dwData,
                                QPoint ptMouse, QObject* pDispatchObjectHit)
{
    if (onUIShowHelp) onUIShowHelp(this, hwnd, pszHelpFile, uCommand, dwData, ptMouse, pDispatchObjectHit);
    return S_OK;  // no help of the engine's
}

HRESULT TUIWebBrowser::Invoke(int dispIdMember, int wFlags, QVariant* pVarResult) const
{
    if ((wFlags & DISPATCH_PROPERTYGET) && pVarResult && dispIdMember == DISPID_AMBIENT_DLCONTROL) {
        *pVarResult = QVariant::fromValue<qint32>(downLoadControlFlags(downLoadControl_));
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

// --- Keys, menus and drops ------------------------------------------------------------------

bool TUIWebBrowser::inside(QObject* receiver) const
{
    QWidget* w = receiver && receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
    return w && (w == this || isAncestorOf(w));
}

void TUIWebBrowser::ProcessAppMessage(QObject* Receiver, QEvent* Msg, bool& Handled)
{
    if (Handled) return;
    if (Msg->type() != QEvent::KeyPress || !inside(Receiver)) return;
    const auto* key = static_cast<QKeyEvent*>(Msg);
    // Editing and moving keys go to the page as they are; so does text.
    if (!isAcceleratorKey(key)) return;
    try {
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            ShowHelp(winId(), QString(), 0, 0, QCursor::pos(), nullptr);
            Handled = true;
            return;
        }
        // The host's say on the engine's accelerators: S_OK keeps the key from the engine.
        Handled = TranslateAccelerator(key) == S_OK;
    } catch (...) {
        Handled = true;  // a failing handler costs the key, never the program
    }
}

void TUIWebBrowser::contextMenuEvent(QContextMenuEvent* e)
{
    // The frame around the page, or the control before its engine is there.
    ShowContextMenu(CONTEXT_MENU_DEFAULT, e->globalPos());
}

bool TUIWebBrowser::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded) {
        // The engine draws and takes drops in widgets of its own, made as it goes.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) child->installEventFilter(this);
        return false;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave
        && type != QEvent::Drop)
        return false;
    if (type == QEvent::DragEnter) {
        QObject* target = nullptr;
        GetDropTarget(watched, target);
        dropTarget_ = target;
    }
    if (!dropTarget_) {
        event->ignore();
        return true;  // no drop here
    }
    if (dropTarget_ == watched) return false;  // the engine's own drop handling
    QCoreApplication::sendEvent(dropTarget_, event);
    return true;
}

}  // namespace kd::news
