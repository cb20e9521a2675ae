/*
 * Hosts a page view in a frame and lets the host's handlers decide what the page may load, open
 * and react to. A navigation reads a local file, gives the page to the view and then starts one
 * picture fetch, whose results come back by index and are decoded before they are shown. Page and
 * picture addresses pass through the translation handler before use, and so do clicked links. Keys
 * arrive by a separate path: a single application-wide filter offers each input event to the
 * registered controls in turn, and each control answers only for keys aimed at itself or its child
 * widgets.
 */
#include "UIWebBrowser.h"

#include "PageReader.h"
#include "PageView.h"
#include "Picture.h"
#include "Services.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

namespace kd::news {

QPointer<THookApplicationMessage> ApplicationHook;

// --- THookApplicationMessage -----------------------------------------------------------------

THookApplicationMessage::THookApplicationMessage() : QObject(qApp)
{
    // An event filter on the application object runs before the receiver's own filters and
    // handlers, so a handler can keep an event from any widget of the program.
    qApp->installEventFilter(this);
}

THookApplicationMessage::~THookApplicationMessage()
{
    // The hook is a child of the application object and may be deleted during that object's own
    // destruction, when qApp is already null.
    if (qApp) qApp->removeEventFilter(this);
}

void THookApplicationMessage::CallHandlers(QObject* Receiver, QEvent* Msg, bool& Handled)
{
    // A handler may add or remove entries; go by index over the list as it stands.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The entry is copied before the call: a handler that adds or removes entries may move or
        // destroy the stored function while it is still running.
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
            // Erasing invalidates the iterator, so the loop has to end here. One call takes away
            // one entry; each registration needs its own removal.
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

// --- The page -------------------------------------------------------------------------------

namespace {

// A picture of the page is decoded only up to this many pixels (and then kept no larger than
// the page shows it).
constexpr qint64 kMaxPagePicturePixels = 2 * 1024 * 1024;

// Tells command keys from typing. Shift alone does not count: Shift+A is text, while Ctrl+A is an
// accelerator. Shift+Tab arrives from Qt as Key_Backtab, hence its own test.
bool isAcceleratorKey(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    const int k = key->key();
    return (k >= Qt::Key_F1 && k <= Qt::Key_F35) || k == Qt::Key_Tab || k == Qt::Key_Backtab
           || k == Qt::Key_Escape;
}

}  // namespace

TUIWebBrowser::TUIWebBrowser(QWidget* Owner)
    : QFrame(Owner),
      page_(new PageView(this)),
      pictures_(new PictureFetch(this)),
      downLoadControl_(defaultDownLoadControl())
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    // The page must accept drops for Qt to send it drag events at all; the filter installed next
    // then takes them over before the page sees them.
    page_->setAcceptDrops(true);
    page_->installEventFilter(this);
    connect(page_, &PageView::linkClicked, this, [this](int link) {
        // A link may be relative, so it is resolved against the page's location first, and the
        // host's translation sees the full address.
        openOutside(translated(location_.resolved(QUrl(page_->page().links.value(link)))));
    });
    connect(page_, &PageView::contextMenuAsked, this,
            [this](const ContextMenuPoint& at, QPoint globalPos) { ShowContextMenu(contextMenuKind(at), globalPos); });
    connect(pictures_, &PictureFetch::fetched, this, &TUIWebBrowser::showPicture);

    if (!ApplicationHook) ApplicationHook = new THookApplicationMessage;
    // The handler captures this control, so the entry must be gone before the control is; the
    // destructor removes it under the same key.
    ApplicationHook->AddHandler(this, [this](QObject* Receiver, QEvent* Msg, bool& Handled) {
        ProcessAppMessage(Receiver, Msg, Handled);
    });
}

TUIWebBrowser::~TUIWebBrowser()
{
    // The QPointer is null if the application object has already taken the hook with it, and then
    // there is no entry left to remove.
    if (ApplicationHook) ApplicationHook->RemoveHandler(this);
}

void TUIWebBrowser::SetIeNO3DBORDER(bool Value)
{
    no3DBorder_ = Value;
    setFrameStyle(Value ? QFrame::NoFrame : QFrame::StyledPanel | QFrame::Sunken);
}

void TUIWebBrowser::SetIeSCROLL_hidden(bool Value)
{
    // The page has nothing to scroll by hand (its marquee moves it): never a scroll bar.
    scrollHidden_ = Value;
}

void TUIWebBrowser::SetDownLoadControl(TDownLoadControl_ Value)
{
    downLoadControl_ = Value;
    // Applies the new flags to the page already shown: a fetch now forbidden stops, one still
    // allowed runs on undisturbed, and where none is running all the page's pictures are requested
    // again from the first.
    fetchPictures();
}

void TUIWebBrowser::Navigate(const QUrl& url)
{
    location_ = translated(url);
    // Stopping comes before the new page is set, for two reasons: picture indexes of the old page
    // mean nothing in the new one, and fetchPictures() starts nothing while a fetch is running.
    pictures_->stop();
    QFile file(location_.isLocalFile() ? location_.toLocalFile() : QString());
    if (!location_.isLocalFile() || !file.open(QIODevice::ReadOnly)) {
        page_->clearPage(noPageText_);
        emit pageLoaded(false);
        return;
    }
    // Reads at most one byte beyond kMaxPageBytes, so that a file over the limit yields a longer
    // result than one that just fits, without the rest being loaded.
    page_->setPage(readPageBytes(file.read(qBound<qint64>(0, file.size(), kMaxPageBytes + 1))));
    fetchPictures();
    emit pageLoaded(true);
}

void TUIWebBrowser::SetNoPageText(const QString& text)
{
    noPageText_ = text;
    if (!page_->hasPage()) page_->clearPage(text);
}

void TUIWebBrowser::fetchPictures()
{
    const TDownLoadControl_ dl = downLoadControl_;
    const bool allowed = dl.testFlag(TDownLoadControl::CS_Images) && !dl.testFlag(TDownLoadControl::CS_ForceOffLine)
                         && !dl.testFlag(TDownLoadControl::CS_OffLine);
    if (!allowed || !page_->hasPage()) {
        pictures_->stop();
        return;
    }
    if (pictures_->isRunning()) return;
    QList<QUrl> addresses;
    // Each picture adds exactly one address, in page order, because the index that comes back with
    // the bytes is used as the index into the page's pictures. Leaving an entry out would shift
    // all later pictures.
    for (const QUrl& picture : page_->page().pictures) addresses << translated(picture);
    pictures_->start(addresses);
}

void TUIWebBrowser::showPicture(int index, const QByteArray& bytes)
{
    const PictureResult picture = loadWebPicture(bytes, kMaxPagePicturePixels);
    // Bytes that give no image are dropped, and the page stays as it was laid out without that
    // picture.
    if (!picture.image.isNull()) page_->setPicture(index, picture.image);
}

void TUIWebBrowser::SetBrowserVisible(bool visible)
{
    browserVisible_ = visible;
    page_->setVisible(visible);
}

QUrl TUIWebBrowser::translated(const QUrl& url)
{
    QUrl out;
    // The handler's address counts only if it also sets Done to S_OK and the address is valid. A
    // handler that fills in the output but leaves Done at S_FALSE changes nothing.
    return TranslateUrl(0, url, out) == S_OK && out.isValid() ? out : url;
}

void TUIWebBrowser::openOutside(const QUrl& url)
{
    // The test is made on the translated address, so a handler cannot turn a link into some other
    // kind of address and have it opened.
    if (isWebAddress(url)) services().urls->open(url);
}

// --- The host's answers ---------------------------------------------------------------------

HRESULT TUIWebBrowser::ShowContextMenu(std::uint32_t dwID, QPoint ppt)
{
    // The event fires whatever IeNoContext says, and before IeNoContext and PopupMenu are read, so
    // a handler can still set either one for this very click.
    if (OnUIShowContextMenu) OnUIShowContextMenu(this, dwID, ppt);
    if (!IeNoContext) return S_FALSE;  // the page's own menu, which it has none of
    // popup() returns at once without waiting for a choice. With IeNoContext set and no PopupMenu,
    // the click still counts as answered and shows nothing.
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
    if (!IeEnableAccelerator) return S_OK;  // the page acts on no accelerator
    int VirtualKey = lpMsg->key();
    // Key and shift state are handed over as local copies; of what the handler changes, only Done
    // has an effect. Without a handler Done stays S_FALSE and the key goes on to the page.
    TShiftState ShiftStates{lpMsg->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), {}};
    HRESULT Done = S_FALSE;
    if (onUITranslateAccelerator) onUITranslateAccelerator(this, VirtualKey, ShiftStates, Done);
    return Done;
}

