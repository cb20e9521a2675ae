#pragma once
// TUIWebBrowser: a web browser control whose host decides what the page may show and do.
//
//   host properties (Ie…, DownLoadControl) ──applyHostSettings()──> the engine's settings:
//       no border (IeNO3DBORDER), no scroll bars (IeSCROLL_hidden), pictures (CS_Images),
//       videos and sounds (CS_Videos, CS_BGSounds), cache (CS_NoCash), offline (CS_OffLine…)
//   right click on the page ──> ShowContextMenu ──> OnUIShowContextMenu, then the host's
//       PopupMenu (IeNoContext) or the engine's own menu
//   a key inside the control ──ApplicationHook──> ProcessAppMessage ──> accelerator keys (with
//       Ctrl or Alt, function keys, Tab, Escape) ──> TranslateAccelerator ──>
//       onUITranslateAccelerator: S_OK keeps the key from the engine; F1 ──> ShowHelp
//   Navigate(file) ──> the only page that loads in the control; a link the user follows opens
//       in the user's browser (http and https only), in this window or a new one
//
// Pages shown here come from outside the program: whatever the host's settings, they run no
// scripts and no plugins, load no frames, open no windows and never navigate the control
// themselves. The engine (BrowserEngine.h) is loaded once the window is on the screen, so that
// the window does not wait for it; Navigate before that is remembered.
//
// THookApplicationMessage is the application's one message hook, shared by every such control
// of the process: an ordered list of handlers that see each input event before it is delivered;
// the first that sets Handled ends the round, and the event is then not delivered.

#include "BrowserEngine.h"
#include "BrowserHostFlags.h"
#include "Events.h"

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QMenu;
class QMimeData;

namespace kd::news {

// Makes the engine of a control. By default the KdNewsEngine module beside the program; a
// program or test that links an engine in may set its own (nullptr: the module again).
using BrowserEngineMaker = std::function<BrowserEngine*(BrowserEngineHost* host, QWidget* parent)>;
void setBrowserEngineMaker(BrowserEngineMaker maker);

// The application's message event: Receiver is the object the event is for.
using TMessageEvent = std::function<void(QObject* Receiver, QEvent* Msg, bool& Handled)>;

class THookApplicationMessage : public QObject {
public:
    THookApplicationMessage();
    ~THookApplicationMessage() override;

    // Calls each handler in list order with (Receiver, Msg, Handled); stops after the first call
    // that leaves Handled true.
    void CallHandlers(QObject* Receiver, QEvent* Msg, bool& Handled);
    // Appends a handler that belongs to Data.
    void AddHandler(QObject* Data, TMessageEvent Code);
    // Removes the first handler that belongs to Data, if any.
    void RemoveHandler(QObject* Data);
    int handlerCount() const { return int(entries_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QObject* data;
        TMessageEvent code;
    };
    std::vector<Entry> entries_;
};

// The process's hook: none until the first control is made, then it lives as long as the
// application object.
extern QPointer<THookApplicationMessage> ApplicationHook;

// What the engine hands the host when it asks for the host information.
struct TDOCHOSTUIINFO {
    std::uint32_t dwFlags = 0;
    std::uint32_t dwDoubleClick = 0;  // 0: the default action
};

class TUIWebBrowser : public QFrame, private BrowserEngineHost {
    Q_OBJECT
public:
    explicit TUIWebBrowser(QWidget* Owner);
    ~TUIWebBrowser() override;

    // Properties. Those that change the engine take effect at once.
    QPointer<QMenu> PopupMenu;          // shown in place of the engine's context menu
    bool IeNoContext = false;           // replace the engine's context menu by PopupMenu
    bool IeEnableAccelerator = true;    // the engine may act on its own accelerator keys
    bool IeDontSCRIPT = false;          // counted in the host flags; pages run no scripts anyway
    bool IeNoBehavior = false;          // counted in the host flags only
    bool IeAutoComplete = true;         // counted in the host flags only
    bool IeNO3DBORDER() const { return no3DBorder_; }
    void SetIeNO3DBORDER(bool Value);
    bool IeSCROLL_hidden() const { return scrollHidden_; }
    void SetIeSCROLL_hidden(bool Value);
    TDownLoadControl_ DownLoadControl() const { return downLoadControl_; }
    void SetDownLoadControl(TDownLoadControl_ Value);

