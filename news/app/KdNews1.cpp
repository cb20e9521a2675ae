/*
 * Joins the news window's parts: the settings in S, the download NMHTTP1, the page build and the
 * widgets that show the result. The constructor makes the widgets first and calls FormCreate last,
 * because loading the settings already acts on the menu, the timer and the pictures. Downloads
 * asked for at startup, by the timer or after the server dialog go through FetchNewsFiles and come
 * back through a queued NMHTTP1Finished to BuildNewsPage, which a new text colour reaches
 * directly. The flags closing_, buildAfterFetch_ and messageOpen_ keep these paths apart when they
 * meet in the event loop.
 */
#include "KdNews1.h"

#include "AboutBox.h"
#include "CharacterPicture.h"
#include "Application.h"
#include "CharacterWindow.h"
#include "MemoryRelease.h"
#include "IniFile.h"
#include "KdNews2.h"
#include "KdNews3.h"
#include "NewsColor.h"
#include "NewsPictures.h"
#include "NewsServerAddress.h"
#include "PageView.h"
#include "Picture.h"
#include "Random.h"
#include "TImage.h"
#include "TrayIcon.h"
#include "UIWebBrowser.h"

#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

using kd::news::NewsFetch;

namespace {

constexpr int kUpdateIntervalMs = 30 * 60 * 1000;
const QString kQuietCaption = QStringLiteral("静かに (&S)");
const QString kTalkCaption = QStringLiteral("喋って (&S)");
const QString kNoServerText = QStringLiteral(
    "ニュースサーバーがまだ設定されていません。\n"
    "右クリックで出るメニューの「ニュースサーバーの設定」で、ニュースを置いているサーバーのアドレスを入れてください。");

}  // namespace

TKdNews1::TKdNews1(const Setup& setup, QWidget* parent)
    : kd::TForm(setup.settingsFile, parent),
      setup_(setup),
      folder_(setup.folder.isEmpty() ? QCoreApplication::applicationDirPath() : setup.folder)
{
    using namespace kd::news;
    setObjectName(QStringLiteral("KdNews1"));
    setWindowTitle(QStringLiteral("KdNews1"));
    kd::makeCharacterWindow(this);
    setFixedSize(kWindowSize, kWindowSize);
    setAttribute(Qt::WA_NoSystemBackground);

    const QDir dir(folder_);
    // showIn leaves a pointer to the CharacterPicture in the control's paint handler, so pictures
    // and controls are all children of the window and live as long as it does.
    talkingPicture_ = new CharacterPicture(dir.filePath(QLatin1String(kTalkingPictureFile)), this);
    quietPicture_ = new CharacterPicture(dir.filePath(QLatin1String(kQuietPictureFile)), this);

    auto picture = [this](const char* name, CharacterPicture* shown) {
        auto* p = new kd::TImage(this);
        p->setObjectName(QLatin1String(name));
        p->setGeometry(0, 0, kWindowSize, kWindowSize);
        p->setAttribute(Qt::WA_OpaquePaintEvent);
        shown->showIn(p);
        p->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X, int Y) {
            Image1MouseDown(Sender, Button, Shift, X, Y);
        };
        return p;
    };
    Image1 = picture("Image1", talkingPicture_);
    Image2 = picture("Image2", quietPicture_);
    Image2->hide();

    UIWebBrowser2 = new TUIWebBrowser(this);
    UIWebBrowser2->setObjectName(QStringLiteral("UIWebBrowser2"));
    UIWebBrowser2->setGeometry(kPageLeft, kPageTop, kPageWidth, kPageHeight);
    UIWebBrowser2->IeNoContext = true;
    UIWebBrowser2->SetIeNO3DBORDER(true);
    UIWebBrowser2->SetIeSCROLL_hidden(true);
    UIWebBrowser2->IeEnableAccelerator = true;
    UIWebBrowser2->IeAutoComplete = true;
    UIWebBrowser2->IeDontSCRIPT = false;
    UIWebBrowser2->IeNoBehavior = false;
    // What a page build, a menu or a change of look leave behind is given back a moment later.
    Memory = new MemoryRelease(this);
    connect(UIWebBrowser2->page(), &PageView::pageDrawn, Memory, &MemoryRelease::soon);

    NMHTTP1 = new NewsFetch(this);
    NMHTTP1->setObjectName(QStringLiteral("NMHTTP1"));
    NMHTTP1->setLimits(setup.fetchLimits);
    // Queued: the outcome may bring a message box, which must not run inside the network's own
    // notification.
    connect(NMHTTP1, &NewsFetch::finished, this, &TKdNews1::NMHTTP1Finished, Qt::QueuedConnection);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TKdNews1::Timer1Timer);

    // The menu must exist from here on: the two pictures, the page and the tray icon below all
    // take the pointer PopupMenu1.
    buildMenu();
    Image1->PopupMenu = PopupMenu1;
    Image2->PopupMenu = PopupMenu1;
    UIWebBrowser2->PopupMenu = PopupMenu1;

    TrayIcon1 = new kd::TTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->SetIcon(kd::pngIcon(dir.filePath(QLatin1String(kTrayIconFile))));
    TrayIcon1->SetTipHelp(QStringLiteral("ルピカシリーズ"));
    TrayIcon1->SetRBPopupMenu(PopupMenu1);
    TrayIcon1->SetVisible(true);
    // Into the notification area once the character itself is on the screen.
    QTimer::singleShot(0, TrayIcon1, [this] { TrayIcon1->Loaded(); });

    // The talking shape comes first; FormCreate may then load quiet mode, whose showLook cuts the
    // quiet shape. The other way round, a quiet character would keep the talking window's outline.
    kd::applyKeyMask(this, talkingPicture_->image(), kd::kLime);
    FormCreate();
}

