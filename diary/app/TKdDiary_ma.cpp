// The main window: creation, show, close, the day switch and the store operations.
#include "TKdDiary_ma.h"

#include "Application.h"
#include "CharacterWindow.h"
#include "CloseRequest.h"
#include "DiaryMemo.h"
#include "DiaryPrinter.h"
#include "EventHook.h"
#include "PasswordForms.h"
#include "Picture.h"
#include "Services.h"
#include "TrayIcon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

using namespace kd::diary;

namespace {

const char* const kYurarin = "ゆらりん";

QString exeFolderOr(const QString& folder)
{
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

}  // namespace

TKdDiary_ma::TKdDiary_ma(const QString& exeFolder, QWidget* parent, Controls controls)
    : QMainWindow(parent), store_(exeFolderOr(exeFolder))
{
    setWindowTitle(QStringLiteral("ポムニ日記"));
    setMinimumSize(450, 400);
    setFont(kd::formFont());
    FormCreate();
    if (controls == Controls::WithWindow) buildControls();
}

TKdDiary_ma::~TKdDiary_ma()
{
    // The hooks call into this window: they go before the widgets' own destruction sends its
    // last events (focus, hiding) through them.
    for (const QPointer<EventHook>& h : hooks_) delete h.data();
}

void TKdDiary_ma::hook(QObject* watched, std::function<bool(QEvent*)> handler)
{
    hooks_.emplace_back(new EventHook(watched, std::move(handler)));
}

// --- creation, show, close ----------------------------------------------------------------------

void TKdDiary_ma::buildControls()
{
    controlsBuilt_ = true;
    buildCommands();
    buildClient();
    buildStatusBar();
    setUpEditing();
    setUpDrops();

    buildTrayIcon();
    showCreatedState();
    UpdateCommands();
}

void TKdDiary_ma::setVisible(bool visible)
{
    if (visible && !controlsBuilt_) buildControls();
    QMainWindow::setVisible(visible);
}

void TKdDiary_ma::FormCreate()
{
    DataFolder = store_.dataFolder();
    DayFolder = store_.readCurrentFolder();
    store_.setDayFolder(DayFolder);

    const Placement p = store_.readPlacement();
    move(p.left, p.top);
    resize(qMax(p.width, minimumWidth()), qMax(p.height, minimumHeight()));
    kd::keepWholeOnScreen(this);  // a place stored off the screen, or on a monitor since unplugged

    createdOn_ = kd::services().clock->now().date();
    store_.ensureFolders(createdOn_);
    PicturePath.clear();
    GridReady = true;
    if (controlsBuilt_) showCreatedState();
}

void TKdDiary_ma::showCreatedState()
{
    // What FormCreate set up, in the controls: no page loaded before the window is first shown,
    // the day it opened, the shot buttons.
    forgetPage();
    setDate(createdOn_);
    setUpShotButtons();
}

void TKdDiary_ma::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (e->spontaneous()) return;
    everShown_ = true;
    UpdateCommands();
    FormShow();
    FormResize();
}

void TKdDiary_ma::FormShow()
{
    DateTimePicker1Change();

    const int w = width();
    if (store_.subPageOpen()) {
        command(QStringLiteral("N34"))->setText(QStringLiteral("サブページを閉じる(&R)"));
        subPageOpen_ = true;
        PageControl2->show();
        const int width = PageControl1->width() < w ? store_.subPageWidth() : w / 10 * 7;
        Splitter1->setSizes({qMax(0, width), qMax(0, w - width)});
    } else {
        subPageOpen_ = false;
        PageControl2->hide();
    }

    fillFontNames();
    applyFontSettings();
    ShotInsertIndex = 0;
    applyBackground();
    LoadCurrentPage();
    setIndexColumns();
    BuildMonthIndex();
}

