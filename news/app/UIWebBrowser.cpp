#include "UIWebBrowser.h"

#include "Services.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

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

// --- The engine's side ----------------------------------------------------------------------

class HostView : public QWebEngineView {
public:
    HostView(TUIWebBrowser* host) : QWebEngineView(host), host_(host) {}

protected:
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        ContextMenuPoint point;
        if (const QWebEngineContextMenuRequest* r = lastContextMenuRequest()) {
            point.onLink = r->linkUrl().isValid();
            point.onImage = r->mediaType() == QWebEngineContextMenuRequest::MediaTypeImage;
            point.editable = r->isContentEditable();
            point.hasSelection = !r->selectedText().isEmpty();
        }
        if (host_->ShowContextMenu(contextMenuKind(point), e->globalPos()) == S_FALSE)
            QWebEngineView::contextMenuEvent(e);
    }

private:
    TUIWebBrowser* host_;
};

class HostPage : public QWebEnginePage {
public:
    HostPage(QWebEngineProfile* profile, TUIWebBrowser* host) : QWebEnginePage(profile, host), host_(host) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return host_->acceptNavigation(url, int(type), isMainFrame);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        int result = 0;
        if (host_->ShowMessage(host_->winId(), msg, QString(), 0, QString(), 0, result) == S_FALSE)
            QWebEnginePage::javaScriptAlert(origin, msg);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    TUIWebBrowser* host_;
};

namespace {

// Refuses every request to the network while the control is offline.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    bool offline = false;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QString scheme = info.requestUrl().scheme();
        if (offline && scheme != QLatin1String("file") && scheme != QLatin1String("data")) info.block(true);
    }
};

// The engine makes a vertical marquee without a height as tall as its text, so that a long text
// would take minutes to scroll into view; here, as in the browsers such pages were written for, it
// fills the control's height instead. A rule of the host's own, added to every page from a world
// apart from the page's (the page's own scripts never run).
QWebEngineScript marqueeHeightRule()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("kd-marquee-height"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // Before the page's own elements, so that the marquee starts out with its height.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QStringLiteral(
        "(function () {"
        "  function add() {"
        "    var style = document.createElement('style');"
        "    style.textContent = 'marquee:not([height])[direction=\"up\" i],"
        " marquee:not([height])[direction=\"down\" i] { height: calc(100vh - 16px); }';"
        "    document.documentElement.appendChild(style);"
        "  }"
        "  if (document.documentElement) { add(); return; }"
        "  new MutationObserver(function (changes, observer) {"
        "    if (!document.documentElement) return;"
        "    observer.disconnect();"
        "    add();"
        "  }).observe(document, {childList: true});"
        "})();"));
    return script;
}

bool isAcceleratorKey(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    const int k = key->key();
    return (k >= Qt::Key_F1 && k <= Qt::Key_F35) || k == Qt::Key_Tab || k == Qt::Key_Backtab
           || k == Qt::Key_Escape;
}

}  // namespace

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
    // The page goes before its profile.
    delete view_;
    delete page_;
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

QWebEngineView* TUIWebBrowser::createEngine()
{
    if (view_) return view_;
    profile_ = new QWebEngineProfile(this);  // off the record: nothing of it is written to disk
    auto* offline = new OfflineInterceptor(profile_);
    offline_ = offline;
    profile_->setUrlRequestInterceptor(offline);
    profile_->scripts()->insert(marqueeHeightRule());
    page_ = new HostPage(profile_, this);
    view_ = new HostView(this);
    view_->setPage(page_);
    view_->setAcceptDrops(true);
    view_->installEventFilter(this);
    layout()->addWidget(view_);
    connect(page_, &QWebEnginePage::loadFinished, this, &TUIWebBrowser::pageLoaded);
    connect(page_, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        // Never a window of the engine's own: a link the user followed opens in the user's browser.
        if (!request.isUserInitiated()) return;
        QUrl url = request.requestedUrl();
        QUrl translated;
        if (TranslateUrl(0, url, translated) == S_OK && translated.isValid()) url = translated;
        openOutside(url);
    });
    applyHostSettings();
    view_->setVisible(browserVisible_);
    if (location_.isValid()) page_->load(location_);
    return view_;
}