HRESULT TUIWebBrowser::GetDropTarget(QObject* pDropTarget, QObject*& ppDropTarget)
{
    // Cleared first, so that without a handler, or with one that sets nothing, the caller finds a
    // null target, which means no drop.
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
    return S_FALSE;  // the page's own box (a page never asks for one)
}

HRESULT TUIWebBrowser::ShowHelp(WId hwnd, const QString& pszHelpFile, int uCommand, int dwData,
                                QPoint ptMouse, QObject* pDispatchObjectHit)
{
    if (onUIShowHelp) onUIShowHelp(this, hwnd, pszHelpFile, uCommand, dwData, ptMouse, pDispatchObjectHit);
    return S_OK;  // no help of the page's
}

HRESULT TUIWebBrowser::Invoke(int dispIdMember, int wFlags, QVariant* pVarResult) const
{
    // wFlags is tested as a bit mask, so a property read combined with other flags is answered
    // too. For any other request pVarResult is left untouched.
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
    // isAncestorOf() holds only within one window, so a dialog or menu that has this control as
    // its parent does not count as inside. Receivers that are not widgets, such as the native
    // window object, are refused above.
    return w && (w == this || isAncestorOf(w));
}

void TUIWebBrowser::ProcessAppMessage(QObject* Receiver, QEvent* Msg, bool& Handled)
{
    if (Handled) return;
    // Every control's handler is called for input events anywhere in the program; this test leaves
    // the key to the control it is aimed at.
    if (Msg->type() != QEvent::KeyPress || !inside(Receiver)) return;
    const auto* key = static_cast<QKeyEvent*>(Msg);
    // Editing and moving keys go to the page as they are; so does text.
    if (!isAcceleratorKey(key)) return;
    // The calls below run the host's handlers, and Qt does not support exceptions passing through
    // its event delivery, so none may leave this function.
    try {
        // Only plain F1 asks for help, even with IeEnableAccelerator off. Shift+F1, for example,
        // goes to TranslateAccelerator() like other function keys.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            ShowHelp(winId(), QString(), 0, 0, QCursor::pos(), nullptr);
            Handled = true;
            return;
        }
        // The host's say on the page's accelerators: S_OK keeps the key from the page.
        Handled = TranslateAccelerator(key) == S_OK;
    } catch (...) {
        Handled = true;  // a failing handler costs the key, never the program
    }
}

void TUIWebBrowser::contextMenuEvent(QContextMenuEvent* e)
{
    // The frame around the page.
    ShowContextMenu(CONTEXT_MENU_DEFAULT, e->globalPos());
}

bool TUIWebBrowser::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != page_
        || (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop))
        return false;
    // The host is asked once per entry of a drag; the moves, the leave and the drop that follow
    // use the target chosen here.
    if (type == QEvent::DragEnter) {
        QObject* target = nullptr;
        GetDropTarget(watched, target);
        dropTarget_ = target;
    }
    // A target destroyed during the drag reads as null through the QPointer. The page itself is
    // refused as a target because an event sent to it would come straight back into this filter,
    // without end.
    if (!dropTarget_ || dropTarget_ == watched) {
        event->ignore();
        return true;  // no drop here: the page takes none itself
    }
    QCoreApplication::sendEvent(dropTarget_, event);
    return true;
}

}  // namespace kd::news
