/*
 * Runs the setup program's real forms inside the test process and checks what a user would see,
 * what is installed and which boxes appear. The fixture lays out a small product in a temporary
 * home. The host supplies the answers to message boxes and records their texts and the programs
 * started. A test prepares files and settings, calls start(), then presses buttons or sends keys
 * and serves events until a box, a page or the returning menu shows that a routine is through. The
 * options are global, so they and the forms are reset before a test starts the program a second
 * time. The last test needs none of this and drives the progress view with a label and a bar of
 * its own.
 */
#include "Backdrop.h"
#include "Helpers.h"
#include "Install.h"
#include "InstallRecord.h"
#include "InstallerOption.h"
#include "Scripted.h"
#include "SetupForms.h"
#include "SetupMedium.h"
#include "SetupTestFiles.h"
#include "TImage.h"
#include "TempHome.h"
#include "TfmInstallPages.h"
#include "TfmMenu.h"
#include "TfmProgressPages.h"
#include "Uninstall.h"
#include "X11TestTools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

using namespace kd::setup;
using kd::Answer;
using kd::fakes::serve;
using kd::fakes::waitFor;
using kd::setup::testing::ScriptedHost;
using kd::setup::testing::SetupMedium;

namespace {

const QString kSuccess = "インストールが正常に終了しました.";
const QString kUninstalled = "アンインストールが正常に終了しました.";
const QString kIdleQuestion =
    "通常のアンインストール以外の方法で実行ファイルが削除されています.\nアンインストールを行いますか？";

// Right and Bottom lie just outside the button, so the differences are the width and height: 200,
// 210, 320, 240 becomes a QRect of 120 x 30 at (200, 210). The rectangles are read from the global
// options at each call, so call it once start() has placed the buttons.
QRect rectOf(int button)
{
    const ButtonRect& r = InstallerOption().ButtonRects[button];
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// The picture exists in memory only; its file format is chosen when writePicture saves it.
QImage jpegOf(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 160));
    return img;
}

// A product on a medium in a temporary home, and the setup program's forms for it.
class SetupWindows : public ::testing::Test {
protected:
    SetupWindows() : medium(home.path("media"))
    {
        // The options are global to the process, so values left by an earlier test would otherwise
        // leak into this one.
        InstallerOption() = QInstallerOption();
        SetUninstallerProgram("uninstaller program");
        medium.writeIni("ソフト", "prog");
        medium.write("SETUP/prog", "#!/bin/sh\nexit 0\n", 0755);
        medium.write("SETUP/data/a.txt", "a");
        settingsKey = GetSettingsKey(engine, "ソフト");
    }
    // The forms go first, while the host, the medium and the home they work with still exist and
    // the uninstaller program is still set.
    ~SetupWindows() override
    {
        forms.reset();
        SetUninstallerProgram({});
    }

    // Whatever the program should find at its start must be on the medium before this call.
    // make_unique builds the new forms before the assignment destroys old ones, so a test that
    // starts again first resets forms, or two sets would live side by side for a moment. The flash
    // step of 1 ms keeps the button presses short.
    void start()
    {
        forms = std::make_unique<SetupForms>(medium.programPath());
        menu().FlashStepMs = 1;
        menu().show();
        serve(10);
    }
    TfmMenu& menu() { return *forms->fmMenu; }
    // Compares just the button's own rectangle of the canvas with the same part of a look, so the
    // other buttons may be in different states.
    bool shows(const QImage& look, int button) { return menu().Canvas().copy(rectOf(button)) == look.copy(rectOf(button)); }
    QString installFolder() const { return home.root() + "/home/.local/opt/ソフト"; }
    // ASSERT in a helper leaves the helper alone: a failed write marks the test as failed, but the
    // test body runs on.
    void markInstalled(const QString& path) { ASSERT_TRUE(RegWriteUserString(settingsKey, "Path", path)); }
    // Showing a window that is already visible brings no new show event, so it is hidden first;
    // the tests use this to have the installed state looked up afresh.
    void showMenuAgain()
    {
        menu().hide();
        menu().show();
        serve(10);
    }

    // The order of the members matters: medium is built from a path in home, and forms stands last
    // so that it is destroyed before everything it uses.
    kd::testing::TempHome home;
    ScriptedHost host;
    Engine engine;
    SetupMedium medium;
    QString settingsKey;
    std::unique_ptr<SetupForms> forms;
};

