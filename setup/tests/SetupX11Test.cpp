// The suite's own setup package as a family uses it, on the X display of the tests, in a
// temporary home: the menu, the information and destination pages, the progress page, the started
// launcher, cancelling, uninstalling from the menu and with the standalone uninstaller. Every step
// leaves a screenshot in screens/ beside the test.

#include "FreedesktopReaders.h"
#include "Helpers.h"
#include "InstallRecord.h"
#include "ProgramUnderTest.h"
#include "Registry.h"
#include "SetupTestFiles.h"
#include "SetupUser.h"
#include "TempHome.h"
#include "X11TestTools.h"
#include "x11/X11.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>

using kd::fakes::runTool;
using kd::fakes::waitFor;
using kd::fakes::xdotool;
using kd::setup::testing::answer;
using kd::setup::testing::press;
using kd::setup::testing::waitGone;
using kd::setup::testing::waitShown;
using kd::setup::testing::window;

namespace {

class SetupX11 : public ::testing::Test {
protected:
    SetupX11() : setup(QStringLiteral("setup"), QStringLiteral(KD_SETUP_PACKAGE_DIR))
    {
        // The copy leaves INI files behind; the package's own is put back.
        QFile ini(QStringLiteral(KD_SETUP_PACKAGE_DIR "/Setup.INI"));
        if (ini.open(QIODevice::ReadOnly)) setup.writeFile(QStringLiteral("Setup.INI"), ini.readAll());
        QDir().mkpath(QStringLiteral("screens"));
        setup.closeOnTeardown({QStringLiteral("TKdLaunch1")});
    }

    QString installFolder() const { return home.root() + "/home/.local/opt/ルピカシリーズ"; }

    void shot(const QString& name) const
    {
        runTool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                           QStringLiteral("screens/") + name + QStringLiteral(".png")});
    }

    static bool menuShown() { return waitShown(QStringLiteral("Setup")); }

    // Presses key in the window of title as soon as it shows (the progress page starts its
    // routine half a second after it shows; looking and pressing take a few tens of milliseconds).
    static bool pressOnceShown(const QString& title, const QString& key)
    {
        return waitShown(title) && press(title, key);
    }

    // From the menu, by keys: Install, the information page, the destination page, 開始.
    void toProgressPage()
    {
        ASSERT_TRUE(menuShown());
        ASSERT_TRUE(press(QStringLiteral("Setup"), QStringLiteral("Return")));  // Install
        ASSERT_TRUE(waitShown(QStringLiteral("インフォメーション")));
        ASSERT_TRUE(press(QStringLiteral("インフォメーション"), QStringLiteral("Return")));
        ASSERT_TRUE(waitShown(QStringLiteral("インストール先")));
        ASSERT_TRUE(press(QStringLiteral("インストール先"), QStringLiteral("Return")));
    }
    void installByKeys()
    {
        toProgressPage();
        ASSERT_TRUE(waitShown(QStringLiteral("進行状況")));
        shot(QStringLiteral("06-progress"));
        ASSERT_TRUE(waitShown(QStringLiteral("メッセージ")));
        shot(QStringLiteral("07-folder-notice"));
        ASSERT_TRUE(answer(QStringLiteral("メッセージ")));  // the folder is made
        ASSERT_TRUE(waitShown(QStringLiteral("成功")));
        shot(QStringLiteral("08-success"));
        ASSERT_TRUE(answer(QStringLiteral("成功")));
        ASSERT_TRUE(menuShown());
    }

    QString encodedName() const
    {
        kd::setup::Engine engine;
        return kd::setup::EncodeKeyName(engine, QStringLiteral("ルピカシリーズ"));
    }
    bool installed() const
    {
        return kd::shell::Registry(kd::shell::RegistryRoot::CurrentUser)
            .keyExists(QStringLiteral("Software\\Morrowquill\\Tessaloom\\") + encodedName());
    }
    QStringList leftInHome() const
    {
        QStringList files;
        QDirIterator it(home.root() + "/home", QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next().mid(home.root().size() + 5);
        return files;
    }

    kd::testing::TempHome home;
    kd::testing::ProgramUnderTest setup;
};