// The widgets, the menu, the timer and the download are children of this window, so QObject
// deletes them with it.
TKdNews1::~TKdNews1() = default;

void TKdNews1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& caption, void (TKdNews1::*handler)()) {
        QAction* a = PopupMenu1->addAction(caption);
        // The object name is the key by which action() finds the item again, so renaming one here
        // breaks the lookups of N15, N301 and Z1.
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto separator = [this](const char* name) { PopupMenu1->addSeparator()->setObjectName(QLatin1String(name)); };

    item("N15", kQuietCaption, &TKdNews1::N15Click);
    separator("N13");
    item("C1", QStringLiteral("文字の色 (&C)"), &TKdNews1::C1Click);
    separator("N9");
    item("N301", QStringLiteral("30分おきに自動更新 (&A)"), &TKdNews1::N301Click)->setCheckable(true);
    item("N20", QStringLiteral("ニュースサーバーの設定 (&N)"), &TKdNews1::N20Click);
    separator("N14");
    item("Z1", QStringLiteral("常に手前に表示 (&Z)"), &TKdNews1::Z1Click)->setCheckable(true);
    separator("N10");
    item("About1", QStringLiteral("バージョン情報 (&V)"), &TKdNews1::About1Click);
    separator("N19");
    item("Exit1", QStringLiteral("終了 (&Q)"), &TKdNews1::Exit1Click);
}

QAction* TKdNews1::action(const QString& name) const { return PopupMenu1->findChild<QAction*>(name); }

// --- Life of the window ---------------------------------------------------------------------

void TKdNews1::FormCreate()
{
    // The interval is set before LoadSettings, which may start the timer at once.
    Timer1->setInterval(kUpdateIntervalMs);
    Timer1->stop();
    S.StayOnTop = 0;
    LoadSettings();
    // This runs inside the constructor, so nothing here may wait for an answer: the download
    // reports through the queued connection, and the box about a server not yet set is posted for
    // later.
    if (S.NoStartupFetch == 0) FetchNewsFiles();
}

