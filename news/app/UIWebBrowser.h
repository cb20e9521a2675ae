#pragma once
// TUIWebBrowser: a web browser control whose host decides what the page may show and do.
//
//   Navigate(file) ──> the page read (PageReader) and drawn (PageView) inside the control; its
//       marquee moves; its pictures (IMG only) are fetched while DownLoadControl holds
//       CS_Images and neither offline member, one after another, and shown as they come in
//   host properties (Ie…, DownLoadControl) ──> no border (IeNO3DBORDER), pictures (CS_Images),
//       nothing from the network (CS_ForceOffLine, CS_OffLine); the rest count in the host
//       flags and the ambient property only
//   right click on the page ──> ShowContextMenu ──> OnUIShowContextMenu, then the host's
//       PopupMenu (IeNoContext); the page has no menu of its own
//   a key inside the control ──ApplicationHook──> ProcessAppMessage ──> accelerator keys (with
//       Ctrl or Alt, function keys, Tab, Escape) ──> TranslateAccelerator ──>
//       onUITranslateAccelerator: S_OK keeps the key from the page; F1 ──> ShowHelp
//   a click on a link ──> the user's browser (http and https only); the control stays on its page
//
// Pages shown here come from outside the program. They are drawn by the suite itself: nothing of
// them runs, and nothing is loaded for them but the pictures of their IMG tags (every address
// first through OnUITranslateUrl). The page never navigates the control itself.
//
// THookApplicationMessage is the application's one message hook, shared by every such control
// of the process: an ordered list of handlers that see each input event before it is delivered;
// the first that sets Handled ends the round, and the event is then not delivered.

#include "BrowserHostFlags.h"
#include "Events.h"
#include "PictureFetch.h"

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

class PageView;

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

// The host information: what the host says of how the page is shown.
struct TDOCHOSTUIINFO {
    std::uint32_t dwFlags = 0;
    std::uint32_t dwDoubleClick = 0;  // 0: the default action
};

class TUIWebBrowser : public QFrame {
    Q_OBJECT
public:
    explicit TUIWebBrowser(QWidget* Owner);
    ~TUIWebBrowser() override;

    // Properties. Those that change what is shown take effect at once.
    QPointer<QMenu> PopupMenu;          // shown in place of the page's context menu
    bool IeNoContext = false;           // show PopupMenu on a right click on the page
    bool IeEnableAccelerator = true;    // the host is asked about accelerator keys
    bool IeDontSCRIPT = false;          // counted in the host flags; pages run nothing anyway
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
    // Never fired: the page puts nothing on the clipboard or on drags.
    std::function<void(QObject* Sender, const QMimeData* pDO, QMimeData*& ppDORet, HRESULT& Done)>
        onUIFilterDataObject;
    // A message box the page asks for (scripts only, so never here).
    std::function<void(QObject* Sender, WId hwnd, const QString& lpstrText, const QString& lpstrCaption,
                       int dwType, const QString& lpstrHelpFile, int dwHelpContext, int& plResult)>
        onUIShowMessage;

    // The host's answers to the page's questions.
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

    // Shows the page at url (a local file, of at most kMaxPageBytes read) in the control. A page
    // that cannot be read leaves the control showing NoPageText.
    void Navigate(const QUrl& url);
    QUrl LocationURL() const { return location_; }
    // What the control shows where it has no page to show.
    void SetNoPageText(const QString& text);
    // The page's own visibility: a hidden page draws nothing and its marquee stands still.
    void SetBrowserVisible(bool visible);
    bool BrowserVisible() const { return browserVisible_; }

    // The page as drawn, and the pictures' fetch (their time-outs, for tests).
    PageView* page() const { return page_; }
    PictureFetch* pictureFetch() const { return pictures_; }

signals:
    void pageLoaded(bool ok);  // a navigation of the host has ended

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fetchPictures();
    void showPicture(int index, const QByteArray& bytes);
    QUrl translated(const QUrl& url);
    void openOutside(const QUrl& url);
    bool inside(QObject* receiver) const;

    PageView* page_;
    PictureFetch* pictures_;
    QUrl location_;
    QString noPageText_;
    QPointer<QObject> dropTarget_;
    bool browserVisible_ = true;
    bool no3DBorder_ = false;
    bool scrollHidden_ = false;
    TDownLoadControl_ downLoadControl_;
};

}  // namespace kd::news
