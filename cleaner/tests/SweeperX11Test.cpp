// The cleaner on a real X display (the test's own Xvfb), driven as a user would: a desktop-type
// window of the test's own hidden and shown from the menu, the root window given the chosen
// wallpaper, clicks on white falling through, a drag with the hand, and a close that saves.
// The program runs with a temporary home and no desktop session, so it reaches no real desktop.

#include "CharacterWindow.h"
#include "Picture.h"
#include "TempHome.h"
#include "X11DesktopLook.h"
#include "testing/ProgramUnderTest.h"
#include "testing/X11TestTools.h"
#include "x11/Desktop.h"
#include "x11/X11.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QPalette>
#include <QProcess>
#include <gtest/gtest.h>

#include <map>

namespace {

using kd::fakes::kLongWait;
using kd::fakes::settled;
using kd::fakes::waitFor;
using kd::fakes::xdotool;

const QString kClass = QStringLiteral("TKdSweeper1");

// Unsets the variables that name a desktop session while it lives, so the program finds no
// desktop settings to change and uses the root window of the test's display.
class NoDesktopSession {
public:
    NoDesktopSession()
    {
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GDMSESSION", "DBUS_SESSION_BUS_ADDRESS"}) {
            saved_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
            qunsetenv(name);
        }
    }
    ~NoDesktopSession()
    {
        for (const auto& [name, value] : saved_)
            if (value.first) qputenv(name.c_str(), value.second);
    }

private:
    std::map<std::string, std::pair<bool, QByteArray>> saved_;
};

// The desktop's icon layer as a file manager makes it: a window of the desktop type. (Qt 6.4
// leaves out the desktop type of Qt::WA_X11NetWmWindowTypeDesktop, so xprop sets it.)
class FakeDesktopWindow : public QWidget {
public:
    explicit FakeDesktopWindow(const QRect& at = QRect(620, 420, 300, 200))
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(40, 120, 60));
        setPalette(p);
        setGeometry(at);
    }
    bool makeDesktopType()
    {
        int code = -1;
        kd::fakes::runTool(QStringLiteral("xprop"),
                           {QStringLiteral("-id"), QString::number(winId()), QStringLiteral("-f"),
                            QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("32a"), QStringLiteral("-set"),
                            QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("_NET_WM_WINDOW_TYPE_DESKTOP")},
                           &code);
        return code == 0;
    }
};

// The whole screen, as a file manager's desktop (pcmanfm --desktop) covers it.
QRect wholeScreen() { return QGuiApplication::primaryScreen()->geometry(); }

bool mapped(unsigned long window)
{
    return bool(kd::fakes::shownWindow([window](const kd::fakes::ShownWindow& w) { return w.id == window; }));
}

int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Opens the character's menu with the right button on her face (she stands at `at`) and chooses
// an item by its access key.
bool menuKey(QPoint at, const QString& key)
{
    return kd::fakes::openMenuAt(at + QPoint(56, 60)) && xdotool({"key", key});
}

}  // namespace

class SweeperX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        ASSERT_FALSE(kd::x11::findClass(kClass)) << "a cleaner runs already";
    }
    kd::testing::TempHome home;
    NoDesktopSession session;
};

TEST_F(SweeperX11Test, HidesAndShowsTheDesktopWindowAndPutsTheWallpaperOnTheRoot)
{
    FakeDesktopWindow desktop;
    desktop.show();
    ASSERT_TRUE(desktop.makeDesktopType());
    ASSERT_TRUE(waitFor([&] { return kd::x11::desktopTypeWindows().contains(desktop.winId()); }, kLongWait));
    ASSERT_TRUE(waitFor([&] { return mapped(desktop.winId()); }, kLongWait));

    kd::testing::ProgramUnderTest program(QStringLiteral("KdSweeper"));
    ASSERT_TRUE(program.isValid());
    const QPoint at(100, 100);
    ASSERT_TRUE(program.writeFile(QStringLiteral("KdSweeper.ini"), "[Form1]\r\nLeft=100\r\nTop=100\r\n"));
    program.start();
    ASSERT_TRUE(program.waitForVisibleWindow(kClass));

    // お片づけ: the desktop's window goes; 元に戻す: it comes back.
    ASSERT_TRUE(menuKey(at, "e"));
    EXPECT_TRUE(waitFor([&] { return !mapped(desktop.winId()); }, kLongWait));
    ASSERT_TRUE(menuKey(at, "e"));
    EXPECT_TRUE(waitFor([&] { return mapped(desktop.winId()); }, kLongWait));

    // 壁紙の模様替え → Image3: the root window shows paper03.jpg, zoomed to cover the screen.
    const unsigned long before = kd::x11::rootPictureId();
    ASSERT_TRUE(menuKey(at, "f"));
    ASSERT_TRUE(kd::fakes::waitForMenus(2));  // the submenu of pictures
    ASSERT_TRUE(xdotool({"key", "Down", "Down", "Return"}));
    ASSERT_TRUE(waitFor([&] { return kd::x11::rootPictureId() != before && kd::x11::rootPictureId() != 0; },
                        kLongWait));
    ASSERT_TRUE(kd::fakes::waitForNoMenu());
    const kd::PictureResult paper = kd::loadPicture(program.path(QStringLiteral("wall/paper03.jpg")));
    ASSERT_FALSE(paper.image.isNull());
    QImage shot;
    QImage expected;
    // The root's picture is set at once; the server shows it where no window stands.
    ASSERT_TRUE(waitFor([&] {
        shot = kd::fakes::screenShot();
        expected = kd::X11DesktopLook::zoomed(paper.image, shot.size()).convertToFormat(QImage::Format_RGB32);
        return distance(shot.pixel(400, 300), expected.pixel(400, 300)) < 12;
    }, kLongWait));
    kd::fakes::keepScreenShot(shot, QStringLiteral("kdsweeper-x11.png"));
    int checked = 0;
    for (QPoint p : {QPoint(20, 600), QPoint(400, 300), QPoint(300, 700), QPoint(520, 80), QPoint(950, 740)}) {
        EXPECT_LT(distance(shot.pixel(p), expected.pixel(p)), 12) << p.x() << "," << p.y();
        ++checked;
    }
    EXPECT_EQ(checked, 5);
    // The character stands on it, unchanged.
    EXPECT_NE(shot.pixel(at + QPoint(56, 56)), expected.pixel(at + QPoint(56, 56)));
}