TEST_F(SetupWindows, AMissingIniEndsTheProgramWithItsMessage)
{
    // The fixture's constructor has already written the INI file, so it is taken away again before
    // the start.
    QFile::remove(medium.path("Setup.INI"));
    start();
    ASSERT_TRUE(waitFor([&] { return !host.messages.shown.empty(); }, 2000));
    EXPECT_EQ(host.messages.texts(), QStringList{"Setup.iniが見つかりません."});
    EXPECT_EQ(host.messages.shown[0].caption, "エラー");
    EXPECT_TRUE(menu().IniMissing);
    EXPECT_FALSE(menu().ImagesReady);
    EXPECT_FALSE(menu().isVisible());
    EXPECT_EQ(menu().size(), QSize(241, 154));
}

TEST_F(SetupWindows, TheButtonsFollowTheInstalledState)
{
    start();
    EXPECT_EQ(menu().Canvas().size(), QSize(320, 240));  // the built-in background
    // The window is the canvas plus a bevel of 2 pixels on every side: 320 + 4 by 240 + 4.
    EXPECT_EQ(menu().size(), QSize(324, 244));
    EXPECT_FALSE(menu().Installed);
    EXPECT_TRUE(shows(menu().DisabledImage, StartButton));
    EXPECT_TRUE(shows(menu().NormalImage, InstallButton));
    EXPECT_TRUE(shows(menu().DisabledImage, UninstallButton));
    EXPECT_TRUE(shows(menu().NormalImage, ExitButton));
    // If both looks were the same here, the checks above could not tell an enabled Install button
    // from a disabled one.
    EXPECT_NE(menu().NormalImage.copy(rectOf(InstallButton)), menu().DisabledImage.copy(rectOf(InstallButton)));

    medium.write("installed/prog", "x", 0755);
    markInstalled(medium.path("installed/prog"));
    showMenuAgain();
    EXPECT_TRUE(menu().Installed);
    EXPECT_TRUE(shows(menu().NormalImage, StartButton));
    EXPECT_TRUE(shows(menu().DisabledImage, InstallButton));
    EXPECT_TRUE(shows(menu().NormalImage, UninstallButton));
    EXPECT_TRUE(host.messages.shown.empty());
}