TEST_F(SetupX11, FromTheMenuToTheStartedLauncherAndOutWithTheUninstaller)
{
    ASSERT_TRUE(setup.isValid());
    QProcess& run = setup.start();
    ASSERT_TRUE(menuShown());
    shot(QStringLiteral("01-menu"));

    // The pointer over Install lights it; a click leads to the information page over the backdrop.
    const QString menu = window(QStringLiteral("Setup"));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), menu, QStringLiteral("40"),
                         QStringLiteral("47")}));
    ASSERT_TRUE(kd::fakes::settled(menu.toULong()));
    shot(QStringLiteral("02-install-lit"));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(waitShown(QStringLiteral("インフォメーション")));
    shot(QStringLiteral("03-information"));
    ASSERT_TRUE(press(QStringLiteral("インフォメーション"), QStringLiteral("Return")));
    ASSERT_TRUE(waitShown(QStringLiteral("インストール先")));
    shot(QStringLiteral("04-destination"));

    // Cancel on the destination page: back to the menu, the backdrop gone.
    ASSERT_TRUE(press(QStringLiteral("インストール先"), QStringLiteral("Escape")));
    ASSERT_TRUE(waitGone(QStringLiteral("インストール先")));
    ASSERT_TRUE(menuShown());
    EXPECT_EQ(runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                  QStringLiteral("--name"), QStringLiteral("^Setup$")})
                  .split(QLatin1Char('\n'))
                  .size(),
              1);  // the menu alone, no backdrop
    shot(QStringLiteral("05-cancelled"));

    // Cancel on the progress page before its routine starts: the menu, nothing installed.
    toProgressPage();
    ASSERT_TRUE(pressOnceShown(QStringLiteral("進行状況"), QStringLiteral("Escape")));
    ASSERT_TRUE(waitGone(QStringLiteral("進行状況")));
    ASSERT_TRUE(menuShown());
    kd::fakes::serve(1000);  // twice the time after which the routine would have started
    EXPECT_TRUE(window(QStringLiteral("メッセージ")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(installFolder()));

    // The whole road by keys, then Start (Enter) runs the installed launcher and ends setup.
    installByKeys();
    EXPECT_TRUE(installed());
    shot(QStringLiteral("09-installed"));
    ASSERT_TRUE(press(QStringLiteral("Setup"), QStringLiteral("Return")));
    EXPECT_TRUE(kd::testing::ProgramUnderTest::ends(run));
    ASSERT_TRUE(kd::testing::ProgramUnderTest::waitForVisibleWindow(QStringLiteral("TKdLaunch1")));
    shot(QStringLiteral("10-launcher"));
    // The desktop's icon and the menu's folder with both programs, each with its own picture and
    // filed under its category too, as a menu reader and the desktops' entry reader see them.
    EXPECT_TRUE(QFileInfo::exists(home.root() + "/home/Desktop/ルピカシリーズ.desktop"));
    const QString launcher = "\t" + installFolder() + "/KdLaunch.png\tUtility;\t" + installFolder() + "/KdLaunch";
    const QString diary = "\t" + installFolder() + "/KdDiary/KdDiary.png\tOffice;\t" + installFolder() +
                          "/KdDiary/KdDiary";
    const QString launcherId = "\tmorrowquill-bb585e31fedbea60.desktop";
    const QString diaryId = "\tmorrowquill-ffa8ffd21446cefc.desktop";
    EXPECT_EQ(kd::testing::xdgMenuTree().join('\n').toStdString(),
              QStringList({"Office/\t", "Office/ポムニ日記" + diaryId + diary, "Utility/\t",
                           "Utility/ルピカシリーズ" + launcherId + launcher, "ルピカシリーズ/\tfolder",
                           "ルピカシリーズ/ポムニ日記" + diaryId + diary,
                           "ルピカシリーズ/ルピカシリーズ" + launcherId + launcher})
                  .join('\n')
                  .toStdString());
    for (const QString& icon : {installFolder() + "/KdLaunch.png", installFolder() + "/KdDiary/KdDiary.png"})
        EXPECT_FALSE(QImage(icon).isNull()) << icon.toStdString();
    EXPECT_TRUE(QFileInfo(installFolder() + "/KdDiary/KdDiary.html").isFile());  // the diary's help
    const QString apps = home.root() + "/data/applications/";
    QStringList written = kd::setup::testing::menuFiles().filter(".directory");
    for (const QString& entry : QDir(apps).entryList(QDir::Files)) written << apps + entry;
    written << home.root() + "/home/Desktop/ルピカシリーズ.desktop";
    ASSERT_EQ(written.size(), 4);
    for (const QString& file : written)
        EXPECT_EQ(kd::testing::desktopFileComplaints(file), QString()) << file.toStdString();
    kd::x11::sendCloseRequest(kd::x11::findClass(QStringLiteral("TKdLaunch1")));
    ASSERT_TRUE(waitFor([] { return kd::x11::findClass(QStringLiteral("TKdLaunch1")) == 0; }, kd::fakes::kLongWait));

    // The standalone uninstaller, as the uninstall key names it.
    const QString uninstallString =
        kd::setup::RegReadMachineString(kd::setup::kUninstallKeyBase + encodedName(), "UninstallString", "");
    ASSERT_EQ(uninstallString, installFolder() + "/_uninst " + encodedName());
    QProcess uninst;
    uninst.start(installFolder() + "/_uninst", {encodedName()});
    ASSERT_TRUE(waitShown(QStringLiteral("確認")));
    shot(QStringLiteral("11-uninstaller-asks"));
    ASSERT_TRUE(press(QStringLiteral("確認"), QStringLiteral("Return")));
    ASSERT_TRUE(waitShown(QStringLiteral("成功")));
    EXPECT_FALSE(window(QStringLiteral("状況")).isEmpty());
    shot(QStringLiteral("12-uninstaller-done"));
    ASSERT_TRUE(answer(QStringLiteral("成功")));
    ASSERT_TRUE(kd::testing::ProgramUnderTest::ends(uninst));
    EXPECT_EQ(uninst.exitCode(), 0);

    // What stays: the install folder and what the launcher wrote itself (its settings).
    EXPECT_FALSE(installed());
    EXPECT_TRUE(QFileInfo(installFolder()).isDir());
    EXPECT_EQ(leftInHome(), QStringList{"/.local/opt/ルピカシリーズ/KdLaunch.ini"});
    EXPECT_EQ(QDir(installFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(QDir(home.root() + "/data/applications").isEmpty());
    EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList());
    EXPECT_EQ(kd::testing::xdgMenuTree().join('\n').toStdString(), "");
}

TEST_F(SetupX11, UninstallFromTheMenu)
{
    ASSERT_TRUE(setup.isValid());
    QProcess& run = setup.start();
    installByKeys();
    ASSERT_TRUE(installed());

    // Installed: Right chooses Start, Right again Uninstall.
    ASSERT_TRUE(press(QStringLiteral("Setup"), QStringLiteral("Right")));
    ASSERT_TRUE(press(QStringLiteral("Setup"), QStringLiteral("Right")));
    ASSERT_TRUE(kd::fakes::settled(window(QStringLiteral("Setup")).toULong()));
    shot(QStringLiteral("13-uninstall-chosen"));
    ASSERT_TRUE(press(QStringLiteral("Setup"), QStringLiteral("Return")));
    ASSERT_TRUE(answer(QStringLiteral("確認")));  // ソフトを削除してよろしいですか？ Yes
    ASSERT_TRUE(waitShown(QStringLiteral("成功")));
    ASSERT_TRUE(answer(QStringLiteral("成功")));
    ASSERT_TRUE(menuShown());
    shot(QStringLiteral("14-uninstalled"));
    EXPECT_FALSE(installed());
    EXPECT_FALSE(QFileInfo::exists(installFolder()));
    EXPECT_EQ(leftInHome(), QStringList());
    EXPECT_EQ(kd::setup::testing::menuFiles(), QStringList());
    EXPECT_EQ(kd::testing::xdgMenuTree().join('\n').toStdString(), "");

    ASSERT_TRUE(press(QStringLiteral("Setup"), QStringLiteral("Escape")));
    EXPECT_TRUE(kd::testing::ProgramUnderTest::ends(run));
}

}  // namespace