void TUIWebBrowser::applyHostSettings()
{
    if (!profile_) return;
    QWebEngineSettings* s = profile_->settings();
    using A = QWebEngineSettings;
    // Whatever the host allows, a page from outside runs nothing and reaches nothing local.
    for (A::WebAttribute off :
         {A::JavascriptEnabled, A::JavascriptCanOpenWindows, A::JavascriptCanAccessClipboard,
          A::JavascriptCanPaste, A::PluginsEnabled, A::LocalStorageEnabled,
          A::LocalContentCanAccessFileUrls, A::ErrorPageEnabled,
          A::FullScreenSupportEnabled, A::ScreenCaptureEnabled, A::WebGLEnabled,
          A::Accelerated2dCanvasEnabled, A::AutoLoadIconsForPage, A::TouchIconsEnabled,
          A::FocusOnNavigationEnabled, A::AllowRunningInsecureContent,
          A::AllowGeolocationOnInsecureOrigins, A::AllowWindowActivationFromJavaScript,
          A::HyperlinkAuditingEnabled, A::DnsPrefetchEnabled, A::PdfViewerEnabled,
          A::NavigateOnDropEnabled})
        s->setAttribute(off, false);
    s->setAttribute(A::WebRTCPublicInterfacesOnly, true);
    s->setUnknownUrlSchemePolicy(A::DisallowUnknownUrlSchemes);

    // What the host decides.
    const TDownLoadControl_ dl = downLoadControl_;
    s->setAttribute(A::AutoLoadImages, dl.testFlag(TDownLoadControl::CS_Images));
    // A page from a file may show pictures from the network (nothing else of it loads or runs).
    s->setAttribute(A::LocalContentCanAccessRemoteUrls, true);
    s->setAttribute(A::PlaybackRequiresUserGesture, !dl.testFlag(TDownLoadControl::CS_Videos));
    s->setAttribute(A::ShowScrollBars, !scrollHidden_);
    page_->setAudioMuted(!dl.testFlag(TDownLoadControl::CS_BGSounds) && !dl.testFlag(TDownLoadControl::CS_Videos));
    profile_->setHttpCacheType(dl.testFlag(TDownLoadControl::CS_NoCash) ? QWebEngineProfile::NoCache
                                                                        : QWebEngineProfile::MemoryHttpCache);
    static_cast<OfflineInterceptor*>(offline_)->offline =
        dl.testFlag(TDownLoadControl::CS_ForceOffLine) || dl.testFlag(TDownLoadControl::CS_OffLine);

    // Pages written in the Japanese code page without saying so, in the suite's Gothic faces.
    s->setDefaultTextEncoding(QStringLiteral("Shift_JIS"));
    s->setFontFamily(A::StandardFont, QStringLiteral("IPAPGothic"));
    s->setFontFamily(A::SansSerifFont, QStringLiteral("IPAPGothic"));
    s->setFontFamily(A::FixedFont, QStringLiteral("IPAGothic"));
    s->setFontSize(A::DefaultFontSize, 16);
}

void TUIWebBrowser::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    // The engine once the window is on the screen: the window does not wait for it.
    if (!view_) QTimer::singleShot(0, this, [this] { createEngine(); });
}

void TUIWebBrowser::Navigate(const QUrl& url)
{
    QUrl target = url;
    QUrl translated;
    if (TranslateUrl(0, url, translated) == S_OK && translated.isValid()) target = translated;
    location_ = target;
    if (page_) page_->load(target);
}

void TUIWebBrowser::SetBrowserVisible(bool visible)
{
    browserVisible_ = visible;
    if (view_) view_->setVisible(visible);
}

bool TUIWebBrowser::acceptNavigation(const QUrl& url, int type, bool isMainFrame)
{
    // A page's frames load nothing, and the page itself never moves the control elsewhere.
    if (!isMainFrame) return false;
    switch (QWebEnginePage::NavigationType(type)) {
    case QWebEnginePage::NavigationTypeLinkClicked: {
        QUrl target = url;
        QUrl translated;
        if (TranslateUrl(0, url, translated) == S_OK && translated.isValid()) target = translated;
        openOutside(target);
        return false;
    }
    case QWebEnginePage::NavigationTypeTyped:
    case QWebEnginePage::NavigationTypeReload:
        return url == location_;  // what the host asked for, and nothing else
    default:
        return false;
    }
}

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