TEST_F(SetupWindows, TheMenuPicture)
{
    // The bytes "-" stand for no file at all. The sizes test the limit of 120 on each side by
    // itself: 100 x 150 fails by its width, 150 x 119 by a single row, and 120 x 120 is just
    // accepted. A refused picture gives a message and the built-in 320 x 240 background, while an
    // undecodable one gives that background without a message.
    const struct {
        const char* what;
        QByteArray bytes;  // of SETUP.jpg; empty for a real picture of the size below
        QSize size;
        QSize shown;
        QStringList messages;
    } rows[] = {
        {"no file", "-", {}, {320, 240}, {}},
        {"not a picture", "this is no JPEG", {}, {320, 240}, {}},
        {"too narrow", {}, {100, 150}, {320, 240}, {"SETUP.jpgの大きさが小さすぎる."}},
        {"too low", {}, {150, 119}, {320, 240}, {"SETUP.jpgの大きさが小さすぎる."}},
        {"the smallest", {}, {120, 120}, {120, 120}, {}},
        {"its own", {}, {400, 300}, {400, 300}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        forms.reset();
        host.messages.shown.clear();
        QFile::remove(medium.path("SETUP.jpg"));
        if (r.bytes.isEmpty()) {
            ASSERT_TRUE(medium.writePicture("SETUP.jpg", jpegOf(r.size.width(), r.size.height()), "JPG"));
        } else if (r.bytes != "-") {
            ASSERT_TRUE(medium.write("SETUP.jpg", r.bytes));
        }
        // The forms of the previous row worked on the same global options, so each row begins with
        // fresh ones.
        InstallerOption() = QInstallerOption();
        start();
        EXPECT_EQ(host.messages.texts(), r.messages);
        EXPECT_EQ(menu().Canvas().size(), r.shown);
        EXPECT_EQ(menu().size(), r.shown + QSize(4, 4));
    }
}

TEST_F(SetupWindows, ButtonAlignMovesTheButtons)
{
    medium.writeIni("ソフト", "prog", {}, "ButtonAlign=3\nButtonColor=$FF");
    start();
    // Alignment 3 is bottom right: the column is 320 − 120 = 200, and Exit, button 3, begins at
    // row 240 − 120 + 3·30 = 210.
    EXPECT_EQ(rectOf(ExitButton), QRect(200, 210, 120, 30));
    EXPECT_NE(menu().NormalImage.copy(rectOf(ExitButton)), menu().HoverImage.copy(rectOf(ExitButton)));
    menu().imMainMouseMove(300, 225);
    EXPECT_EQ(menu().HoverIndex, ExitButton);
    EXPECT_TRUE(shows(menu().HoverImage, ExitButton));
    // With the labels starting at column 200 and row 120, this point is outside all four buttons,
    // so the highlight must go and the normal look return.
    menu().imMainMouseMove(10, 10);
    EXPECT_EQ(menu().HoverIndex, -1);
    EXPECT_TRUE(shows(menu().NormalImage, ExitButton));
}

TEST_F(SetupWindows, ArrowKeysChooseAndEscPressesExit)
{
    start();
    // Nothing is installed, so the keys step between Install and Exit and pass over the disabled
    // Start and Uninstall: from no selection, Right gives Install, Down gives Exit and Up goes
    // back to Install.
    menu().FormKeyDown(Qt::Key_Right);
    EXPECT_EQ(menu().HoverIndex, InstallButton);
    EXPECT_TRUE(shows(menu().HoverImage, InstallButton));
    menu().FormKeyDown(Qt::Key_Down);
    EXPECT_EQ(menu().HoverIndex, ExitButton);
    EXPECT_TRUE(shows(menu().NormalImage, InstallButton));
    EXPECT_TRUE(shows(menu().HoverImage, ExitButton));
    menu().FormKeyDown(Qt::Key_Up);
    EXPECT_EQ(menu().HoverIndex, InstallButton);
    menu().FormKeyDown(Qt::Key_Escape);
    EXPECT_FALSE(menu().isVisible());
    EXPECT_TRUE(host.messages.shown.empty());
}

TEST_F(SetupWindows, APressDuringTheFlashOrARoutineDoesNothing)
{
    medium.write("installed/prog", "#!/bin/sh\n", 0755);
    markInstalled(medium.path("installed/prog"));
    start();
    // A longer flash leaves room for the timer below, which fires after 40 ms, while
    // PressMenuButton is still serving events.
    menu().FlashStepMs = 30;
    int tried = 0;
    QTimer::singleShot(40, [&] {
        ++tried;
        menu().PressMenuButton(StartButton);
        menu().FormKeyDown(Qt::Key_Escape);
    });
    menu().PressMenuButton(StartButton);
    // Shows that the second press really came during the first: the timer can have fired by now
    // only from inside PressMenuButton. The single started program then proves that the press was
    // ignored.
    EXPECT_EQ(tried, 1);
    ASSERT_EQ(host.processes.started.size(), 1u);
    EXPECT_EQ(host.processes.started[0].program, medium.path("installed/prog"));
    EXPECT_EQ(host.processes.started[0].workingFolder, medium.path("installed/"));
    EXPECT_FALSE(menu().isVisible());  // Start ends the program

    // Start has hidden the menu, so it is brought back before the flag is set by hand to imitate a
    // running routine. Neither Exit nor Return may act while it is set.
    showMenuAgain();
    forms->RoutineRunning = true;
    menu().PressMenuButton(ExitButton);
    menu().FormKeyDown(Qt::Key_Return);
    EXPECT_TRUE(menu().isVisible());
    EXPECT_EQ(host.processes.started.size(), 1u);
    forms->RoutineRunning = false;
}

TEST_F(SetupWindows, TheIdleQuestion)
{
    // The installed program is a folder (a product without a program file): present.
    QDir().mkpath(medium.path("installed"));
    // The trailing slash makes the entry name a folder, whose presence is enough for the product
    // to count as present.
    markInstalled(medium.path("installed/"));
    start();
    serve(50);
    EXPECT_TRUE(host.messages.shown.empty());

    // Gone: asked once after the show, not while a routine runs.
    markInstalled(medium.path("installed/gone"));
    // Set before the menu is shown, so the question is already due while the flag holds it back;
    // clearing the flag below must let it through without another show.
    forms->RoutineRunning = true;
    host.messages.answers = {Answer::Cancel};
    showMenuAgain();
    serve(150);
    EXPECT_TRUE(host.messages.shown.empty());
    forms->RoutineRunning = false;
    ASSERT_TRUE(waitFor([&] { return !host.messages.shown.empty(); }, 2000));
    // Waits on after the first question, so that a second one would be caught by the list of
    // exactly one text.
    serve(150);
    EXPECT_EQ(host.messages.texts(), QStringList{kIdleQuestion});
    EXPECT_EQ(host.messages.shown[0].caption, "確認");
    EXPECT_TRUE(menu().isVisible());

    // Asked again at the next show; OK leads to the uninstall page.
    host.messages.shown.clear();
    host.messages.answers = {Answer::Ok};
    showMenuAgain();
    ASSERT_TRUE(waitFor([&] { return forms->fmUninstallProgress->isVisible(); }, 2000));
    EXPECT_FALSE(menu().isVisible());
    // Stops the page's start timer, since this test ends at the page and no uninstall should run.
    forms->fmUninstallProgress->tmStart->stop();
}

TEST_F(SetupWindows, TheInstallRoadToTheStartedProgram)
{
    // With this text on the medium, Install leads first to the information page; without it the
    // road goes straight to the destination page.
    medium.writeText("setup.MSG", "お知らせ\n二行目");
    start();
    menu().PressMenuButton(InstallButton);
    EXPECT_FALSE(menu().isVisible());
    EXPECT_TRUE(forms->fmInstallBack->isVisible());
    EXPECT_FALSE(forms->fmInstallReadyMsg->isVisible());
    EXPECT_EQ(InstallerOption().TotalSize, 18u);
    ASSERT_TRUE(forms->fmInstallInfo->isVisible());
    EXPECT_EQ(forms->fmInstallInfo->mmInfo->toPlainText(), "お知らせ\n二行目");
    EXPECT_EQ(forms->fmInstallInfo->lbInfo->text(),
              "インストールを開始します.\n他のアプリケーションをすべて終了させてください.");

    forms->fmInstallInfo->btNext->click();
    EXPECT_FALSE(forms->fmInstallInfo->isVisible());
    ASSERT_TRUE(forms->fmBrouse->isVisible());
    EXPECT_EQ(forms->fmBrouse->edDstFolderName->text(), installFolder());
    EXPECT_EQ(forms->fmBrouse->SpaceState, SpaceEnough);

    // Typed and started at once: the typed folder counts.
    const QString chosen = home.root() + "/home/apps/ソフト 1.0";
    forms->fmBrouse->edDstFolderName->setText(chosen);
    // No events are served between the typing and the click, so the page must take the folder from
    // the edit itself and not from an earlier update.
    forms->fmBrouse->btNext->click();
    EXPECT_FALSE(forms->fmBrouse->isVisible());
    ASSERT_TRUE(forms->fmInstallProgress->isVisible());
    // On this road the menu comes back after the last box, so its return marks the end of the
    // install.
    ASSERT_TRUE(waitFor([&] { return menu().isVisible(); }, 5000));
    EXPECT_EQ(host.messages.texts(),
              (QStringList{"フォルダ " + chosen + " がありません.\nこのフォルダを新規に作成します.", kSuccess}));
    EXPECT_FALSE(forms->fmInstallProgress->isVisible());
    EXPECT_FALSE(forms->fmInstallBack->isVisible());
    EXPECT_TRUE(QFileInfo(chosen + "/data/a.txt").isFile());
    EXPECT_TRUE(menu().Installed);
    EXPECT_TRUE(shows(menu().DisabledImage, InstallButton));

    menu().PressMenuButton(StartButton);
    ASSERT_EQ(host.processes.started.size(), 1u);
    EXPECT_EQ(host.processes.started[0].program, chosen + "/prog");
}

TEST_F(SetupWindows, TheDestinationPage)
{
    start();
    menu().PressMenuButton(InstallButton);  // no ".MSG": straight to the destination
    TfmBrouse& page = *forms->fmBrouse;
    ASSERT_TRUE(page.isVisible());
    // Replaces the query for free space, so the result does not depend on the disk the tests run
    // on.
    page.DiskFree = [](const QString&) { return qint64(20) * 1024 * 1024; };

    // Enter in the edit starts with the folder typed there.
    const QString typed = home.root() + "/typed";
    page.edDstFolderName->setText(typed);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(page.edDstFolderName, &enter);
    EXPECT_EQ(InstallerOption().DstFolder, typed);
    EXPECT_TRUE(forms->fmInstallProgress->isVisible());
    // The start timer is stopped before it can run an install, and the destination page is then
    // brought back by hand for the rows below.
    forms->fmInstallProgress->tmStart->stop();
    forms->fmInstallProgress->hide();
    page.show();

    // The first three rows offer plenty of space, so their messages come from the path alone. The
    // others keep a good path and vary the space: 10 bytes are too few for the product's 18, −1
    // also counts as too little, and exactly 0 is reported as a drive that cannot be written.
    const struct {
        QString folder;
        qint64 free;
        QString message;
    } rows[] = {
        {"relative/folder", 1 << 30, "書込み不可能なドライブか有効なドライブではありません."},
        {"/opt/a:b", 1 << 30, "有効なパスではありません.."},
        {"/opt//soft", 1 << 30, "有効なパスではありません.."},
        {"/opt/soft", -1, "ディスクの空き容量が足りません."},
        {"/opt/soft", 10, "ディスクの空き容量が足りません."},
        {"/opt/soft", 0, "書込み不可能なドライブか有効なドライブではありません."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.folder.toStdString());
        host.messages.shown.clear();
        // The function refers to an entry of rows, which lives until the test body ends. The one
        // from the last row stays in place when the page is shown again below.
        page.DiskFree = [&](const QString&) { return r.free; };
        page.edDstFolderName->setText(r.folder);
        page.btNext->click();
        EXPECT_EQ(host.messages.texts(), QStringList{r.message});
        EXPECT_TRUE(page.isVisible());
        EXPECT_FALSE(forms->fmInstallProgress->isVisible());
    }
    EXPECT_EQ(page.lbFreeSize->palette().color(QPalette::WindowText), QColor(Qt::red));

    // Back without ".MSG": the menu, the backdrop hidden. Shown again: the default once more.
    page.btBefore->click();
    EXPECT_TRUE(menu().isVisible());
    EXPECT_FALSE(forms->fmInstallBack->isVisible());
    page.show();
    // The folder typed in the last row is gone: each show puts the default back into the edit and
    // into the options.
    EXPECT_EQ(page.edDstFolderName->text(), installFolder());
    EXPECT_EQ(InstallerOption().DstFolder, installFolder());

    // With ".MSG", Back leads to the information page; its close box to the menu.
    medium.writeText("setup.MSG", "x");
    // The text was written after the program started, so Back has to look for the file at the
    // click.
    page.btBefore->click();
    EXPECT_TRUE(forms->fmInstallInfo->isVisible());
    forms->fmInstallInfo->close();
    EXPECT_FALSE(forms->fmBrouse->isVisible());
    EXPECT_TRUE(menu().isVisible());
}

TEST_F(SetupWindows, AnUnreadableInformationTextShowsNothing)
{
    medium.writeText("setup.MSG", "x");
    start();
    menu().PressMenuButton(InstallButton);
    ASSERT_TRUE(forms->fmInstallInfo->isVisible());
    // Hidden and shown again, because the text is read at the show. The page held "x" before, so
    // an empty text proves that the failed read cleared it.
    forms->fmInstallInfo->hide();
    QFile::remove(medium.path("setup.MSG"));
    QDir().mkpath(medium.path("setup.MSG"));  // a folder where the text was
    forms->fmInstallInfo->show();
    EXPECT_EQ(forms->fmInstallInfo->mmInfo->toPlainText(), "");
}

// Copies that take their time: every chunk waits a little, as on a slow medium.
class SlowCopy : public CopyCalls {
public:
    // Sleeps 20 ms and then lets the base class do the copying, whose result is passed on
    // unchanged; only the timing differs from a normal copy.
    qint64 copyRange(int from, int to, qint64 n) override
    {
        QThread::msleep(20);
        return CopyCalls::copyRange(from, to, n);
    }
};

TEST_F(SetupWindows, CancelDuringTheCopyBringsTheMenuBackAtOnce)
{
    // Large enough, together with the slowed copy, for the 2 ms poll below to meet the page while
    // this file is being copied.
    medium.write("SETUP/big", QByteArray(8 * 1024 * 1024, 'b'));
    SlowCopy slow;
    // Declared after slow, so the normal calls are back in place before slow is destroyed.
    kd::setup::testing::ScopedCopyCalls scoped(&slow);
    start();
    menu().PressMenuButton(InstallButton);
    TfmInstallProgress& page = *forms->fmInstallProgress;
    bool menuBackBeforeTheEnd = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The label naming this file shows that the copy is under way, so the click cancels a
        // running routine and not a waiting one.
        if (page.isVisible() && page.lbStatus->text().startsWith("big をコピー中")) {
            page.btCancel->click();
            // Taken right after the click: the menu must already be back and the backdrop gone
            // although the routine has not finished yet. Stopping the poll then keeps Cancel from
            // being clicked twice.
            menuBackBeforeTheEnd = menu().isVisible() && forms->RoutineRunning && !forms->fmInstallBack->isVisible();
            poll.stop();
        }
    });
    poll.start(2);
    // Each box belongs to the window in front as it opens: the folder notice to the progress
    // page, the notice that the install stopped to the menu that came back.
    std::vector<QWidget*> owners;
    host.messages.whileShown = [&] { owners.push_back(forms->BoxOwner()); };
    forms->fmBrouse->btNext->click();
    // The menu's return cannot mark the end here, because it comes back before the routine stops.
    // The wait is therefore for both boxes and for the flag to be cleared.
    ASSERT_TRUE(waitFor([&] { return host.messages.shown.size() == 2 && !forms->RoutineRunning; }, 10000));
    EXPECT_TRUE(menuBackBeforeTheEnd);
    EXPECT_EQ(host.messages.shown[1].text,
              "ユーザーの要求によりインストールが中断しました.\n再びインストールを行う場合は、最初からやり直してください.\n"
              "このインストールで作ったファイルとフォルダは削除しました.");
    EXPECT_EQ(owners, (std::vector<QWidget*>{&page, &menu()}));
    EXPECT_FALSE(QFileInfo::exists(installFolder()));
    EXPECT_FALSE(IsInstalled(engine, InstallerOption()));
    EXPECT_TRUE(menu().isVisible());
    EXPECT_FALSE(menu().Installed);
    EXPECT_EQ(page.lbStatus->text(), "");
}