void TKdDiary_ma::closeEvent(QCloseEvent* e)
{
    if (!everShown_) {
        // Nothing was shown, so nothing was changed: a close now (at the gate, or before it)
        // ends the program without touching the tree.
        if (gate_) gate_->reject();
        closing_ = true;
        e->accept();
        return;
    }
    if (kd::closeModalDialogFirst(this, e)) return;
    try {
        FormClose();
    } catch (const StoreError& error) {
        // The one error that asks: the user may still leave without the last changes.
        const bool leave = kd::confirm(kd::Application::title(),
                                       error.message()
                                           + QStringLiteral("\n\n保存できませんでしたが、終了しますか？"));
        if (!leave) {
            e->ignore();
            return;
        }
    }
    closing_ = true;
    UpdateCommands();
    TrayIcon1->SetVisible(false);
    e->accept();
    QCoreApplication::exit(0);
}

void TKdDiary_ma::FormClose()
{
    SaveCurrentPage();
    SavePageList();
    Placement p;
    const bool maximised = isMaximized();
    if (isMinimized() && normalGeometry().isValid()) {
        const QRect g = normalGeometry();
        p = Placement{g.y(), g.x(), g.height(), g.width()};
    } else {
        p = Placement{y(), x(), height(), width()};
    }
    store_.writeClose(subPageOpen_, PageControl1->width(), maximised ? nullptr : &p,
                      kd::services().clock->now());
}

void TKdDiary_ma::Exit1Click() { close(); }

void TKdDiary_ma::P2Click()
{
    TKdDiary_cp dialog(store_.passwordPath(), this);
    dialog.exec();
}

// --- the store operations -----------------------------------------------------------------------

void TKdDiary_ma::SavePageList()
{
    QStringList names;
    for (int k = 0; k < PageControl1->count(); ++k) names << PageControl1->tabText(k);
    store_.savePageList(names);
}

void TKdDiary_ma::SaveCurrentPage()
{
    if (activeTab_ < 0 || activeTab_ >= PageControl1->count()) return;
    const QString name = PageControl1->tabText(activeTab_);
    if (name.isEmpty()) return;
    SavePageList();
    store_.writeSubPage(subPageOpen_, PageControl1->width());
    // A page whose load did not happen holds none of its stored text: it is never saved over it.
    if (!pageLoaded_) return;
    const QString replaced = store_.savePage(name, textToLines(Memo1->toPlainText()), PicturePath);
    if (!replaced.isEmpty())
        statusBar()->showMessage(
            QStringLiteral("「%1」の日記に保存できない文字 %2 は「?」に置き換えて保存しました")
                .arg(name, replaced),
            10000);
}

void TKdDiary_ma::forgetPage()
{
    pageLoaded_ = false;
    Memo1->clear();
    Memo1->setReadOnly(true);
    UpdateCommands();
}

void TKdDiary_ma::showPageNotice(const QString& notice)
{
    pageNotice_ = notice;
    statusBar()->showMessage(notice);
}

