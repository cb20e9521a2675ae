// The main window's page area: the tab strip PageControl1 with the editor Memo1 lying over its
// page area, and the sub-page PageControl2 beside it; tab changes and the editor's place; the
// page-tab commands: new page, page name, deleting a page and moving a tab by dragging it.
#include "TKdDiary_ma.h"

#include "Application.h"
#include "DiaryMemo.h"
#include "PageTabs.h"
#include "Services.h"
#include "TKdDiary_m2.h"
#include "ToolBarRows.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace kd::diary;

void TKdDiary_ma::buildClient()
{
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The toolbar on top, as high as its rows at the window's width.
    ToolBar1->setParent(client);
    layout->addWidget(ToolBar1);
    Splitter1 = new QSplitter(Qt::Horizontal, client);
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(true);
    layout->addWidget(Splitter1, 1);  // the rest of the height

    PageControl1 = new QTabWidget(Splitter1);
    PageControl1->setAccessibleName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    PageControl1->installEventFilter(this);
    connect(PageControl1->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(PageControl1->tabBar()->mapToGlobal(at)); });
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { PageControl1Change(index); });
    watchTabDrags();

    buildSubPage();
    Splitter1->addWidget(PageControl1);
    Splitter1->addWidget(PageControl2);

    Memo1 = new DiaryMemo(client);
    Memo1->raise();
    connect(Memo1, &DiaryMemo::refused, this, [this](const QString& chars) {
        statusBar()->showMessage(
            QStringLiteral("日記に保存できない文字 %1 は入力できません（貼り付けでは「?」に置き換えました）")
                .arg(chars),
            8000);
    });
    // The editing commands follow the selection and what can be undone.
    connect(Memo1, &QPlainTextEdit::copyAvailable, this, [this] { UpdateCommands(); });
    connect(Memo1, &QPlainTextEdit::undoAvailable, this, [this] { UpdateCommands(); });
    setCentralWidget(client);
}

void TKdDiary_ma::PageControl1Change(int index)
{
    // The page shown so far is saved under its own tab first, then the new one is loaded. When
    // the save fails, the strip goes back to the tab whose page the editor still holds, so that
    // the page commands, and the next save, act on that page; the box says why.
    Q_UNUSED(index);
    try {
        SaveCurrentPage();
    } catch (const kd::Error& error) {
        showHeldPage();
        kd::Application::showError(error.message());
        return;
    }
    LoadCurrentPage();
}

void TKdDiary_ma::setTabs(const QStringList& names, int active)
{
    // The tab bar lays its tabs out again for every tab added or removed, even while it is
    // hidden, at a cost in proportion to the tabs it shows: a day of a thousand pages took
    // seconds. So every tab is hidden while the tabs change (a hidden tab costs next to nothing
    // there), names and visibility go to the tab bar itself while it is hidden (which then only
    // notes that its layout is due), and it lays the tabs out once when it shows again.
    {
        const QSignalBlocker block(PageControl1);
        QTabBar* bar = PageControl1->tabBar();
        bar->hide();
        // The current tab last: hiding it makes the strip choose another, which lays them out.
        const int current = bar->currentIndex();
        for (int k = 0; k < bar->count(); ++k)
            if (k != current) bar->setTabVisible(k, false);
        if (current >= 0) bar->setTabVisible(current, false);
        const int n = int(names.size());
        while (PageControl1->count() > n) {
            QWidget* page = PageControl1->widget(PageControl1->count() - 1);
            PageControl1->removeTab(PageControl1->count() - 1);
            delete page;
        }
        while (PageControl1->count() < n) {
            PageControl1->addTab(new QWidget, QString());
            bar->setTabVisible(PageControl1->count() - 1, false);
        }
        for (int k = 0; k < n; ++k) {
            bar->setTabText(k, names[k]);
            bar->setTabVisible(k, true);
        }
        PageControl1->setCurrentIndex(active);
        bar->show();
        // The strip places its tab bar now, as it does after a tab is added through it, so that
        // the tabs stand where they are shown before anything else happens.
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(PageControl1, &layout);
    }
    PageControl1Resize();
}

bool TKdDiary_ma::eventFilter(QObject* o, QEvent* e)
{
    if (o == PageControl1 && (e->type() == QEvent::Resize || e->type() == QEvent::Move))
        PageControl1Resize();
    return QMainWindow::eventFilter(o, e);
}

void TKdDiary_ma::PageControl1Resize()
{
    // The editor lies over the tab strip's page area, below the tabs.
    QWidget* client = centralWidget();
    if (!client) return;
    const QPoint at = PageControl1->mapTo(client, QPoint(0, 0));
    const int top = qMax(24, PageControl1->tabBar()->sizeHint().height() + 2);
    Memo1->setGeometry(at.x() + 3, at.y() + top, qMax(0, PageControl1->width() - 7),
                       qMax(0, PageControl1->height() - top - 4));
    Memo1->raise();
}

// --- the page-tab commands ----------------------------------------------------------------------

namespace {

QStringList tabNames(const QTabWidget* tabs)
{
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i) names << tabs->tabText(i);
    return names;
}

}  // namespace

QString TKdDiary_ma::askPageName(const QString& suggested)
{
    // The dialog starts with [tmpCaption] 1 and leaves its answer in [Flag] 1 and [newCaption] 1;
    // only an accepted dialog counts, so that an answer left from an earlier use never does.
    store_.offerPageName(suggested);
    TKdDiary_m2 dialog(store_, this);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return store_.acceptedPageName();
}