TEST_F(SetupWindows, CancelBeforeTheRoutineStartsInstallsNothing)
{
    start();
    menu().PressMenuButton(InstallButton);
    forms->fmBrouse->btNext->click();
    ASSERT_TRUE(forms->fmInstallProgress->isVisible());
    forms->fmInstallProgress->btCancel->click();
    EXPECT_TRUE(menu().isVisible());
    EXPECT_FALSE(forms->fmInstallBack->isVisible());
    // Without this wait the checks below would pass even if the timer were still going to start
    // the install.
    serve(800);  // past the start timer
    EXPECT_TRUE(host.messages.shown.empty());
    EXPECT_FALSE(QFileInfo::exists(installFolder()));
    EXPECT_FALSE(forms->RoutineRunning);
}

TEST_F(SetupWindows, UninstallFromTheMenu)
{
    start();
    menu().PressMenuButton(InstallButton);
    forms->fmBrouse->btNext->click();
    // A real install comes first, so that the uninstall has a record, a settings entry and files
    // to work on.
    ASSERT_TRUE(waitFor([&] { return menu().isVisible(); }, 5000));
    ASSERT_TRUE(menu().Installed);
    host.messages.shown.clear();

    host.messages.answers = {Answer::No};
    menu().PressMenuButton(UninstallButton);
    EXPECT_EQ(host.messages.texts(), QStringList{"ソフトを削除してよろしいですか？"});
    EXPECT_TRUE(menu().isVisible());

    host.messages.answers = {Answer::Yes};
    menu().PressMenuButton(UninstallButton);
    EXPECT_TRUE(forms->fmUninstallProgress->isVisible());
    ASSERT_TRUE(waitFor([&] { return menu().isVisible(); }, 5000));
    // The list still holds the question from both presses, so the closing message is the last
    // entry.
    EXPECT_EQ(host.messages.texts().last(), kUninstalled);
    EXPECT_FALSE(menu().Installed);
    EXPECT_TRUE(shows(menu().NormalImage, InstallButton));
    EXPECT_FALSE(QFileInfo::exists(installFolder() + "/prog"));
    EXPECT_FALSE(QFileInfo::exists(installFolder()));  // the uninstaller file went with it
}