TEST_F(SweeperX11Test, WhiteLetsClicksThroughTheHandDragsAndACloseRequestSaves)
{
    kd::fakes::PressCounter beneath;
    beneath.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    beneath.setGeometry(80, 80, 200, 200);
    ASSERT_TRUE(beneath.showAndWait());

    kd::testing::ProgramUnderTest program(QStringLiteral("KdSweeper"));
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(program.writeFile(QStringLiteral("KdSweeper.ini"), "[Form1]\r\nLeft=100\r\nTop=100\r\n[Flag]\r\n2=1\r\n"));
    QProcess& sweeper = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow(kClass));

    // A second start ends at once.
    QProcess& second = program.start();
    EXPECT_TRUE(program.ends(second, 5000));

    // The white corner lets the click through to the window beneath; her apron does not.
    ASSERT_TRUE(kd::fakes::click(QPoint(103, 103)));
    ASSERT_TRUE(settled(beneath));
    EXPECT_EQ(beneath.presses, 1);
    ASSERT_TRUE(kd::fakes::click(QPoint(156, 210)));
    ASSERT_TRUE(settled(beneath));
    EXPECT_EQ(beneath.presses, 1);

    // Dragged by her apron with the left button: she follows the pointer step by step.
    QList<QPoint> steps;
    for (int step = 1; step <= 10; ++step) steps << QPoint(156 + step * 20, 210 + step * 10);
    QPoint at;
    EXPECT_TRUE(kd::fakes::dragWindow(kClass, QPoint(156, 210), steps, kLongWait, &at))
        << "at " << at.x() << "," << at.y();

    // The launcher's way to close it: the settings go back with the new place and the flag.
    ASSERT_TRUE(kd::x11::sendCloseRequest(kd::x11::findClass(kClass)));
    ASSERT_TRUE(program.ends(sweeper));
    const kd::IniFile ini = program.settings();
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), 0), 300);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Top"), 0), 200);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Flag"), QStringLiteral("2"), 0), 1);
}

TEST_F(SweeperX11Test, ADesktopWindowCoveringTheScreenIsFound)
{
    EXPECT_FALSE(kd::x11::desktopWindowsCoverScreen());
    FakeDesktopWindow small;  // a desktop widget, say
    small.show();
    ASSERT_TRUE(small.makeDesktopType());
    ASSERT_TRUE(waitFor([&] { return mapped(small.winId()); }));
    EXPECT_FALSE(kd::x11::desktopWindowsCoverScreen());

    // A plain window over the screen is no desktop.
    kd::fakes::PressCounter plain(wholeScreen(), Qt::gray);
    plain.show();
    ASSERT_TRUE(waitFor([&] { return mapped(plain.winId()); }));
    EXPECT_FALSE(kd::x11::desktopWindowsCoverScreen());
    plain.hide();

    // Three quarters of the screen hide the picture; a third does not; hidden, it hides nothing.
    const QRect screen = wholeScreen();
    FakeDesktopWindow desktop(QRect(0, 0, screen.width(), screen.height() * 3 / 4));
    desktop.show();
    ASSERT_TRUE(desktop.makeDesktopType());
    EXPECT_TRUE(waitFor([] { return kd::x11::desktopWindowsCoverScreen(); }));
    desktop.setGeometry(0, 0, screen.width(), screen.height() / 3);
    EXPECT_TRUE(waitFor([] { return !kd::x11::desktopWindowsCoverScreen(); }));
    desktop.setGeometry(screen);
    EXPECT_TRUE(waitFor([] { return kd::x11::desktopWindowsCoverScreen(); }));
    desktop.hide();
    EXPECT_TRUE(waitFor([] { return !kd::x11::desktopWindowsCoverScreen(); }));
}