void TKdDiary_ma::pageNameTaken() { store_.pageNameTaken(); }

void TKdDiary_ma::N13Click() { newPage(); }
void TKdDiary_ma::I1Click() { newPage(); }
void TKdDiary_ma::D3Click() { deletePage(); }
void TKdDiary_ma::D1Click() { deletePage(); }

void TKdDiary_ma::newPage()
{
    SaveCurrentPage();
    if (PageControl1->count() >= kMaxPages) {
        // The page list of a day holds no more; a further page would be lost at the next showing.
        kd::showMessage(kd::Application::title(),
                        QStringLiteral("1日のページは%1ページまでです。").arg(kMaxPages),
                        kd::MessageIcon::Warning);
        return;
    }
    const QString name = askPageName(QStringLiteral("newDiary"));
    if (name.isEmpty()) return;

    // The list first: when it cannot be written, no tab comes that the day would not keep.
    store_.savePageList(tabNames(PageControl1) << name);
    {
        const QSignalBlocker block(PageControl1);  // neither the save nor the load of a tab change
        PageControl1->addTab(new QWidget, name);
        PageControl1->setCurrentIndex(PageControl1->count() - 1);
    }
    activeTab_ = PageControl1->currentIndex();
    pageNameTaken();
    // The new page starts empty, with the picture of the page shown before; the empty editor is
    // all of it (it has no file yet).
    Memo1->clear();
    pageLoaded_ = true;
    Memo1->setReadOnly(false);
    UpdateCommands();
    refreshSourcePanel(QString());
}

void TKdDiary_ma::R1Click()
{
    // The page commands act on the page the editor holds (the active tab).
    const int k = activeTab_;
    if (k < 0 || k >= PageControl1->count()) return;
    const QString oldName = PageControl1->tabText(k);
    const QString newName = askPageName(oldName);
    if (newName.isEmpty()) return;

    // The page goes under its new name before the old file goes: the text in the editor, its
    // picture and its source path. A page whose text the editor does not hold keeps its file's.
    const bool holdsText = pageLoaded_;
    const QStringList lines = textToLines(Memo1->toPlainText());
    const QString replaced = store_.renamePage(oldName, newName, holdsText ? &lines : nullptr, PicturePath);
    if (!replaced.isEmpty())
        statusBar()->showMessage(
            QStringLiteral("「%1」の日記に保存できない文字 %2 は「?」に置き換えて保存しました").arg(newName, replaced),
            10000);
    QStringList names = tabNames(PageControl1);
    names[k] = newName;
    store_.savePageList(names);
    PageControl1->setTabText(k, newName);
    pageNameTaken();
    if (!holdsText) LoadCurrentPage();
}

void TKdDiary_ma::deletePage()
{
    const TabDeletion d = deleteTab(tabNames(PageControl1), activeTab_);
    if (!d.happens) return;
    if (!kd::confirm(QStringLiteral("削除の確認"),
                     QStringLiteral("削除したページは戻りませんがよろしいですか？")))
        return;
    store_.removePage(d.names, d.deleted);
    {
        // The page is discarded, not saved: no save and load of a tab change.
        const QSignalBlocker block(PageControl1);
        const int gone = activeTab_;
        QWidget* page = PageControl1->widget(gone);
        PageControl1->removeTab(gone);
        delete page;
        PageControl1->setCurrentIndex(d.active);
    }
    LoadCurrentPage();
    refreshKeyStates();
}

// --- moving a tab -------------------------------------------------------------------------------

void TKdDiary_ma::watchTabDrags()
{
    // The left or the middle button drags the active tab (a left press makes the pressed tab
    // active first, as any click on a tab does); where it is let go, on another tab, it goes.
    QTabBar* bar = PageControl1->tabBar();
    hook(bar, [this, bar](QEvent* e) {
        switch (e->type()) {
        case QEvent::MouseButtonPress: {  // PageControl1MouseDown
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton || m->button() == Qt::MiddleButton) {
                tabPressed_ = true;
                dragStart_ = m->position().toPoint();
                dragging_ = false;
            }
            return false;
        }
        case QEvent::MouseMove: {  // PageControl1DragOver
            auto* m = static_cast<QMouseEvent*>(e);
            if (!tabPressed_ || !(m->buttons() & (Qt::LeftButton | Qt::MiddleButton))) return false;
            if (!dragging_
                && (m->position().toPoint() - dragStart_).manhattanLength() >= QApplication::startDragDistance()) {
                dragging_ = true;
                bar->setCursor(Qt::DragMoveCursor);
            }
            return dragging_;
        }
        case QEvent::MouseButtonRelease: {  // PageControl1DragDrop
            if (!tabPressed_) return false;
            const bool dropped = dragging_;
            tabPressed_ = false;
            dragging_ = false;
            if (!dropped) return false;
            bar->unsetCursor();
            QList<QRect> rects;
            for (int i = 0; i < bar->count(); ++i) rects << bar->tabRect(i);
            const int from = activeTab_;
            const int to = dropTarget(rects, static_cast<QMouseEvent*>(e)->position().toPoint());
            if (from >= 0 && to >= 0 && to != from) {
                const QSignalBlocker block(PageControl1);
                bar->moveTab(from, to);
                PageControl1->setCurrentIndex(to);
                activeTab_ = to;
            }
            SavePageList();
            return false;
        }
        default:
            return false;
        }
    });
}