TEST_F(SetupWindows, WhatIsOpenedAfterTheInstall)
{
    // Lies beside the setup program and not under SETUP, so it is opened from the medium and not
    // from the installed folder.
    medium.write("readme.sh", "#!/bin/sh\n", 0755);
    const struct {
        QString advance;
        QList<Answer> answers;  // after the folder notice
        QStringList messages;   // after the success message
        bool opened;
    } rows[] = {
        {"AfterOpen=readme.sh", {}, {}, true},
        {"AfterOpen=readme.sh\nAfterOpenDialog=1", {Answer::Ok}, {"readme.sh を開きますか？"}, true},
        {"AfterOpen=readme.sh\nAfterOpenDialog=1\nAfterOpenDialogMsg=見ますか", {Answer::Cancel}, {"見ますか"}, false},
        {"AfterOpen=missing.txt", {}, {"missing.txt が見つかりません.\nインストーラの設定に誤りがあります."}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.advance.toStdString());
        forms.reset();
        // Undoes the previous row's install. Otherwise the menu would find the product installed
        // and disable Install, and the folder notice that the answers below count on would not
        // come.
        RegDeleteUserKey(settingsKey);
        QDir(installFolder()).removeRecursively();
        host.messages.shown.clear();
        host.processes.started.clear();
        InstallerOption() = QInstallerOption();
        medium.writeIni("ソフト", "prog", r.advance);
        start();
        menu().PressMenuButton(InstallButton);
        // The first two answers are for the folder notice and the success message; those of the
        // row follow in the order of their boxes. mid(2) below leaves out the same two.
        host.messages.answers = {Answer::Ok, Answer::Ok};
        for (Answer a : r.answers) host.messages.answers.push_back(a);
        forms->fmBrouse->btNext->click();
        ASSERT_TRUE(waitFor([&] { return menu().isVisible(); }, 5000));
        EXPECT_EQ(host.messages.texts().mid(2), r.messages);
        // ASSERT and not EXPECT, because the next check reads the first entry and must not run on
        // an empty list.
        ASSERT_EQ(host.processes.started.size(), r.opened ? 1u : 0u);
        if (r.opened) {
            EXPECT_EQ(host.processes.started[0].program, medium.path("readme.sh"));
        }
    }
}