void TKdNews1::LoadSettings()
{
    readSettings(S);
    showStayOnTop(action(QStringLiteral("Z1")), S.StayOnTop);
    // Only the value 1 switches automatic update on; with any other the timer stays stopped, as
    // FormCreate left it.
    action(QStringLiteral("N301"))->setChecked(S.AutoUpdate == 1);
    if (S.AutoUpdate == 1) Timer1->start();
    if (S.QuietMode == 1) showLook(true);
}

void TKdNews1::SaveSettings() { writeSettings(S); }

// BuildNewsPage calls this too, to navigate again after a save: the page file keeps its name, only
// its content is new.
void TKdNews1::FormShow()
{
    showStayOnTop(action(QStringLiteral("Z1")), S.StayOnTop);
    UIWebBrowser2->SetNoPageText(noPageText());
    UIWebBrowser2->Navigate(QUrl::fromLocalFile(QDir(folder_).filePath(QLatin1String(kd::news::kPageFile))));
}

QString TKdNews1::noPageText() const
{
    // What the cloud says before the first page is built.
    if (!kd::news::newsServerSet(S.NewsServer))
        return QStringLiteral("ニュースサーバーが設定されていません。\n右クリックのメニューの「ニュースサーバーの設定」で設定してください。");
    return QStringLiteral("ニュースはまだ届いていません。");
}

void TKdNews1::FormClose()
{
    // A download under way ends here, leaving its file as it was.
    closing_ = true;
    // closing_ is set before the abort, so a timer tick or a posted call that comes in afterwards
    // cannot start a new download.
    NMHTTP1->abort();
    SaveSettings();
}

// --- News -----------------------------------------------------------------------------------

void TKdNews1::FetchNewsFiles()
{
    if (closing_ || NMHTTP1->isRunning()) return;  // one download at a time
    if (!kd::news::newsServerSet(S.NewsServer)) {
        // Said once a run, once the window is on the screen: the cloud keeps saying it.
        if (!serverAsked_) {
            serverAsked_ = true;
            QTimer::singleShot(0, this, [this] { showNewsMessage(kNoServerText, kd::MessageIcon::Information); });
        }
        return;
    }
    NMHTTP1->start(S.NewsServer, folder_);
}

void TKdNews1::showNewsMessage(const QString& text, kd::MessageIcon icon)
{
    // One box at a time: a box runs its own event loop, in which the timer goes on.
    if (messageOpen_) return;
    messageOpen_ = true;
    kd::showMessage(kNewsTitle, kd::news::shortenLongWords(text), icon);
    messageOpen_ = false;
}

void TKdNews1::NMHTTP1Finished()
{
    switch (NMHTTP1->outcome()) {
    case NewsFetch::Outcome::Done:
        // A colour chosen during the download is covered by this build, which reads S.TextColor
        // now, so the request is dropped and the page is not built twice.
        buildAfterFetch_ = false;
        BuildNewsPage();
        break;
    case NewsFetch::Outcome::Failed:
        // The page of the last build stays; a colour chosen meanwhile still gets its page.
        if (buildAfterFetch_) {
            buildAfterFetch_ = false;
            BuildNewsPage();
        }
        // The box comes after the build, since it holds this function until the user answers.
        showNewsMessage(NMHTTP1->errorString(), kd::MessageIcon::Error);
        break;
    case NewsFetch::Outcome::Aborted:
    case NewsFetch::Outcome::None:
        break;
    }
}

