// The launcher with the real programs on an X server: a copy of the built suite in a temporary
// folder, the launcher started from it, and the diary's and the clock's areas clicked with xdotool
// as a user would.

#include "IniFile.h"
#include "LaunchTable.h"
#include "x11/X11.h"
#include "ProgramUnderTest.h"
#include "X11TestTools.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <functional>

using namespace kd::launch;

namespace {

const QPoint kRoundAt(800, 40);  // clear of the diary (150, 150), its gate and the clock

using kd::fakes::kLongWait;
using kd::fakes::ofClass;
using kd::fakes::settled;
using kd::fakes::waitForReadyWindow;
using kd::fakes::xdotool;

bool waitFor(const std::function<bool()>& done) { return kd::fakes::waitFor(done, kLongWait); }

QString run(const QString& program, const QStringList& args) { return kd::fakes::runTool(program, args); }

QString visibleWindowOf(const QString& cls) { return kd::testing::ProgramUnderTest::visibleWindow(cls); }

class LaunchSuite : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!kd::x11::available()) GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(suite.isValid());
        root = suite.path() + "/";
        kd::IniFile ini(root + "KdLaunch.ini");
        ini.writeInteger("Form1", "Left", kRoundAt.x());
        ini.writeInteger("Form1", "Top", kRoundAt.y());
        if (storedLayout != 0) ini.writeInteger("Form", "OnShow", storedLayout);
        ASSERT_TRUE(ini.updateFile());

        suite.closeOnTeardown({"TKdDiary_ma", "TKdClock1", "TKdCalc1", "TKdNews1", "TKdLaunch1"});
        launcher = &suite.start();
        ASSERT_TRUE(suite.waitForVisibleWindow("TKdLaunch1"));
    }

    // Clicks the middle of the round window's area for p, and waits until the launcher has
    // handled the click.
    void clickArea(Program p)
    {
        for (const ClickArea& a : clickAreas(Layout::Round))
            if (a.program == p) {
                ASSERT_TRUE(kd::fakes::click(kRoundAt + a.rect.center()));
                ASSERT_TRUE(settled(visibleWindowOf("TKdLaunch1").toULong()));
                return;
            }
        FAIL() << "no area for the program";
    }

    int processesOf(const QString& program)
    {
        return run("pgrep", {"-c", "-f", "^" + root + program}).toInt();
    }

    // A copy of the built suite: the launcher with its pictures and sounds, the diary, the clock,
    // the calculator and the news ticker.
    kd::testing::ProgramUnderTest suite{"KdLaunch", ".", {"KdDiary", "KdClock", "KdCalc", "KdNews"}};
    QString root;
    QProcess* launcher = nullptr;
    int storedLayout = 0;  // Form / OnShow written before the start; 0: none
};

TEST_F(LaunchSuite, DiaryStartsWaitsAtItsGateAndClosesWithItsPageSaved)
{
    if (!QFile::exists(root + "KdDiary/KdDiary")) GTEST_SKIP() << "KdDiary is not built";

    clickArea(Program::Diary);
    const kd::fakes::ShownWindow gate = waitForReadyWindow(ofClass("TKdDiary_ps"));
    ASSERT_TRUE(gate);

    // At the gate a click does nothing: no second diary, the gate stays.
    clickArea(Program::Diary);
    ASSERT_TRUE(settled(gate.id));
    EXPECT_NE(kd::x11::findClass("TKdDiary_ps"), 0u);
    EXPECT_EQ(processesOf("KdDiary/KdDiary"), 1);

    // No password file: an empty password is accepted.
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", gate.idText()}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(waitFor([] { return kd::x11::findClass("TKdDiary_ps") == 0; }));
    const kd::fakes::ShownWindow main = waitForReadyWindow(ofClass("TKdDiary_ma"));
    ASSERT_TRUE(main);
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", main.idText()}));
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "from the launcher"}));
    ASSERT_TRUE(settled(main.id));

    clickArea(Program::Diary);
    ASSERT_TRUE(waitFor([] { return kd::x11::findClass("TKdDiary_ma") == 0; }));
    ASSERT_TRUE(waitFor([&] { return processesOf("KdDiary/KdDiary") == 0; }));
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    EXPECT_EQ(kd::IniFile(root + "KdDiary/Diary/" + today + "/Diary1.ini").readString("Memo", "0"),
              "from the launcher");
    EXPECT_FALSE(kd::IniFile(root + "KdDiary/Diary/folvex.ini").readString("LastDestroy", "time").isEmpty());
    EXPECT_NE(kd::x11::findClass("TKdLaunch1"), 0u);  // the launcher goes on
}

