// The clock on a real X display: what the screen shows, where clicks go, and the program itself
// started, pulled onto the screen and closed by another process.

#include "CharacterWindow.h"
#include "KdClock1.h"
#include "Services.h"
#include "StartUp.h"
#include "testing/Fakes.h"
#include "testing/ProgramUnderTest.h"
#include "testing/X11TestTools.h"
#include "x11/X11.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <sys/resource.h>
#include <memory>

namespace {

QString suiteFolder() { return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QStringLiteral("KdClock")); }

using kd::fakes::click;
using kd::fakes::kLongWait;
using kd::fakes::settled;
using kd::fakes::xdotool;

int lightness(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }

}  // namespace

class ClockX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        ASSERT_TRUE(QFile::exists(QDir(suiteFolder()).filePath(QStringLiteral("KdClock"))));
    }
};

TEST_F(ClockX11Test, ShowsARoundClockWithTheTimeAndLetsClicksThroughOutsideTheCircle)
{
    kd::fakes::ScopedServices fakes;
    kd::fakes::FakeSystemClock systemClock;
    fakes.clock.time = QDateTime(QDate(2026, 5, 4), QTime(10, 8, 30));
    QTemporaryDir dir;
    {
        QFile ini(dir.filePath(QStringLiteral("KdClock.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Form1]\r\nLeft=100\r\nTop=100\r\n[Flag]\r\n8=15\r\n");
    }
    // A magenta window under the clock that counts the presses it receives.
    kd::fakes::PressCounter beneath(QRect(60, 60, 250, 250), QColor(255, 0, 255));
    ASSERT_TRUE(beneath.showAndWait());
    TKdClock1::Setup setup;
    setup.systemClock = &systemClock;
    setup.settingsFile = dir.filePath(QStringLiteral("KdClock.ini"));
    setup.pictureFolder = suiteFolder();
    TKdClock1 form(setup);
    form.show();
    const WId id = form.winId();
    ASSERT_TRUE(kd::fakes::waitForReadyWindow([id](const kd::fakes::ShownWindow& w) { return w.id == id; }));
    ASSERT_EQ(form.pos(), QPoint(100, 100));

    const QImage screen = kd::fakes::screenShot();
    kd::fakes::keepScreenShot(screen.copy(50, 50, 250, 250), QStringLiteral("kdclock-x11.png"));
    auto at = [&](QPoint p) { return screen.pixel(QPoint(100, 100) + p); };

    // Round: the corners of the square show the window beneath, the rim shows the frame.
    for (QPoint corner : {QPoint(2, 2), QPoint(147, 2), QPoint(2, 147), QPoint(147, 147)})
        EXPECT_EQ(at(corner), qRgb(255, 0, 255)) << corner.x() << "," << corner.y();
    EXPECT_NE(at(QPoint(75, 3)), qRgb(255, 0, 255));

    // 10:08:30: the hands are dark along their way from the centre; the mirrored points are face.
    const kd::clock::HandTips tips = kd::clock::handTips(QTime(10, 8, 30), 40);
    const QPoint centre(73, 73);
    for (int i = 0; i < 3; ++i) {
        const QPoint along = centre + (tips.tip[i] - centre) * 3 / 4;
        const QPoint mirror = centre - (tips.tip[i] - centre) * 3 / 4;
        EXPECT_LT(lightness(at(along)), 90) << "hand " << i;
        EXPECT_GT(lightness(at(mirror)), 150) << "hand " << i;
    }
    EXPECT_EQ(at(centre), qRgb(255, 255, 255));  // inside the cap

    // A click outside the circle reaches the window beneath; one on the face does not.
    ASSERT_TRUE(click(QPoint(103, 103)));
    ASSERT_TRUE(settled(beneath));
    EXPECT_EQ(beneath.presses, 1);
    ASSERT_TRUE(click(QPoint(140, 175)));
    ASSERT_TRUE(settled(beneath));
    EXPECT_EQ(beneath.presses, 1);
    EXPECT_EQ(form.pos(), QPoint(100, 100));  // a click without a move leaves it where it was
}

TEST_F(ClockX11Test, TheProgramPullsItselfOnScreenAndSavesWhenAskedToClose)
{
    // A copy of the program, so that its settings file lies in a folder of the test's own.
    kd::testing::ProgramUnderTest program(QStringLiteral("KdClock"));
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(program.writeFile(QStringLiteral("KdClock.ini"),
                                  "[Form1]\r\nLeft=3000\r\nTop=-50\r\n[Flag]\r\n5=50\r\n"));
    ASSERT_FALSE(kd::x11::findClass(QStringLiteral("TKdClock1"))) << "a clock runs already";

    QProcess& clock = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow(QStringLiteral("TKdClock1")));

    // A second start ends at once.
    QProcess& second = program.start();
    EXPECT_TRUE(program.ends(second, 5000));
    EXPECT_EQ(second.exitCode(), 0);

    // The about box is open, from the menu, when the close request comes: the box goes, then
    // the clock, which saves.
    const QSize screen = kd::primaryScreenSize();
    ASSERT_TRUE(kd::fakes::openMenuAt(QPoint(screen.width() - 75, 75)));
    ASSERT_TRUE(xdotool({"key", "v"}));
    EXPECT_TRUE(kd::fakes::waitForReadyWindow(kd::fakes::titled(QStringLiteral("バージョン情報"))));

    EXPECT_TRUE(kd::services().windows->requestClose(QStringLiteral("TKdClock1"), kLongWait));
    ASSERT_TRUE(kd::fakes::processEnds(clock, kLongWait));
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0);

    // Pulled back at load onto the screen, and saved that way by the close request.
    const kd::IniFile ini = program.settings();
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), -1), screen.width() - 150);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Top"), -1), 0);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Flag"), QStringLiteral("5"), -1), 50);
    EXPECT_EQ(ini.readString(QStringLiteral("SNTP"), QStringLiteral("Server")), QStringLiteral("ntp.nict.jp"));
}