// For a colour chosen during a download, C1Click stores it in S and calls this, which only raises
// buildAfterFetch_ and returns. NMHTTP1Finished calls it again after success or failure, with no
// download running, and the page gets the new colour. Building at once could mix news files
// already replaced with others still old.
void TKdNews1::BuildNewsPage()
{
    if (NMHTTP1->isRunning()) {
        buildAfterFetch_ = true;  // built from the new files once they are all there
        return;
    }
    kd::Random::randomize();
    Memo = kd::news::buildNewsPages(folder_, S.TextColor);
    ++buildCount_;
    QString error;
    // On a failed write the control is not navigated and goes on showing what it had, though Memo
    // and buildCount_ already stand for the new build.
    if (!kd::news::saveNewsPages(folder_, Memo, &error)) {
        showNewsMessage(QStringLiteral("ニュースのページを書き込めませんでした。\n%1").arg(error), kd::MessageIcon::Error);
        return;
    }
    FormShow();
}

void TKdNews1::Timer1Timer() { FetchNewsFiles(); }

// --- Menu and mouse -------------------------------------------------------------------------

void TKdNews1::showLook(bool quiet)
{
    action(QStringLiteral("N15"))->setText(quiet ? kTalkCaption : kQuietCaption);
    UIWebBrowser2->SetBrowserVisible(!quiet);
    UIWebBrowser2->resize(kd::news::kPageWidth, quiet ? 0 : kd::news::kPageHeight);
    Image2->setVisible(quiet);
    Image1->setVisible(!quiet);
    // The cloud's place lets clicks through while the character keeps quiet.
    kd::applyKeyMask(this, (quiet ? quietPicture_ : talkingPicture_)->image(), kd::kLime);
}

void TKdNews1::N15Click()
{
    S.QuietMode = S.QuietMode == 0 ? 1 : 0;
    showLook(S.QuietMode == 1);
}

QColorDialog* TKdNews1::colorDialog()
{
    if (!ColorDialog1) {
        ColorDialog1 = new QColorDialog(this);
        ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    }
    return ColorDialog1;
}

void TKdNews1::C1Click()
{
    QColorDialog* dialog = colorDialog();
    dialog->setCurrentColor(chosenColor_);
    if (dialog->exec() != QDialog::Accepted) return;
    const QColor c = dialog->selectedColor();
    if (!c.isValid()) return;
    chosenColor_ = c;
    S.TextColor = kd::news::textColorFor(c.red(), c.green(), c.blue());
    BuildNewsPage();
}

void TKdNews1::N301Click()
{
    // A setting of 1 goes to 0, and any other value to 1. Qt has already flipped the tick when
    // this runs; setting it from S keeps tick, setting and timer in step.
    S.AutoUpdate = S.AutoUpdate == 1 ? 0 : 1;
    action(QStringLiteral("N301"))->setChecked(S.AutoUpdate == 1);
    if (S.AutoUpdate == 1)
        Timer1->start();  // the next download 30 minutes from now
    else
        Timer1->stop();
}

TKdNews3* TKdNews1::serverDialog()
{
    // The dialog is made once and reused; N20Click refills it through SetAddress, which also
    // clears the last error and answer.
    if (!KdNews3) KdNews3 = new TKdNews3(this);
    return KdNews3;
}

void TKdNews1::N20Click()
{
    TKdNews3* dialog = serverDialog();
    dialog->SetAddress(kd::news::newsServerSet(S.NewsServer) ? S.NewsServer : QString());
    if (dialog->exec() != QDialog::Accepted) return;
    S.NewsServer = dialog->Address();
    // The cloud's text depends on the server, so it is refreshed before the download, which may
    // fail and leave no page.
    UIWebBrowser2->SetNoPageText(noPageText());
    FetchNewsFiles();  // the news of the server just set, at once
}

void TKdNews1::Z1Click() { toggleStayOnTop(action(QStringLiteral("Z1")), S.StayOnTop); }

// folder_ is passed on so that the about picture comes from the same folder as the character's
// pictures.
kd::TAboutBox* TKdNews1::makeAboutBox() { return new TKdNews2(this, folder_); }

void TKdNews1::Image1MouseDown(QObject*, Qt::MouseButton Button, kd::TShiftState, int, int)
{
    if (Button == Qt::LeftButton) kd::dragWindow(this, kd::DragCursor::Hand);
}
