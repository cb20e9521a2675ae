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
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <sys/resource.h>
#include <memory>

namespace {

QString suiteFolder() { return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QStringLiteral("KdClock")); }

using kd::fakes::serve;

void xdotool(const QStringList& args)
{
    ASSERT_TRUE(kd::fakes::xdotool(args)) << args.join(' ').toStdString();
}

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
    beneath.show();
    TKdClock1::Setup setup;
    setup.systemClock = &systemClock;
    setup.settingsFile = dir.filePath(QStringLiteral("KdClock.ini"));
    setup.pictureFolder = suiteFolder();
    TKdClock1 form(setup);
    form.show();
    serve(600);
    ASSERT_EQ(form.pos(), QPoint(100, 100));

    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    screen.copy(50, 50, 250, 250).save(QDir(qEnvironmentVariable("KD_SCREENSHOT_DIR", QDir::tempPath()))
                                           .filePath(QStringLiteral("kdclock-x11.png")));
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
    xdotool({"mousemove", "103", "103", "click", "1"});
    serve(300);
    EXPECT_EQ(beneath.presses, 1);
    xdotool({"mousemove", "140", "175", "click", "1"});
    serve(300);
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
    ASSERT_TRUE(program.waitForClass(QStringLiteral("TKdClock1"), 5000));
    QThread::msleep(300);

    // A second start ends at once.
    QProcess& second = program.start();
    EXPECT_TRUE(program.ends(second, 5000));
    EXPECT_EQ(second.exitCode(), 0);

    // The about box is open, from the menu, when the close request comes: the box goes, then
    // the clock, which saves.
    const QSize screen = kd::primaryScreenSize();
    xdotool({"mousemove", QString::number(screen.width() - 75), "75", "click", "3"});
    QThread::msleep(300);
    xdotool({"key", "v"});
    QElapsedTimer t;
    t.start();
    bool aboutShown = false;
    while (!aboutShown && t.elapsed() < 5000) {
        QProcess search;
        search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "バージョン情報"});
        search.waitForFinished();
        aboutShown = !search.readAllStandardOutput().trimmed().isEmpty();
        if (!aboutShown) QThread::msleep(50);
    }
    EXPECT_TRUE(aboutShown);

    EXPECT_TRUE(kd::services().windows->requestClose(QStringLiteral("TKdClock1"), 5000));
    ASSERT_TRUE(kd::fakes::processEnds(clock, 5000));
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
    ASSERT_TRUE(program.waitForVisibleWindow(QStringLiteral("TKdClock1"), 5000));

    const QString window = program.visibleWindow(QStringLiteral("TKdClock1"));
    const QString state = kd::fakes::runTool(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"});
    for (const char* s : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(state.contains(QLatin1String(s))) << s << " in " << state.toStdString();

    EXPECT_TRUE(kd::services().windows->requestClose(QStringLiteral("TKdClock1"), 5000));
    ASSERT_TRUE(kd::fakes::processEnds(clock, 5000));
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
    ASSERT_TRUE(program.waitForVisibleWindow(QStringLiteral("TKdClock1"), 5000));

    // Asked to close, it saves; the save fails, and the clock says so and waits for the OK. The
    // box is the program's window captioned with its title that is not the clock itself.
    const QString face = program.visibleWindow(QStringLiteral("TKdClock1"));
    ASSERT_TRUE(kd::x11::sendCloseRequest(kd::x11::findClass(QStringLiteral("TKdClock1"))));
    QString box;
    const bool boxShown = kd::fakes::waitFor([&] {
        const QStringList found = kd::fakes::runTool(
            QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(clock.processId()),
                                        "--name", "ポムニクロック"}).split('\n', Qt::SkipEmptyParts);
        box.clear();
        for (const QString& w : found)
            if (w != face) box = w;
        return !box.isEmpty() || clock.state() == QProcess::NotRunning;
    }, 5000) && !box.isEmpty();
    EXPECT_TRUE(boxShown) << "no error box";
    EXPECT_EQ(clock.state(), QProcess::Running) << "the clock did not live on";
    if (boxShown) {
        xdotool({"windowfocus", "--sync", box});
        xdotool({"key", "Return"});
    }
    ASSERT_TRUE(kd::fakes::processEnds(clock, 5000));
    EXPECT_EQ(clock.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(clock.exitCode(), 0);
    QFile ini(program.settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), stored);  // the old file, whole
}
