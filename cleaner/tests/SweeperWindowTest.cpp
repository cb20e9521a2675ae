// The cleaner's window on Qt's offscreen platform, with its boxes, sound and desktop faked and its
// trash and recent-documents list in a temporary home.

#include "AboutBox.h"
#include "KdSweeper1.h"
#include "RecentDocuments.h"
#include "TempHome.h"
#include "TestFiles.h"
#include "TrashProgressWindow.h"
#include "TrayIcon.h"
#include "testing/Fakes.h"
#include "testing/ShellFakes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

using kd::Answer;

namespace {

// Runs a TKdSweeper1 inside the test process and works it through its menu actions. The fixture
// builds the form from a Setup that points at a temporary ini file, a fake desktop and a temporary
// trash; a test triggers actions by object name and then reads the fakes, the ini file and the
// folders. Files and ini text must be written before show(), and answers to message boxes queued
// before trigger(), because the action runs before trigger() returns. KD_SUITE_DIR has to name the
// folder that holds KdSweeper with its pictures.
QString suiteFolder() { return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QStringLiteral("KdSweeper")); }

// A failed ASSERT returns from this helper alone, so the calling test is marked as failed but runs
// on.
void write(const QString& path, const QByteArray& bytes = "x")
{
    ASSERT_TRUE(kd::testing::writeFile(path, bytes)) << path.toStdString();
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Returning false passes the event on, so the watched widget behaves as it would without
        // the counter.
        if (e->type() == QEvent::Show) ++shows;
        return false;
    }
};

}  // namespace

class SweeperWindowTest : public ::testing::Test {
protected:
    kd::testing::TempHome home;
    kd::fakes::ScopedServices fakes;
    kd::fakes::FakeDesktopLook desktop;
    // Initialised from home, so it has to stay declared after it.
    QString trash = home.path(QStringLiteral("data")) + QStringLiteral("/Trash");
    // Declared last and therefore destroyed first, while the desktop it points to and the fakes
    // still exist.
    std::unique_ptr<TKdSweeper1> form;

    QString iniPath() const { return home.root() + QStringLiteral("/KdSweeper.ini"); }
    void make(const QString& programFolder = suiteFolder())
    {
        TKdSweeper1::Setup setup;
        setup.settingsFile = iniPath();
        setup.programFolder = programFolder;
        setup.desktop = &desktop;
        // Captures the fixture and searches the folders at the time of the call, so files a test
        // has put in the trash by then are found.
        setup.trashLocations = [this] { return kd::shell::findTrashFolders(trash, {}, ::geteuid()); };
        // Without a delay even five tiny files bring up the progress window, which the trash test
        // needs when it asks for progressWindow().
        setup.progressDelayMs = 0;
        form = std::make_unique<TKdSweeper1>(setup);
    }
    void show(const QString& programFolder = suiteFolder())
    {
        make(programFolder);
        form->show();
        // Lets the events posted by show() be handled before a test looks at the position or the
        // menu.
        QCoreApplication::processEvents();
    }
    QAction* item(const char* name) const { return form->action(QLatin1String(name)); }
    // A fatal failure in SetUp keeps the test body from running, so a wrong suite folder is
    // reported here and not as odd picture errors.
    void SetUp() override { ASSERT_TRUE(QFile::exists(suiteFolder() + QStringLiteral("/chara.png"))); }
};