TEST_F(SetupWindows, EachBoxBelongsToTheWindowInFront)
{
    std::vector<QWidget*> owners;
    // Notes the owner at the moment each box is open; after it closes, another window may be in
    // front.
    host.messages.whileShown = [&] { owners.push_back(forms->BoxOwner()); };
    // Returns the owners of the boxes that open before act returns. Boxes from a routine started
    // by a timer come later and need a wait, as at the end of this test.
    const auto ownersOf = [&](const std::function<void()>& act) {
        owners.clear();
        act();
        return owners;
    };

    // The menu's own.
    start();
    EXPECT_EQ(ownersOf([&] { menu().PressMenuButton(StartButton); }), std::vector<QWidget*>{&menu()});

    // The scan's, over the backdrop: the note that it is preparing is in front.
    forms.reset();
    InstallerOption() = QInstallerOption();
    // A product name of 128 letters makes the scan after Install show a box, which the test needs
    // at that moment.
    medium.writeIni(QString(128, 'S'), "prog");
    start();
    EXPECT_EQ(ownersOf([&] { menu().PressMenuButton(InstallButton); }),
              std::vector<QWidget*>{forms->fmInstallReadyMsg.get()});

    // The destination page's; then the progress page's, two in a row after the install: the
    // question before opening a file and the notice that it is missing.
    forms.reset();
    InstallerOption() = QInstallerOption();
    medium.writeIni("ソフト", "prog", "AfterOpen=missing.txt\nAfterOpenDialog=1");
    start();
    menu().PressMenuButton(InstallButton);
    TfmBrouse& destination = *forms->fmBrouse;
    destination.edDstFolderName->setText("relative/folder");
    EXPECT_EQ(ownersOf([&] { destination.btNext->click(); }), std::vector<QWidget*>{&destination});
    destination.edDstFolderName->setText(installFolder());
    // Cleared by hand, since the four boxes open after the click has returned and ownersOf would
    // come back too early.
    owners.clear();
    host.messages.shown.clear();
    destination.btNext->click();
    ASSERT_TRUE(waitFor([&] { return menu().isVisible(); }, 5000));
    ASSERT_EQ(host.messages.texts().size(), 4);  // the folder notice, success, question, missing
    QWidget* page = forms->fmInstallProgress.get();
    EXPECT_EQ(owners, (std::vector<QWidget*>{page, page, page, page}));
}

