// On a Wayland desktop the programs run on XWayland, so that their windows keep what X11 gives
// them: a class that other programs find, and with it the end of a second start.
//
// scripts/test.sh starts weston (headless, with XWayland) and names its sockets in
// KD_WAYLAND_DISPLAY and KD_XWAYLAND_DISPLAY. This test, and the programs it starts, see a Wayland
// session as a desktop's login would give it, with no platform chosen.

#include "Application.h"
#include "ProgramUnderTest.h"
#include "x11/X11.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

bool g_wayland = false;

TEST(WaylandDesktop, ProgramsRunOnXWaylandAndASecondStartEndsAtOnce)
{
    if (!g_wayland) GTEST_SKIP() << "no Wayland desktop (weston) was started";
    // This process chose X11 as the programs do.
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(kd::x11::available());

    kd::testing::ProgramUnderTest clock(QStringLiteral("KdClock"));
    ASSERT_TRUE(clock.isValid());
    QProcess& first = clock.start();
    ASSERT_TRUE(clock.waitForClass(QStringLiteral("TKdClock1")));
    EXPECT_TRUE(clock.waitForVisibleWindow(QStringLiteral("TKdClock1")));

    QProcess& second = clock.start();
    ASSERT_TRUE(clock.ends(second, 5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    EXPECT_TRUE(kd::x11::sendCloseRequest(kd::x11::findClass(QStringLiteral("TKdClock1"))));
    EXPECT_TRUE(clock.ends(first));
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray wayland = qgetenv("KD_WAYLAND_DISPLAY");
    const QByteArray xwayland = qgetenv("KD_XWAYLAND_DISPLAY");
    if (!wayland.isEmpty() && !xwayland.isEmpty()) {
        g_wayland = true;
        qputenv("WAYLAND_DISPLAY", wayland);
        qputenv("DISPLAY", xwayland);
        qputenv("XDG_SESSION_TYPE", "wayland");
        qunsetenv("QT_QPA_PLATFORM");
    }
    kd::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