// Whether a visible window of the class (a program's boxes and menus carry its class too) is one.
bool anyWindowOfClass(const QString& cls, const std::function<bool(const QString& window)>& is)
{
    for (const QString& w : run("xdotool", {"search", "--onlyvisible", "--class", "^" + cls + "$"}).split('\n', Qt::SkipEmptyParts))
        if (is(w)) return true;
    return false;
}

// A box or dialog of the class is open, modal.
bool modalWindowOfClass(const QString& cls)
{
    return anyWindowOfClass(cls, [](const QString& w) { return run("xprop", {"-id", w, "_NET_WM_STATE"}).contains("_NET_WM_STATE_MODAL"); });
}

// A menu of the class is open: a popup window, which no window manager handles.
bool menuOfClass(const QString& cls)
{
    return anyWindowOfClass(cls, [](const QString& w) { return run("xwininfo", {"-id", w}).contains("Override Redirect State: yes"); });
}

// A program with a box or a dialog open closes from its area all the same: the close request
// answers what is open, and the program saves and ends.
TEST_F(LaunchSuite, ProgramsWithABoxOrDialogOpenCloseFromTheirAreas)
{
    // Clicks the area of the program and waits for the program to have gone.
    const auto closeFromItsArea = [&](Program p, const char* cls, const QString& executable) {
        clickArea(p);
        return waitFor([&] { return kd::x11::findClass(cls) == 0; })
               && waitFor([&] { return processesOf(executable) == 0; });
    };

    // The news ticker's download fails at start (nothing listens on port 9): its error box.
    QFile news(root + "KdNews/KdNews.ini");
    ASSERT_TRUE(news.open(QIODevice::WriteOnly));
    news.write("[Form1]\r\nLeft=100\r\nTop=300\r\nNewsServer=http://127.0.0.1:9/\r\n");
    news.close();
    clickArea(Program::News);
    ASSERT_TRUE(waitFor([] { return modalWindowOfClass("TKdNews1"); }));
    ASSERT_TRUE(QFile::remove(root + "KdNews/KdNews.ini"));
    ASSERT_TRUE(closeFromItsArea(Program::News, "TKdNews1", "KdNews/KdNews"));
    EXPECT_EQ(kd::IniFile(root + "KdNews/KdNews.ini").readInteger("Form1", "Left", -1), 100);

    // The calculator with its about box open.
    clickArea(Program::Calc);
    ASSERT_TRUE(waitFor([] { return !visibleWindowOf("TKdCalc1").isEmpty(); }));
    const QPoint panel(200 + 150, 200 + 16);  // no settings file: the window stands at (200, 200)
    run("xdotool", {"mousemove", QString::number(panel.x()), QString::number(panel.y()), "click", "3"});
    ASSERT_TRUE(waitFor([] { return menuOfClass("TKdCalc1"); }));
    run("xdotool", {"key", "v"});
    ASSERT_TRUE(waitFor([] { return modalWindowOfClass("TKdCalc1"); }));
    ASSERT_TRUE(closeFromItsArea(Program::Calc, "TKdCalc1", "KdCalc/KdCalc"));
    EXPECT_EQ(kd::IniFile(root + "KdCalc/KdCalc.ini").readInteger("Form1", "Left", -1), 200);

    // The diary with its body-text search open keeps the text typed on its page.
    clickArea(Program::Diary);
    ASSERT_TRUE(waitFor([] { return !visibleWindowOf("TKdDiary_ps").isEmpty(); }));
    run("xdotool", {"windowfocus", "--sync", visibleWindowOf("TKdDiary_ps")});
    run("xdotool", {"key", "Return"});
    ASSERT_TRUE(waitFor([] { return !visibleWindowOf("TKdDiary_ma").isEmpty(); }));
    run("xdotool", {"windowfocus", "--sync", visibleWindowOf("TKdDiary_ma")});
    run("xdotool", {"type", "--delay", "20", "searching"});
    run("xdotool", {"key", "alt+s"});
    ASSERT_TRUE(waitFor([] { return menuOfClass("TKdDiary_ma"); }));
    run("xdotool", {"key", "m"});
    ASSERT_TRUE(waitFor([] { return modalWindowOfClass("TKdDiary_ma"); }));
    ASSERT_TRUE(closeFromItsArea(Program::Diary, "TKdDiary_ma", "KdDiary/KdDiary"));
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    EXPECT_EQ(kd::IniFile(root + "KdDiary/Diary/" + today + "/Diary1.ini").readString("Memo", "0"), "searching");
}