TEST_F(SetupWindows, ALongFileNameOnTheProgressPageKeepsItsBeginningAndItsEnd)
{
    start();
    TfmInstallProgress& page = *forms->fmInstallProgress;
    const QString name = "とても長い名前のファイル_" + QString(60, 'x') + "_おわり.txt";
    page.View.setStatusText(name + " をコピー中\n(42％)");
    // The view holds a new text until its page serves events, so it is flushed before the label is
    // read.
    page.View.flush();
    const QStringList lines = page.lbStatus->text().split('\n');
    ASSERT_EQ(lines.size(), 2);
    const QFontMetrics metrics(page.lbStatus->font());
    // The first line must fit the label's width. It is cut inside the file name, so that both the
    // start of the name and the words after it stay readable, and the percentage on its own line
    // is left alone.
    EXPECT_LE(metrics.horizontalAdvance(lines[0]), page.lbStatus->contentsRect().width());
    EXPECT_TRUE(lines[0].startsWith("とても長い")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("り.txt をコピー中")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QChar(0x2026)));  // cut in the middle
    EXPECT_EQ(lines[1], "(42％)");
}

TEST_F(SetupWindows, ALargeMenuPictureIsFittedToTheScreen)
{
    ASSERT_TRUE(medium.writePicture("SETUP.jpg", jpegOf(3000, 2000), "JPG"));
    start();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(menu().frameGeometry())) << menu().width() << "x" << menu().height();
    const QSize shown = menu().Canvas().size();
    // The tolerance allows for sides cut to whole pixels. On a 1024 x 768 screen, for example,
    // 3000 x 2000 becomes 1020 x 680.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 1.5, 0.01);
    // One side must use all the room the screen leaves beside the bevel's 4 pixels; otherwise the
    // picture was shrunk more than needed.
    EXPECT_TRUE(shown.width() == screen.width() - 4 || shown.height() == screen.height() - 4);
    // The buttons are drawn and answer where they are.
    for (int button = 0; button < 4; ++button) EXPECT_TRUE(QRect(QPoint(), shown).contains(rectOf(button)));
    menu().imMainMouseMove(10, rectOf(InstallButton).center().y());
    EXPECT_EQ(menu().HoverIndex, InstallButton);
}