TEST_F(SweeperX11Test, AWallpaperUnderADesktopWindowCoveringTheScreenIsSaidToBeHidden)
{
    FakeDesktopWindow desktop(wholeScreen());
    desktop.show();
    ASSERT_TRUE(desktop.makeDesktopType());
    ASSERT_TRUE(waitFor([] { return kd::x11::desktopWindowsCoverScreen(); }));

    kd::testing::ProgramUnderTest program(QStringLiteral("KdSweeper"));
    ASSERT_TRUE(program.isValid());
    const QPoint at(100, 100);
    ASSERT_TRUE(program.writeFile(QStringLiteral("KdSweeper.ini"), "[Form1]\r\nLeft=100\r\nTop=100\r\n"));
    QProcess& sweeper = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow(kClass));

    // 壁紙の模様替え → Image2: set beneath, and a box says where to change it instead.
    const unsigned long before = kd::x11::rootPictureId();
    ASSERT_TRUE(menuKey(at, "f"));
    ASSERT_TRUE(kd::fakes::waitForMenus(2));  // the submenu of pictures
    ASSERT_TRUE(xdotool({"key", "Down", "Return"}));
    ASSERT_TRUE(waitFor([&] { return kd::x11::rootPictureId() != before; }));
    const kd::fakes::ShownWindow shown = kd::fakes::waitForReadyWindow(
        [](const kd::fakes::ShownWindow& w) { return w.form && w.title.startsWith(QStringLiteral("壁紙の模様替え")); });
    ASSERT_TRUE(shown.id);
    const QString box = QString::number(shown.id);
    kd::fakes::screenShot().save(QDir(qEnvironmentVariable("KD_SCREENSHOT_DIR", QDir::tempPath()))
                          .filePath(QStringLiteral("kdsweeper-covered.png")));
    // Its OK button takes Return.
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", box.section(QLatin1Char('\n'), 0, 0)}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    EXPECT_TRUE(waitFor([&] {
        return kd::fakes::runTool(QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("壁紙の模様替え")})
            .isEmpty();
    }));
    ASSERT_TRUE(kd::x11::sendCloseRequest(kd::x11::findClass(kClass)));
    EXPECT_TRUE(program.ends(sweeper, 5000));
}

TEST_F(SweeperX11Test, AGnomeThatKeepsNoSettingGetsThePictureOnTheRootWindow)
{
    // gsettings of a GNOME session without its settings service: every "set" says yes on exit
    // and keeps nothing. It stands first on the program's PATH.
    QTemporaryDir tools;
    QFile gsettings(tools.filePath(QStringLiteral("gsettings")));
    ASSERT_TRUE(gsettings.open(QIODevice::WriteOnly));
    gsettings.write("#!/bin/sh\n"
                    "echo \"$*\" >> \"$(dirname \"$0\")/ran\"\n"
                    "case \"$1 $3\" in\n"
                    "  'get picture-options') echo \"'zoom'\" ;;\n"
                    "  'get picture-uri') echo \"'file:///usr/share/backgrounds/old.jpg'\" ;;\n"
                    "  'set '*) echo 'failed to commit changes to dconf' >&2 ;;\n"
                    "  *) exit 1 ;;\n"
                    "esac\n");
    gsettings.close();
    gsettings.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()) + ':' + path);
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");

    kd::testing::ProgramUnderTest program(QStringLiteral("KdSweeper"));
    ASSERT_TRUE(program.isValid());
    const QPoint at(100, 100);
    ASSERT_TRUE(program.writeFile(QStringLiteral("KdSweeper.ini"), "[Form1]\r\nLeft=100\r\nTop=100\r\n"));
    QProcess& sweeper = program.start();
    qputenv("PATH", path);
    qunsetenv("XDG_CURRENT_DESKTOP");
    ASSERT_TRUE(program.waitForVisibleWindow(kClass));

    const unsigned long before = kd::x11::rootPictureId();
    ASSERT_TRUE(menuKey(at, "f"));
    ASSERT_TRUE(kd::fakes::waitForMenus(2));  // the submenu of pictures
    ASSERT_TRUE(xdotool({"key", "Return"}));  // Image1
    EXPECT_TRUE(waitFor([&] { return kd::x11::rootPictureId() != before && kd::x11::rootPictureId() != 0; }));
    QFile ran(tools.filePath(QStringLiteral("ran")));
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    const QByteArray commands = ran.readAll();
    EXPECT_TRUE(commands.contains("set org.gnome.desktop.background picture-uri file://")) << commands.constData();
    EXPECT_TRUE(commands.contains("get org.gnome.desktop.background picture-uri\n")) << commands.constData();
    ASSERT_TRUE(kd::x11::sendCloseRequest(kd::x11::findClass(kClass)));
    EXPECT_TRUE(program.ends(sweeper, 5000));
}