TEST_F(LaunchSuite, ClockStartsAndClosesWithItsSettingsSaved)
{
    if (!QFile::exists(root + "KdClock/KdClock")) GTEST_SKIP() << "KdClock is not built";

    clickArea(Program::Clock);
    ASSERT_TRUE(waitFor([] { return !visibleWindowOf("TKdClock1").isEmpty(); }));
    EXPECT_FALSE(QFile::exists(root + "KdClock/KdClock.ini"));

    clickArea(Program::Clock);
    ASSERT_TRUE(waitFor([] { return kd::x11::findClass("TKdClock1") == 0; }));
    ASSERT_TRUE(waitFor([&] { return processesOf("KdClock/KdClock") == 0; }));
    EXPECT_TRUE(kd::IniFile(root + "KdClock/KdClock.ini").sectionExists("Form1"));

    // And again: the toggle keeps no record of its own.
    clickArea(Program::Clock);
    ASSERT_TRUE(waitFor([] { return !visibleWindowOf("TKdClock1").isEmpty(); }));
}

TEST_F(LaunchSuite, ExitAreaSavesAndEnds)
{
    const ClickArea& exit = clickAreas(Layout::Round).back();
    ASSERT_FALSE(exit.program);
    ASSERT_TRUE(kd::fakes::click(kRoundAt + exit.rect.center()));
    ASSERT_TRUE(kd::fakes::processEnds(*launcher, kLongWait));
    const kd::IniFile ini(root + "KdLaunch.ini");
    EXPECT_EQ(ini.readInteger("Form1", "Left", 0), kRoundAt.x());
    EXPECT_TRUE(ini.sectionExists("Form3"));
}

TEST_F(LaunchSuite, SecondStartEndsAtOnceAndADragStaysOnTheScreen)
{
    const auto launcherWindows = [] { return run("xdotool", {"search", "--class", "^TKdLaunch"}); };
    const QString before = launcherWindows();
    QProcess& second = suite.start();
    ASSERT_TRUE(kd::fakes::processEnds(second, 5000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(launcherWindows(), before);

    // Dragged by the picture far below the screen's bottom edge, the round window comes back up.
    const QPoint grip = kRoundAt + QPoint(98, 92);  // the picture, not an area
    ASSERT_EQ(areaAt(Layout::Round, grip - kRoundAt), nullptr);
    ASSERT_TRUE(xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1"}));
    ASSERT_TRUE(xdotool({"mousemove", QString::number(grip.x() - 50), QString::number(grip.y() + 300)}));
    ASSERT_TRUE(xdotool({"mousemove", QString::number(grip.x() - 100), QString::number(760)}));
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    QPoint at;
    ASSERT_TRUE(kd::fakes::waitForWindowAt("TKdLaunch1", QPoint(kRoundAt.x() - 100, 578), kLongWait, &at))
        << "at " << at.x() << "," << at.y();
}

// A stored layout that names none of the three: the round window stays on the screen after the
// start, so the launcher can be reached without a notification area.
class LaunchSuiteUnknownLayout : public LaunchSuite {
protected:
    LaunchSuiteUnknownLayout() { storedLayout = 7; }
};

TEST_F(LaunchSuiteUnknownLayout, ShowsTheRoundWindow)
{
    // The start has run once the first tick has written every position.
    ASSERT_TRUE(waitFor([&] { return kd::IniFile(root + "KdLaunch.ini").sectionExists("Form3"); }));
    // And the window answers there: its picture takes the right button and opens the menu.
    const QPoint picture = kRoundAt + QPoint(98, 92);
    run("xdotool", {"mousemove", QString::number(picture.x()), QString::number(picture.y()), "click", "3"});
    ASSERT_TRUE(waitFor([] { return menuOfClass("TKdLaunch1"); }));
    run("xdotool", {"key", "Escape"});
    EXPECT_FALSE(visibleWindowOf("TKdLaunch1").isEmpty());
    EXPECT_TRUE(visibleWindowOf("TKdLaunch2").isEmpty());
    EXPECT_TRUE(visibleWindowOf("TKdLaunch3").isEmpty());
    EXPECT_EQ(kd::IniFile(root + "KdLaunch.ini").readInteger("Form", "OnShow", 0), 7);  // left as stored
}

}  // namespace
