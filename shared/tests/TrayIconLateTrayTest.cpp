// A program whose tray is not there yet: it runs on without its icon, docks it when a tray starts,
// and docks it again when the tray restarts. Runs on an X server of its own, so that it can start
// and stop the tray itself.
#include "TrayIcon.h"
#include "X11TestTools.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace kd;

namespace {

pid_t spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
    return pid;
}

// A process of the test's own, ended by its id when the test is done with it.
struct Child {
    pid_t pid = 0;
    ~Child() { stop(); }
    void stop()
    {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = 0;
    }
};

using fakes::kLongWait;
using fakes::waitFor;

std::vector<std::string> trayerCommand()
{
    return {"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200",
            "--height", "30", "--SetDockType", "false"};
}

QRgb screenPixel(QPoint p)
{
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1);
    return shot.toImage().pixel(0, 0) | 0xFF000000;
}

TEST(TrayIconLateTray, DocksWhenATrayStartsAndAgainWhenItRestarts)
{
    // An X server of our own, on a display number of the range kept for such tests.
    int display = 0;
    Child xvfb;
    Child tray;  // ends before the X server, after the application below
    // The server writes its process id into the display's lock file once it is up; another test
    // may take a number at the same moment, and then ours gives up and the next number is tried.
    for (int n = 120; n < 140 && !display; ++n) {
        QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(n));
        if (lock.exists()) continue;
        xvfb.pid = spawn({"Xvfb", ":" + std::to_string(n), "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        ASSERT_GT(xvfb.pid, 0) << "Xvfb cannot be started";
        const bool ours = waitFor([&] {
            if (lock.open(QIODevice::ReadOnly)) {
                const bool mine = lock.readAll().trimmed().toInt() == xvfb.pid;
                lock.close();
                if (mine) return true;
            }
            if (waitpid(xvfb.pid, nullptr, WNOHANG) != xvfb.pid) return false;
            xvfb.pid = 0;  // gave up, and is gone
            return true;
        }, kLongWait);
        if (ours && xvfb.pid) display = n;
        else xvfb.stop();
    }
    ASSERT_NE(display, 0) << "no free display";
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(socket); }, kLongWait)) << "Xvfb did not start";
    setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");

    {
        int argc = 1;
        char name[] = "TrayIconLateTrayTest";
        char* argv[] = {name, nullptr};
        QApplication app(argc, argv);
        auto form = std::make_unique<QWidget>();
        auto* icon = new TTrayIcon(form.get());
        int changes = 0;
        QObject::connect(icon, &TTrayIcon::dockedChanged, [&] { ++changes; });
        QPixmap red(16, 16);
        red.fill(Qt::red);
        icon->SetIcon(QIcon(red));
        EXPECT_NO_THROW(icon->SetVisible(true));
        EXPECT_TRUE(icon->Visible());
        EXPECT_TRUE(icon->isAdded());
        fakes::serve(500);  // no tray: nothing to dock into meanwhile
        EXPECT_FALSE(icon->isDocked());
        EXPECT_EQ(changes, 0);

        tray.pid = spawn(trayerCommand());
        ASSERT_GT(tray.pid, 0);
        EXPECT_TRUE(waitFor([&] { return icon->isDocked(); })) << "not docked when the tray came";
        EXPECT_TRUE(waitFor([&] { return screenPixel(icon->geometry().center()) == QColor(Qt::red).rgb(); }));
        EXPECT_EQ(changes, 1);

        const QPoint where = icon->geometry().center();
        tray.stop();
        EXPECT_TRUE(waitFor([&] { return !icon->isDocked(); })) << "still docked in a dead tray";
        // The server hands the tray's windows back to the root where they stood: ours must hide.
        EXPECT_TRUE(fakes::settled(*form));  // what came with the tray's end has been handled
        EXPECT_NE(screenPixel(where), QColor(Qt::red).rgb()) << "the icon shows on the root";

        tray.pid = spawn(trayerCommand());
        EXPECT_TRUE(waitFor([&] { return icon->isDocked(); })) << "not docked in the new tray";
        EXPECT_TRUE(waitFor([&] { return screenPixel(icon->geometry().center()) == QColor(Qt::red).rgb(); }));
        EXPECT_EQ(changes, 3);

        form.reset();
    }
}

}  // namespace
