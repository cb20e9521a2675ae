#include "TKdDiary_ma.h"

#include "Application.h"
#include "ColorText.h"
#include "DiaryMemo.h"
#include "DiaryTray.h"
#include "HelpWindow.h"
#include "PasswordForms.h"
#include "Picture.h"
#include "Services.h"
#include "ToolImages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kd::diary;

namespace {

const char* const kYurarin = "ゆらりん";

QString exeFolderOr(const QString& folder)
{
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QColor rgbColor(std::uint32_t rgb) { return QColor(QRgb(0xFF000000u | rgb)); }

}  // namespace

template <class F>
void TKdDiary_ma::guarded(F f)
{
    try {
        f();
    } catch (const StoreError& e) {
        reportError(e.message());
    }
}

TKdDiary_ma::TKdDiary_ma(const QString& exeFolder, QWidget* parent)
    : QMainWindow(parent), store_(exeFolderOr(exeFolder))
{
    setWindowTitle(QStringLiteral("ポムニ日記"));
    setMinimumSize(450, 400);
    setFont(kd::formFont());
    buildMenus();
    buildToolBar();
    buildClient();
    buildStatusBar();

    TrayIcon1 = makeDiaryTray(this, QIcon(store_.exeFolder() + QStringLiteral("tray.png")));
    TrayIcon1->onClick = [this] { TrayIcon1Click(); };
    TrayIcon1->onLost = [this] {
        // The tray went away while the window hid in it: bring the window back.
        if (!isVisible() && everShown_ && !closing_) TrayIcon1Click();
    };
    FormCreate();
}

TKdDiary_ma::~TKdDiary_ma() = default;

// --- building the window ------------------------------------------------------------------------

void TKdDiary_ma::buildMenus()
{
    auto item = [this](QMenu* menu, const QString& text, bool enabled) {
        QAction* a = menu->addAction(text);
        a->setEnabled(enabled);
        return a;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    N13 = item(file, QStringLiteral("新規ページ(&N)"), false);
    O1 = item(file, QStringLiteral("メモを開く(&O)"), false);
    S1 = item(file, QStringLiteral("メモを保存(&S)"), false);
    file->addSeparator();
    R1 = item(file, QStringLiteral("サブページを開く(&R)"), false);
    file->addSeparator();
    U1 = item(file, QStringLiteral("印刷設定(&U)"), false);
    P1 = item(file, QStringLiteral("印刷(&P)"), false);
    file->addSeparator();
    D3 = item(file, QStringLiteral("ページ削除(&D)"), false);
    file->addSeparator();
    B1 = item(file, QStringLiteral("バックアップ(&B)"), false);
    P2 = item(file, QStringLiteral("パスワードの変更(&P)"), true);
    file->addSeparator();
    Exit1 = item(file, QStringLiteral("終了(&X)"), true);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    item(edit, QStringLiteral("アンドゥ(&U)"), false);
    edit->addSeparator();
    item(edit, QStringLiteral("切り取り(&T)"), false);
    item(edit, QStringLiteral("コピー(&C)"), false);
    item(edit, QStringLiteral("貼り付け(&P)"), false);
    item(edit, QStringLiteral("削除(&L)"), false);
    edit->addSeparator();
    item(edit, QStringLiteral("すべて選択(&A)"), false);
    item(edit, QStringLiteral("日付と時刻(&D)"), false);

    QMenu* search = menuBar()->addMenu(QStringLiteral("検索(&S)"));
    item(search, QStringLiteral("タイトル検索(&T)"), false);
    item(search, QStringLiteral("本文検索(&M)"), false);

    QMenu* view = menuBar()->addMenu(QStringLiteral("表示(&O)"));
    T3 = item(view, QStringLiteral("タスクトレイにしまう(&T)"), true);
    view->addSeparator();
    Font2 = item(view, QStringLiteral("フォント(&F)"), true);
    C1 = item(view, QStringLiteral("背景色(&B)"), true);

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    Help2 = item(help, QStringLiteral("ヘルプ(&H)"), true);
    help->addSeparator();
    About1 = item(help, QStringLiteral("バージョン情報(&V)"), true);

    connect(P2, &QAction::triggered, this, [this] { P2Click(); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(T3, &QAction::triggered, this, [this] { guarded([this] { T3Click(); }); });
    connect(Font2, &QAction::triggered, this, [this] { guarded([this] { Font2Click(); }); });
    connect(C1, &QAction::triggered, this, [this] { guarded([this] { C1Click(); }); });
    connect(Help2, &QAction::triggered, this, [this] { Help2Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });

    // The tab strip's menu; its commands come with the page commands.
    PopupMenu2 = new QMenu(this);
    item(PopupMenu2, QStringLiteral("新規ページ（&N）"), false);
    PopupMenu2->addSeparator();
    item(PopupMenu2, QStringLiteral("メモを開く（&O）"), false);
    item(PopupMenu2, QStringLiteral("メモを保存（&S)"), false);
    PopupMenu2->addSeparator();
    item(PopupMenu2, QStringLiteral("タイトルの変更（&R）"), false);
    PopupMenu2->addSeparator();
    item(PopupMenu2, QStringLiteral("ページ削除（&D）"), false);
}

void TKdDiary_ma::buildToolBar()
{
    const std::vector<QIcon> images = loadToolImages(store_.exeFolder() + QStringLiteral("toolbar.png"));
    ToolBar1 = new QToolBar(QStringLiteral("ToolBar1"), this);
    ToolBar1Row2 = new QToolBar(QStringLiteral("ToolBar1"), this);
    for (QToolBar* bar : {ToolBar1, ToolBar1Row2}) {
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, ToolBar1Row2);

    auto button = [&](QToolBar* bar, int image, const QString& hint, bool enabled) {
        auto* b = new QToolButton(bar);
        b->setIcon(images[size_t(image)]);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        b->setEnabled(enabled);
        bar->addWidget(b);
        return b;
    };

    DateTimePicker1 = new QDateEdit(ToolBar1);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    DateTimePicker1->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    DateTimePicker1->setAccessibleName(QStringLiteral("DateTimePicker1"));
    ToolBar1->addWidget(DateTimePicker1);
    ToolBar1->addSeparator();
    ToolButton2 = button(ToolBar1, 27, QStringLiteral("昨日へ"), true);
    ToolButton8 = button(ToolBar1, 21, QStringLiteral("今日"), true);
    ToolButton3 = button(ToolBar1, 28, QStringLiteral("明日へ"), true);
    ToolBar1->addSeparator();
    ToolButton13 = button(ToolBar1, 31, QStringLiteral("サブページ制御"), false);
    ToolBar1->addSeparator();
    ToolButton4 = button(ToolBar1, 6, QStringLiteral("新規ページ"), false);
    ToolButton6 = button(ToolBar1, 7, QStringLiteral("メモを開く"), false);
    ToolButton7 = button(ToolBar1, 8, QStringLiteral("メモを保存"), false);
    ToolBar1->addSeparator();
    ToolButton9 = button(ToolBar1, 14, QStringLiteral("印刷"), false);
    ToolButton10 = button(ToolBar1, 5, QStringLiteral("ページ削除"), false);
    ToolBar1->addSeparator();
    ToolButton18 = button(ToolBar1, 3, QStringLiteral("アンドゥー"), false);
    ToolBar1->addSeparator();
    ToolButton12 = button(ToolBar1, 0, QStringLiteral("切り取り"), false);
    ToolButton14 = button(ToolBar1, 1, QStringLiteral("コピー"), false);
    ToolButton15 = button(ToolBar1, 2, QStringLiteral("貼り付け"), false);
    ToolButton17 = button(ToolBar1, 5, QStringLiteral("削除"), false);

    ComboBox2 = new QComboBox(ToolBar1Row2);
    ComboBox2->setEditable(true);
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->setMaxVisibleItems(12);
    ComboBox2->setFixedWidth(145);
    ComboBox2->setAccessibleName(QStringLiteral("ComboBox2"));
    ToolBar1Row2->addWidget(ComboBox2);
    ComboBox3 = new QComboBox(ToolBar1Row2);
    ComboBox3->setEditable(true);
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    ComboBox3->addItems({"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                         "28", "36", "48", "72"});
    ComboBox3->setFixedWidth(44);
    ComboBox3->setAccessibleName(QStringLiteral("ComboBox3"));
    ToolBar1Row2->addWidget(ComboBox3);
    for (const char* key : {"Space", "BSpace", "Delete", "Enter"}) {
        auto* b = new QToolButton(ToolBar1Row2);
        b->setText(QString::fromLatin1(key));
        b->setAccessibleName(QString::fromLatin1(key));
        b->setEnabled(false);
        ToolBar1Row2->addWidget(b);
        keyButtons.push_back(b);
    }
    for (int i = 1; i <= 4; ++i) {
        auto* b = new QToolButton(ToolBar1Row2);
        b->setEnabled(false);
        ToolBar1Row2->addWidget(b);
        shotButtons.push_back(b);
    }

    connect(DateTimePicker1, &QDateEdit::dateChanged, this,
            [this] { guarded([this] { DateTimePicker1Change(); }); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { guarded([this] { ToolButton2Click(); }); });
    connect(ToolButton8, &QToolButton::clicked, this, [this] { guarded([this] { ToolButton8Click(); }); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { guarded([this] { ToolButton3Click(); }); });
    connect(ComboBox2, &QComboBox::textActivated, this, [this] { guarded([this] { ComboBox2Change(); }); });
    connect(ComboBox2->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { guarded([this] { ComboBox2Change(); }); });
    connect(ComboBox3, &QComboBox::textActivated, this, [this] { guarded([this] { ComboBox3Change(); }); });
    connect(ComboBox3->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { guarded([this] { ComboBox3Change(); }); });
}

void TKdDiary_ma::buildClient()
{
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, client);
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(true);
    layout->addWidget(Splitter1);

    PageControl1 = new QTabWidget(Splitter1);
    PageControl1->setAccessibleName(QStringLiteral("PageControl1"));
    PageControl1->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    PageControl1->installEventFilter(this);
    connect(PageControl1->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(PageControl1->tabBar()->mapToGlobal(at)); });
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { guarded([this, index] { PageControl1Change(index); }); });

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
    setCentralWidget(client);
}

void TKdDiary_ma::buildStatusBar()
{
    for (int width : {80, 60, 60, 36, 36, 36, 50}) {
        auto* panel = new QLabel(statusBar());
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(width);
        StatusBar1.push_back(panel);
        statusBar()->addWidget(panel, panel == StatusBar1.front() ? 0 : 0);
    }
}

// --- creation, show, layout, close --------------------------------------------------------------

void TKdDiary_ma::FormCreate()
{
    DataFolder = store_.dataFolder();
    DayFolder = store_.readCurrentFolder();
    store_.setDayFolder(DayFolder);

    const Placement p = store_.readPlacement();
    move(p.left, p.top);
    resize(qMax(p.width, minimumWidth()), qMax(p.height, minimumHeight()));

    Memo1->clear();

    const QDate today = kd::services().clock->now().date();
    store_.ensureFolders(today);
    setDate(today);

    for (int i = 0; i < 4; ++i) {
        const QString text = store_.readSetting(QStringLiteral("ShotButton"), QString::number(i + 1),
                                                QStringLiteral("SB-%1").arg(i + 1));
        shotButtons[size_t(i)]->setText(text);
        shotButtons[size_t(i)]->setToolTip(text);
        shotButtons[size_t(i)]->setAccessibleName(QStringLiteral("SB-%1").arg(i + 1));
    }
    PicturePath.clear();
}

void TKdDiary_ma::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (e->spontaneous()) return;
    everShown_ = true;
    guarded([this] { FormShow(); });
    FormResize();
}

void TKdDiary_ma::FormShow()
{
    DateTimePicker1Change();

    const int w = width();
    if (store_.subPageOpen()) {
        R1->setText(QStringLiteral("サブページを閉じる(&R)"));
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
    applyBackground();
    LoadCurrentPage();
}

void TKdDiary_ma::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
}

void TKdDiary_ma::FormResize()
{
    const int w = width();
    if (subPageOpen_) {
        if (PageControl1->width() + 40 > w) {
            const int width = w / 10 * 7;
            Splitter1->setSizes({width, w - width});
        }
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
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible()) {
        // A dialog of ours is open: close it first, then close the window once its loop ended.
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        e->ignore();
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    try {
        FormClose();
    } catch (const StoreError& error) {
        const bool leave = kd::confirm(kd::Application::title(),
                                       error.message()
                                           + QStringLiteral("\n\n保存できませんでしたが、終了しますか？"));
        if (!leave) {
            e->ignore();
            return;
        }
    }
    closing_ = true;
    TrayIcon1->setVisible(false);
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
    store_.savePage(name, textToLines(Memo1->toPlainText()), PicturePath);
}

void TKdDiary_ma::LoadCurrentPage()
{
    activeTab_ = PageControl1->currentIndex();
    store_.writeLastPage(activeTab_);
    if (activeTab_ < 0) return;
    const QString name = PageControl1->tabText(activeTab_);
    if (name.isEmpty()) return;

    const QString problem = pageNameProblem(name);
    if (!problem.isEmpty()) {
        // A name that cannot be a file name (from a damaged page list): the page is neither
        // read nor written, and the editor says so instead of pretending to keep text.
        Memo1->clear();
        Memo1->setReadOnly(true);
        statusBar()->showMessage(
            QStringLiteral("「%1」は保存できないページ名です（%2）").arg(name, problem));
        return;
    }
    Memo1->setReadOnly(false);

    const PageContent page = store_.loadPage(name);
    Memo1->hide();
    Memo1->clear();
    if (page.tooLarge) {
        Memo1->show();
        kd::showMessage(QString::fromUtf8(kYurarin),
                        QStringLiteral("不適切なファイルのため消去しました"));
        store_.touchPage(name, true);
        refreshSourcePanel(QString());
        return;
    }
    Memo1->setPlainText(linesToText(page.lines));
    Memo1->show();
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->ensureCursorVisible();
    Memo1->setFocus();

    PicturePath = page.picture;
    if (!PicturePath.isEmpty()) {
        const kd::PictureResult picture = kd::loadPicture(PicturePath);
        if (picture.image.isNull()) {
            kd::showMessage(QString::fromUtf8(kYurarin),
                            QStringLiteral("関連画像ファイルが見つかりません\r\n関連付けを削除します"));
            Image1->clear();
            PicturePath.clear();
        } else {
            Image1->setPixmap(QPixmap::fromImage(picture.image));
        }
    } else {
        showPicture(store_.placeholderPath(), true);
    }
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
            reportError(QStringLiteral("%1 を読み込めません。\n%2")
                            .arg(QDir::toNativeSeparators(path), picture.error));
        }
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(picture.image));
}

void TKdDiary_ma::refreshSourcePanel(const QString& fileName)
{
    StatusBar1.back()->setText(fileName);
    StatusBar1.back()->setToolTip(fileName);
}

void TKdDiary_ma::DateTimePicker1Change()
{
    SaveCurrentPage();
    const QDate date = DateTimePicker1->date();
    DayFolder = dayFolderName(date);
    store_.setDayFolder(DayFolder);
    store_.writeCurrentFolder(date);
    Memo1->clear();
    QDir().mkpath(store_.dayPath());
    const QStringList names = store_.readOrCreatePageList();
    const int n = int(names.size());

    {
        const QSignalBlocker block(PageControl1);
        const int active = PageControl1->currentIndex();
        const bool wasEmpty = PageControl1->count() == 0;
        while (PageControl1->count() > n) {
            QWidget* page = PageControl1->widget(PageControl1->count() - 1);
            PageControl1->removeTab(PageControl1->count() - 1);
            delete page;
        }
        while (PageControl1->count() < n) PageControl1->addTab(new QWidget, QString());
        for (int k = 0; k < n; ++k) PageControl1->setTabText(k, names[k]);
        PageControl1->setCurrentIndex(wasEmpty || active < 0 || active >= n ? 0 : active);
    }
    PageControl1Resize();
    store_.touchPageList();
    LoadCurrentPage();
}

void TKdDiary_ma::PageControl1Change(int index)
{
    // The page shown so far is saved under its own tab first, then the new one is loaded.
    Q_UNUSED(index);
    SaveCurrentPage();
    LoadCurrentPage();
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

// --- fonts and colours --------------------------------------------------------------------------

void TKdDiary_ma::fillFontNames()
{
    const QSignalBlocker block(ComboBox2);
    const QString text = ComboBox2->currentText();
    QStringList families = QFontDatabase::families();
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    ComboBox2->clear();
    ComboBox2->addItems(families);
    ComboBox2->setEditText(text);
}

void TKdDiary_ma::applyFontSettings()
{
    const QString section = QStringLiteral("Font");
    QFont f = Memo1->font();
    const int style = store_.readSettingInteger(section, QStringLiteral("Style"), 0);
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
    const int pitch = store_.readSettingInteger(section, QStringLiteral("Pitch"), 0);
    f.setFixedPitch(pitch == 2);
    f.setStyleHint(pitch == 2 ? QFont::TypeWriter : QFont::AnyStyle);

    const QString colorText = store_.readSetting(section, QStringLiteral("Color"), QStringLiteral("clBlack"));
    std::optional<ColorValue> color = colorFromText(colorText);
    if (!color) {
        reportError(QStringLiteral("'%1' は有効な色の値ではありません").arg(colorText));
        color = clBlack;
    }
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Text, rgbColor(toRgb(*color, 0x000000)));
    Memo1->setPalette(pal);

    const int hight = store_.readSettingInteger(section, QStringLiteral("Hight"), -12);
    if (hight != 0) f.setPixelSize(qAbs(hight));
    const QString name = store_.readSetting(section, QStringLiteral("Name"), QStringLiteral("ＭＳ ゴシック"));
    if (!name.isEmpty()) f.setFamily(name);
    const int size = store_.readSettingInteger(section, QStringLiteral("Size"), 9);
    if (size > 0 && size < 1000) f.setPointSize(size);
    Memo1->setFont(f);

    const QSignalBlocker b2(ComboBox2), b3(ComboBox3);
    ComboBox2->setEditText(f.family());
    ComboBox3->setEditText(QString::number(f.pointSize()));
}

void TKdDiary_ma::applyBackground()
{
    const QString text = store_.readSetting(QStringLiteral("Color"), QStringLiteral("Color"),
                                            QStringLiteral("clWhite"));
    std::optional<ColorValue> color = colorFromText(text);
    if (!color) {
        reportError(QStringLiteral("'%1' は有効な色の値ではありません").arg(text));
        color = clWhite;
    }
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, rgbColor(toRgb(*color, 0xFFFFFF)));
    Memo1->setPalette(pal);
}

void TKdDiary_ma::ComboBox2Change()
{
    const QString name = ComboBox2->currentText().trimmed();
    if (name.isEmpty()) return;
    QFont f = Memo1->font();
    f.setFamily(name);
    Memo1->setFont(f);
    const QSignalBlocker b2(ComboBox2), b3(ComboBox3);
    ComboBox2->setEditText(f.family());
    ComboBox3->setEditText(QString::number(f.pointSize()));
    Memo1->setFocus();
    store_.writeSettings(QStringLiteral("Font"), {{QStringLiteral("Name"), name}});
}

void TKdDiary_ma::ComboBox3Change()
{
    const QString text = ComboBox3->currentText().trimmed();
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size < 1 || size > 999) {
        reportError(QStringLiteral("'%1' は有効な整数値ではありません").arg(text));
        return;
    }
    QFont f = Memo1->font();
    f.setPointSize(size);
    Memo1->setFont(f);
    const QSignalBlocker b2(ComboBox2);
    ComboBox2->setEditText(f.family());
    Memo1->setFocus();
    store_.writeSettings(QStringLiteral("Font"), {{QStringLiteral("Size"), QString::number(size)}});
}

void TKdDiary_ma::Font2Click()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, Memo1->font(), this, QStringLiteral("フォント"));
    if (!ok) return;
    Memo1->setFont(chosen);
    const int style = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) | (chosen.underline() ? 4 : 0)
                      | (chosen.strikeOut() ? 8 : 0);
    const int points = chosen.pointSize() > 0 ? chosen.pointSize() : 9;
    const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                              : qRound(points * Memo1->logicalDpiY() / 72.0);
    const ColorValue color = fromRgb(Memo1->palette().color(QPalette::Text).rgb() & 0xFFFFFF);
    store_.writeSettings(QStringLiteral("Font"),
                         {{QStringLiteral("Style"), QString::number(style)},
                          {QStringLiteral("Pitch"), QString::number(chosen.fixedPitch() ? 2 : 0)},
                          {QStringLiteral("Color"), colorToText(color)},
                          {QStringLiteral("Hight"), QString::number(-pixels)},
                          {QStringLiteral("Name"), chosen.family()},
                          {QStringLiteral("Size"), QString::number(points)}});
    const QSignalBlocker b2(ComboBox2), b3(ComboBox3);
    ComboBox2->setEditText(chosen.family());
    ComboBox3->setEditText(QString::number(points));
}