    // Events; each is called with the control as Sender.
    std::function<void(QObject* Sender, int& VirtualKey, TShiftState& ShiftStates, HRESULT& Done)>
        onUITranslateAccelerator;
    std::function<void(QObject* Sender, std::uint32_t dwID, QPoint ppt)> OnUIShowContextMenu;
    // Never fired: the host information is the properties'.
    std::function<void(QObject* Sender, TDOCHOSTUIINFO& pInfo)> onUIGetHostInfo;
    // Asked by page scripts, which never run here: never fired.
    std::function<void(QObject* Sender, QObject*& ppDispatch)> onUIGetExternal;
    // F1 inside the page.
    std::function<void(QObject* Sender, WId hwnd, const QString& pszHelpFile, int uCommand,
                       int dwData, QPoint ptMouse, QObject*& pDispachObjectHit)>
        onUIShowHelp;
    // A drag enters the page: ppDropTarget receives the drag events (nullptr: no drop here).
    std::function<void(QObject* Sender, QObject* pDropTarget, QObject*& ppDropTarget, HRESULT& Done)>
        onUIGetDropTarget;
    // Every address the control is about to load or hand to the user's browser.
    std::function<void(QObject* Sender, std::uint32_t dwTranslate, const QUrl& pchURLIn,
                       QUrl& ppchURLOut, HRESULT& Done)>
        OnUITranslateUrl;
    // Never fired: the engine puts data on the clipboard and on drags itself.
    std::function<void(QObject* Sender, const QMimeData* pDO, QMimeData*& ppDORet, HRESULT& Done)>
        onUIFilterDataObject;
    // A message box the page asks for (scripts only, so never here).
    std::function<void(QObject* Sender, WId hwnd, const QString& lpstrText, const QString& lpstrCaption,
                       int dwType, const QString& lpstrHelpFile, int dwHelpContext, int& plResult)>
        onUIShowMessage;

    // The host's answers to the engine's questions.
    HRESULT ShowContextMenu(std::uint32_t dwID, QPoint ppt);
    HRESULT GetHostInfo(TDOCHOSTUIINFO& pInfo) const;
    HRESULT TranslateAccelerator(const QKeyEvent* lpMsg);
    HRESULT GetDropTarget(QObject* pDropTarget, QObject*& ppDropTarget);
    HRESULT GetExternal(QObject*& ppDispatch);
    HRESULT TranslateUrl(std::uint32_t dwTranslate, const QUrl& pchURLIn, QUrl& ppchURLOut);
    HRESULT FilterDataObject(const QMimeData* pDO, QMimeData*& ppDORet);
    HRESULT ShowMessage(WId hwnd, const QString& lpstrText, const QString& lpstrCaption, int dwType,
                        const QString& lpstrHelpFile, int dwHelpContext, int& plResult);
    HRESULT ShowHelp(WId hwnd, const QString& pszHelpFile, int uCommand, int dwData, QPoint ptMouse,
                     QObject* pDispatchObjectHit);
    // The ambient properties: the download-control flags for DISPID_AMBIENT_DLCONTROL read as
    // a property (wFlags 2); anything else is not the host's to answer (E_NOTIMPL).
    HRESULT Invoke(int dispIdMember, int wFlags, QVariant* pVarResult) const;

    // The application's message handler of this control.
    void ProcessAppMessage(QObject* Receiver, QEvent* Msg, bool& Handled);

    // Loads the page at url (a local file) into the control.
    void Navigate(const QUrl& url);
    QUrl LocationURL() const { return location_; }
    // The engine's own visibility: a hidden engine draws nothing and animates nothing.
    void SetBrowserVisible(bool visible);
    bool BrowserVisible() const { return browserVisible_; }

    // The engine, once made; and making it now (nullptr when it cannot be loaded: the control
    // then stays empty, and says why once).
    BrowserEngine* engine() const { return engine_.get(); }
    BrowserEngine* createEngine();

signals:
    void pageLoaded(bool ok);  // a navigation of the host has ended

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The engine's questions.
    HRESULT engineContextMenu(const ContextMenuPoint& at, QPoint screenPoint) override;
    bool engineNavigation(const QUrl& url, NavigationKind kind, bool isMainFrame) override;
    void engineNewWindow(const QUrl& url, bool userInitiated) override;
    HRESULT engineMessage(const QString& text) override;
    void engineLoaded(bool ok) override;

    void applyHostSettings();
    QUrl translated(const QUrl& url);
    void openOutside(const QUrl& url);
    bool inside(QObject* receiver) const;

    std::unique_ptr<BrowserEngine> engine_;
    bool engineFailed_ = false;
    QUrl location_;
    QPointer<QObject> dropTarget_;
    bool browserVisible_ = true;
    bool no3DBorder_ = false;
    bool scrollHidden_ = false;
    TDownLoadControl_ downLoadControl_;
};

}  // namespace kd::news