TEST_F(SweeperWindowTest, MenuTrayAndPicture)
{
    show();
    QStringList menu;
    // Separators are listed too, as "N5 -" for example, so the comparison fixes the grouping as
    // well as the order.
    for (QAction* a : form->popupMenu()->actions())
        menu << QStringLiteral("%1 %2").arg(a->objectName(), a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(menu, (QStringList{"N2 ごみ箱を空にしてくるよ (&C)", "N3 最近使ったファイル履歴を空にしてくるよ (&D)", "N5 -",
                                 "E1 デスクトップのアイコンをお片づけするよ (&E)", "F1 壁紙の模様替えをするよ (&F)", "N4 -",
                                 "Z1 常に手前に表示 (&Z)", "N1 -", "About1 バージョン情報 (&V)", "N6 -",
                                 "Exit1 終了 (&Q)"}));
    QStringList pictures;
    for (QAction* a : item("F1")->menu()->actions()) pictures << a->objectName() + QLatin1Char(' ') + a->text();
    EXPECT_EQ(pictures, (QStringList{"Image11 Image1", "Image21 Image2", "Image31 Image3", "Image41 Image4",
                                     "Image51 Image5", "Image61 Image6", "Image71 Image7"}));

    kd::TTrayIcon* tray = form->trayIcon();
    EXPECT_EQ(tray->TipHelp(), QStringLiteral("20歳よ！"));
    EXPECT_EQ(tray->RBPopupMenu(), form->popupMenu());
    EXPECT_TRUE(tray->Visible());
    EXPECT_FALSE(tray->Icon().isNull());

    // 113 x 154, and only the character is there: white is cut away.
    EXPECT_EQ(form->size(), QSize(113, 154));
    ASSERT_EQ(form->picture().size(), QSize(113, 154));
    EXPECT_EQ(form->picture().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_FALSE(form->mask().contains(QPoint(0, 0)));
    // The picture is 113 wide, so x runs from 0 to 112 and this is the top right corner.
    EXPECT_FALSE(form->mask().contains(QPoint(112, 0)));
    EXPECT_TRUE(form->mask().contains(QPoint(56, 56)));  // her face
    EXPECT_TRUE(form->mask().contains(QPoint(56, 110)));  // her apron
}

TEST_F(SweeperWindowTest, StoredSettingsApplyAtShowAndTheFlagsGoBackOnExit)
{
    // Flag 1 goes with the check on Z1. Flag 2 goes with E1: at 1 the icons count as hidden and
    // the item offers to bring them back.
    write(iniPath(), "[Form1]\r\nLeft=-30\r\nTop=40\r\n[Flag]\r\n1=1\r\n2=1\r\n");
    show();
    EXPECT_EQ(form->pos(), QPoint(0, 40));  // pulled wholly onto the screen as it shows
    EXPECT_TRUE(item("Z1")->isChecked());
    EXPECT_EQ(item("E1")->text(), QStringLiteral("デスクトップのアイコンを元に戻すよ (&E)"));
    EXPECT_TRUE(desktop.iconsShown.empty());  // the start changes nothing on the desktop

    // Flag 2 starts at 1, so this trigger sends true and the next one sends false, which leaves
    // the flag at 1 again for the save.
    item("E1")->trigger();
    EXPECT_EQ(desktop.iconsShown, std::vector<bool>{true});
    EXPECT_EQ(item("E1")->text(), QStringLiteral("デスクトップのアイコンをお片づけするよ (&E)"));
    item("Z1")->trigger();
    EXPECT_FALSE(item("Z1")->isChecked());
    item("E1")->trigger();
    EXPECT_EQ(desktop.iconsShown, (std::vector<bool>{true, false}));

    form->move(70, 80);
    item("Exit1")->trigger();
    EXPECT_EQ(form->saveCount(), 1);
    // Compared byte for byte: CRLF line ends, a blank line after each section, the place after
    // move(), flag 1 cleared through Z1 and flag 2 back at 1.
    EXPECT_EQ(kd::testing::readFile(iniPath()), QByteArray("[Form1]\r\nLeft=70\r\nTop=80\r\n\r\n[Flag]\r\n1=0\r\n2=1\r\n\r\n"));
}

TEST_F(SweeperWindowTest, AStrayIconsFlagStartsWithTheHideWordingAndFirstShows)
{
    // 2 is neither of the usual values. E1 reads as it does for 0, yet its trigger sends true as
    // it does for 1, and the flag then becomes 0, so the wording stays the same.
    write(iniPath(), "[Flag]\r\n2=2\r\n");
    show();
    EXPECT_EQ(item("E1")->text(), QStringLiteral("デスクトップのアイコンをお片づけするよ (&E)"));
    item("E1")->trigger();
    EXPECT_EQ(desktop.iconsShown, std::vector<bool>{true});
    EXPECT_EQ(form->IconsHidden(), 0);
    EXPECT_EQ(item("E1")->text(), QStringLiteral("デスクトップのアイコンをお片づけするよ (&E)"));
    form->close();
    EXPECT_EQ(form->saveCount(), 1);
    EXPECT_TRUE(kd::testing::readFile(iniPath()).contains("2=0\r\n"));
}

TEST_F(SweeperWindowTest, WallpapersComeFromTheProgramsFolderWhateverTheCurrentFolder)
{
    show();
    // The current folder belongs to the whole process, so it is put back right after the trigger,
    // before any check.
    const QString before = QDir::currentPath();
    QDir::setCurrent(home.root());
    item("Image31")->trigger();
    QDir::setCurrent(before);
    EXPECT_EQ(form->wallpaperFile(), QStringLiteral("wall/paper03.jpg"));
    EXPECT_EQ(desktop.wallpapers, QStringList{suiteFolder() + QStringLiteral("/wall/paper03.jpg")});
    EXPECT_TRUE(fakes.messages.shown.empty());
    item("Image71")->trigger();
    EXPECT_EQ(desktop.wallpapers.last(), suiteFolder() + QStringLiteral("/wall/paper07.jpg"));

    // A folder far deeper than 259 characters: the whole path goes to the desktop.
    const QString deep = home.path(QStringLiteral("深いフォルダ/").repeated(30) + QStringLiteral("KdSweeper"));
    // Destroys the old form first; the assignment in make() would build the new one while the old
    // one still lived.
    form.reset();
    show(deep);
    item("Image11")->trigger();
    EXPECT_EQ(desktop.wallpapers.last(), deep + QStringLiteral("/wall/paper01.jpg"));
    // The repeated part gives 30 x 7 = 210 characters, KdSweeper 9 and the file part 17, together
    // 236. The path of the temporary home must add at least 24 more.
    EXPECT_GT(desktop.wallpapers.last().size(), 259);
}

TEST_F(SweeperWindowTest, EmptyingTheTrashShowsItsProgress)
{
    // A trashed item is a pair: the file itself under files and a .trashinfo of the same name
    // under info.
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        write(trash + "/files/" + name);
        write(trash + "/info/" + name + ".trashinfo", "[Trash Info]\nPath=/home/u/" + name.toUtf8() + "\n");
    }
    show();
    // Used up in order: the first trigger gets No and must leave all five files, the second gets
    // Yes.
    fakes.messages.answers = {Answer::No, Answer::Yes};
    item("N2")->trigger();
    EXPECT_EQ(QDir(trash + "/files").entryList(QDir::Files).size(), 5);
    // After No the window may be missing or merely hidden; either will do.
    EXPECT_TRUE(!form->progressWindow() || !form->progressWindow()->isVisible());

    item("N2")->trigger();
    ASSERT_NE(form->progressWindow(), nullptr);
    EXPECT_FALSE(form->progressWindow()->isVisible());
    EXPECT_TRUE(QDir(trash + "/files").entryList(QDir::Files).isEmpty());
    EXPECT_EQ(fakes.messages.texts(), (QStringList{"これらの 5 個の項目を完全に削除しますか？",
                                                   "これらの 5 個の項目を完全に削除しますか？"}));
    // Two triggers, one sound. The ASSERT also protects the index into played below.
    ASSERT_EQ(fakes.sound.played.size(), 1u);
    EXPECT_EQ(fakes.sound.played[0].name, QStringLiteral("gomibako.wav"));

    // What the window shows while it runs.
    TrashProgressWindow* w = form->progressWindow();
    ShowCounter shows;
    // Qt drops a filter object when it is destroyed, so the counter may go out of scope before the
    // window does.
    w->installEventFilter(&shows);
    w->begin(3);
    EXPECT_TRUE(w->step(1, 3, QStringLiteral("写真.jpg")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(shows.shows, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ごみ箱を空にしています"));
    EXPECT_EQ(w->nameLabel()->text(), QStringLiteral("写真.jpg"));
    EXPECT_EQ(w->bar()->value(), 1);
    w->grab().save(QDir(qEnvironmentVariable("KD_SCREENSHOT_DIR", QDir::tempPath()))
                       .filePath(QStringLiteral("kdsweeper-progress.png")));
    // キャンセル stops before the next item.
    w->cancelButton()->click();
    // step() answers whether to carry on: true above, false once the button has been clicked.
    EXPECT_FALSE(w->step(2, 3, QStringLiteral("b")));
    w->end();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(SweeperWindowTest, RecentDocumentsClearedWithYesOnly)
{
    const QString file = kd::shell::recentDocumentsFile();
    const QByteArray list = "<xbel version=\"1.0\"><bookmark href=\"file:///home/u/a.txt\"/></xbel>";
    write(file, list);
    show();
    fakes.messages.answers = {Answer::No};
    item("N3")->trigger();
    EXPECT_EQ(kd::testing::readFile(file), list);
    fakes.messages.answers = {Answer::Yes};
    item("N3")->trigger();
    // The file is not removed but rewritten as an empty list.
    EXPECT_EQ(kd::testing::readFile(file), kd::shell::emptyRecentDocuments());
    // One question for each trigger, and no further box after the clearing.
    EXPECT_EQ(fakes.messages.shown.size(), 2u);
}

TEST_F(SweeperWindowTest, AboutBoxStandsInTheMiddleOfTheWholeDesktop)
{
    show();
    EXPECT_EQ(form->aboutBox(), nullptr);  // made at its first showing
    QString title;
    QPoint at;
    QSize frame;
    // Must be queued before the trigger, which does not return until the box is closed. The timer
    // fires while the box is open, reads it and clicks OK; without that click the test would hang.
    QTimer::singleShot(0, [&] {
        kd::TAboutBox* box = form->aboutBox();
        ASSERT_NE(box, nullptr);
        for (QLabel* l : box->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("ハキラ")) title = l->text();
        // Position and size are read before the click closes the box.
        at = box->pos();
        frame = box->frameGeometry().size().expandedTo(box->size());
        box->OK()->click();
    });
    item("About1")->trigger();
    EXPECT_EQ(title, QStringLiteral("ハキラ"));
    // Covers all screens joined together and need not start at 0,0, hence the added topLeft(). On
    // a desktop 800 wide, a box 300 wide stands (800 - 300) / 2 = 250 from its left edge.
    const QRect desktopArea = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_EQ(at, desktopArea.topLeft() + QPoint((desktopArea.width() - frame.width()) / 2,
                                                (desktopArea.height() - frame.height()) / 2));
    EXPECT_TRUE(fakes.urls.opened.empty());
}