TEST_F(ClockX11Test, StartedAlwaysOnTopItHasNoTaskbarOrPagerEntry)
{
    kd::testing::ProgramUnderTest program(QStringLiteral("KdClock"));
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(program.writeFile(QStringLiteral("KdClock.ini"), "[Flag]\r\n2=1\r\n"));
    ASSERT_FALSE(kd::x11::findClass(QStringLiteral("TKdClock1"))) << "a clock runs already";
    QProcess& clock = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow(QStringLiteral("TKdClock1")));

    const QString window = program.visibleWindow(QStringLiteral("TKdClock1"));
    const QString state = kd::fakes::runTool(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"});
    for (const char* s : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(state.contains(QLatin1String(s))) << s << " in " << state.toStdString();

    EXPECT_TRUE(kd::services().windows->requestClose(QStringLiteral("TKdClock1"), kLongWait));
    ASSERT_TRUE(kd::fakes::processEnds(clock, kLongWait));
}

TEST_F(ClockX11Test, ASaveOverTheFileSizeLimitIsReportedAndTheClockLivesOn)
{
    kd::testing::ProgramUnderTest program(QStringLiteral("KdClock"));
    ASSERT_TRUE(program.isValid());
    const QByteArray stored = "[Form1]\r\nLeft=100\r\nTop=100\r\n";
    ASSERT_TRUE(program.writeFile(QStringLiteral("KdClock.ini"), stored));
    ASSERT_FALSE(kd::x11::findClass(QStringLiteral("TKdClock1"))) << "a clock runs already";
    // Files may not grow beyond 64 bytes (ulimit -f): the settings the clock saves are longer.
    QProcess& clock = program.start({}, [] {
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_TRUE(program.waitForVisibleWindow(QStringLiteral("TKdClock1")));

    // Asked to close, it saves; the save fails, and the clock says so and waits for the OK. The
    // box is the program's window captioned with its title that is not the clock itself.
    const QString face = program.visibleWindow(QStringLiteral("TKdClock1"));
    ASSERT_TRUE(kd::x11::sendCloseRequest(kd::x11::findClass(QStringLiteral("TKdClock1"))));
    const qint64 pid = clock.processId();
    kd::fakes::ShownWindow box;
    ASSERT_TRUE(kd::fakes::waitFor([&] {
        box = kd::fakes::shownWindow([&](const kd::fakes::ShownWindow& w) {
            return w.pid == pid && w.title.contains(QStringLiteral("ポムニクロック")) && w.idText() != face;
        });
        return box || clock.state() == QProcess::NotRunning;
    }, kLongWait));
    EXPECT_TRUE(box) << "no error box";
    EXPECT_EQ(clock.state(), QProcess::Running) << "the clock did not live on";
    if (box) {
        ASSERT_TRUE(settled(box.id));
        ASSERT_TRUE(xdotool({"windowfocus", "--sync", box.idText()}));
        ASSERT_TRUE(xdotool({"key", "Return"}));
    }
    ASSERT_TRUE(kd::fakes::processEnds(clock, kLongWait));
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0);
    QFile ini(program.settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), stored);  // the old file, whole
}
