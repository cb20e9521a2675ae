// The main window's page area: the tab strip PageControl1 with the editor Memo1 lying over its
// page area, and the sub-page PageControl2 beside it; tab changes and the editor's place.
#include "TKdDiary_ma.h"

#include "DiaryMemo.h"
#include "ToolBarRows.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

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

    PageControl2 = new QTabWidget(Splitter1);
    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setAccessibleName(QStringLiteral("Image1"));
    PageControl2->addTab(Image1, QStringLiteral("関連画像"));
    PageControl2->addTab(new QWidget, QStringLiteral("Index"));
    PageControl2->hide();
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
    // The page shown so far is saved under its own tab first, then the new one is loaded.
    Q_UNUSED(index);
    SaveCurrentPage();
    LoadCurrentPage();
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