void TKdDiary_ma::LoadCurrentPage()
{
    // Until the page's text is in the editor, the editor holds no page: nothing typed there can
    // be saved over the page's file. A notice of the page shown before goes with it.
    if (!pageNotice_.isEmpty() && statusBar()->currentMessage() == pageNotice_) statusBar()->clearMessage();
    pageNotice_.clear();
    forgetPage();
    activeTab_ = PageControl1->currentIndex();
    UpdateCommands();
    const QString name = activeTab_ >= 0 ? PageControl1->tabText(activeTab_) : QString();

    PageContent page;
    try {
        store_.writeLastPage(activeTab_);
        if (name.isEmpty()) return;
        if (const QString problem = pageNameProblem(name); !problem.isEmpty()) {
            // A name that cannot be a file name (from a damaged page list): the page is neither
            // read nor written, and the editor says so instead of pretending to keep text.
            showPageNotice(QStringLiteral("「%1」は保存できないページ名です（%2）").arg(name, problem));
            return;
        }
        page = store_.loadPage(name);
    } catch (const StoreError&) {
        // The error box says what went wrong; the page stays out of the editor until it loads.
        if (!name.isEmpty())
            showPageNotice(QStringLiteral("「%1」を読み込めなかったため、表示していません（保存もしません）")
                               .arg(name));
        throw;
    }

    Memo1->hide();
    // The page's own picture link, whatever its text: a link of the page shown before never
    // reaches this page's file.
    PicturePath = page.picture;
    if (page.tooLarge) {
        // Shown as an empty page on purpose: the next save stores it empty.
        pageLoaded_ = true;
        Memo1->setReadOnly(false);
        Memo1->show();
        UpdateCommands();
        kd::showMessage(QString::fromUtf8(kYurarin),
                        QStringLiteral("不適切なファイルのため消去しました"));
        store_.touchPage(name, true);
        refreshSourcePanel(QString());
        LoadRelatedPicture();
        return;
    }
    Memo1->setPlainText(linesToText(page.lines));
    pageLoaded_ = true;
    Memo1->setReadOnly(false);
    UpdateCommands();
    Memo1->show();
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->ensureCursorVisible();
    // The date picker and the month index keep the focus through the day change they make, so
    // that the next digit or arrow key goes on with the date and not into the page.
    if (!dayControlsKeepFocus_) Memo1->setFocus();

    LoadRelatedPicture();
    store_.touchPage(name, false);
    refreshSourcePanel(page.fileName);
}

void TKdDiary_ma::showPicture(const QString& path, bool placeholder)
{
    const kd::PictureResult picture = kd::loadPicture(path);
    if (picture.image.isNull()) {
        Image1->clear();
        if (placeholder && !placeholderReported_) {
            placeholderReported_ = true;
            kd::Application::showError(QStringLiteral("%1 を読み込めません。\n%2")
                                           .arg(QDir::toNativeSeparators(path), picture.error));
        }
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture.image));
}

// --- the day switch -----------------------------------------------------------------------------

void TKdDiary_ma::showHeldPage()
{
    if (activeTab_ >= 0 && activeTab_ < PageControl1->count() && PageControl1->currentIndex() != activeTab_) {
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentIndex(activeTab_);
    }
    const QDate shown = parseDayFolder(store_.dayFolder());
    if (shown.isValid() && DateTimePicker1->date() != shown) {
        setDate(shown);
        BuildMonthIndex();
    }
}

void TKdDiary_ma::DateTimePicker1Change()
{
    // The page being left is saved under the day it belongs to. When that fails, or the new day
    // cannot be opened, the store stays on the day shown, and so do the date picker and the
    // month index: the editor never holds a page of another day than the one they show.
    try {
        SaveCurrentPage();
    } catch (...) {
        showHeldPage();
        throw;
    }
    BuildMonthIndex();
    QStringList names;
    try {
        names = store_.openDay(DateTimePicker1->date());
    } catch (...) {
        showHeldPage();
        throw;
    }
    DayFolder = store_.dayFolder();
    forgetPage();
    // The tabs are interchangeable: the active one keeps its position when the day has it.
    const int active = PageControl1->currentIndex();
    const int n = int(names.size());
    setTabs(names, PageControl1->count() == 0 || active < 0 || active >= n ? 0 : active);
    store_.touchPageList();
    LoadCurrentPage();
}

void TKdDiary_ma::changeDayKeepingFocus()
{
    const QScopedValueRollback<bool> keep(dayControlsKeepFocus_, true);
    DateTimePicker1Change();
}

void TKdDiary_ma::setDate(const QDate& d)
{
    const QSignalBlocker block(DateTimePicker1);
    DateTimePicker1->setDate(d);
}

void TKdDiary_ma::ToolButton2Click()
{
    setDate(DateTimePicker1->date().addDays(-1));
    DateTimePicker1Change();
}

void TKdDiary_ma::ToolButton8Click()
{
    setDate(kd::services().clock->now().date());
    DateTimePicker1Change();
}

void TKdDiary_ma::ToolButton3Click()
{
    setDate(DateTimePicker1->date().addDays(1));
    DateTimePicker1Change();
}