TEST_F(SetupWindows, TheBackdrop)
{
    start();
    TfmInstallBack& back = *forms->fmInstallBack;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const int W = screen.width(), H = screen.height();

    // No picture: the gradient and the title.
    back.show();
    QImage shown = back.imBack->Picture();
    ASSERT_EQ(shown.size(), screen);
    // The blue of row y is (H − y)·255 / H in whole numbers. With H = 768 the top row has 255, row
    // 384 has 127 and the last row 0.
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(shown.pixel(W - 1, H / 2), qRgb(0, 0, (H - H / 2) * 255 / H));
    EXPECT_EQ(shown.pixel(5, H - 1), qRgb(0, 0, 255 / H));
    EXPECT_EQ(back.lbTitle->text(), "ソフト ");
    EXPECT_EQ(back.lbTitleShadow->text(), "ソフト ");
    EXPECT_EQ(back.lbTitleShadow->pos() - back.lbTitle->pos(), QPoint(2, 2));
    back.hide();

    // A wide picture fitted: black bands above and below, the picture between them.
    QImage wide(4, 1, QImage::Format_RGB32);
    // One plain colour, saved without loss as PNG, lets single pixels be compared exactly; JPEG
    // could shift the values.
    wide.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(medium.writePicture("SetupBk.jpg", wide, "PNG"));  // recognised by its content
    back.show();
    shown = back.imBack->Picture();
    const FitPlacement fit = FitPicture(4, 1, W, H);
    // The bands exist only if the screen is narrower than 4:1, so the pixel checks below would
    // mean nothing without this.
    ASSERT_GT(fit.y, 0);
    EXPECT_EQ(shown.pixel(W / 2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(W / 2, fit.y + 1), qRgb(200, 30, 30));
    EXPECT_EQ(shown.pixel(W / 2, fit.y + fit.height), qRgb(0, 0, 0));
    EXPECT_EQ(back.lbTitle->text(), "");
    back.hide();

    // Tiled from the top left.
    InstallerOption().WallStretch = false;
    QImage tile(3, 2, QImage::Format_RGB32);
    tile.fill(qRgb(10, 20, 30));
    // Marks the tile's top left pixel. It must come again at multiples of 3 across and 2 down, as
    // at (21, 10), with the plain colour right beside it.
    tile.setPixel(0, 0, qRgb(250, 250, 0));
    ASSERT_TRUE(medium.writePicture("SetupBk.jpg", tile, "PNG"));
    back.show();
    shown = back.imBack->Picture();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(250, 250, 0));
    EXPECT_EQ(shown.pixel(3 * 7, 2 * 5), qRgb(250, 250, 0));
    EXPECT_EQ(shown.pixel(3 * 7 + 1, 2 * 5), qRgb(10, 20, 30));
    back.hide();

    // A file that cannot be decoded: the gradient and the title again.
    ASSERT_TRUE(medium.write("SetupBk.jpg", "\xFF\xD8\xFF broken"));
    back.show();
    EXPECT_EQ(back.imBack->Picture().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(back.lbTitle->text(), "ソフト ");
}

TEST(PageProgressView, ScalesSixtyFourBitCountsIntoTheBar)
{
    QLabel label;
    QProgressBar bar;
    PageProgressView view(&label, &bar);
    // A QProgressBar counts in int, so larger counts are shifted down together: 2^40 and 2^39 lose
    // 10 bits and become 2^30 and 2^29, which keeps the bar half full. INT64_MAX loses 32 bits and
    // gives the largest int. A maximum of 0 becomes 1, because Qt shows a range of 0 to 0 as busy.
    const struct {
        qint64 maximum, position;
        int barMax, barValue;
    } rows[] = {
        {100, 50, 100, 50},
        {0, 0, 1, 0},                              // an empty bar, not a busy one
        {10, 12, 10, 10},                          // clamped
        {10, -3, 10, 0},
        {qint64(1) << 40, qint64(1) << 39, 1 << 30, 1 << 29},
        {INT64_MAX, INT64_MAX, INT64_MAX >> 32, INT64_MAX >> 32},
    };
    for (const auto& r : rows) {
        view.setProgress(r.maximum, r.position);
        view.flush();
        EXPECT_EQ(bar.minimum(), 0);
        EXPECT_EQ(bar.maximum(), r.barMax) << r.maximum;
        EXPECT_EQ(bar.value(), r.barValue) << r.maximum;
    }
    // The text waits for the page to serve its events (or a flush).
    view.setStatusText("x\n(5％)");
    EXPECT_EQ(label.text(), "");
    view.processMessages();
    EXPECT_EQ(label.text(), "x\n(5％)");
}

}  // namespace