void TKdDiary_ma::C1Click()
{
    const QColor chosen = QColorDialog::getColor(Memo1->palette().color(QPalette::Base), this,
                                                 QStringLiteral("背景色"));
    if (!chosen.isValid()) return;
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, chosen);
    Memo1->setPalette(pal);
    store_.writeSettings(QStringLiteral("Color"),
                         {{QStringLiteral("Color"), colorToText(fromRgb(chosen.rgb() & 0xFFFFFF))}});
}

// --- help, about, password ----------------------------------------------------------------------

void TKdDiary_ma::Help2Click()
{
    if (!help_) help_ = new HelpWindow(this);
    help_->showFile(DataFolder + QStringLiteral("KdDiary.html"));
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void TKdDiary_ma::About1Click()
{
    if (aboutBox_) aboutBox_->exec();
}

void TKdDiary_ma::P2Click()
{
    TKdDiary_cp dialog(store_.passwordPath(), this);
    dialog.exec();
}

// --- the notification area ----------------------------------------------------------------------

void TKdDiary_ma::T3Click()
{
    SaveCurrentPage();
    TrayIcon1->setVisible(true);
    if (!TrayIcon1->isDocked(1500)) {
        // No tray shows the icon: hiding now would leave the window out of reach.
        TrayIcon1->setVisible(false);
        kd::showMessage(kd::Application::title(),
                        QStringLiteral("タスクトレイが見つからないため、しまうことができません。"),
                        kd::MessageIcon::Warning);
        return;
    }
    hide();
}

void TKdDiary_ma::TrayIcon1Click()
{
    TrayIcon1->setVisible(false);
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    raise();
    activateWindow();
    guarded([this] { LoadCurrentPage(); });
}

void TKdDiary_ma::reportError(const QString& message)
{
    kd::showMessage(kd::Application::title(), message, kd::MessageIcon::Error);
}
