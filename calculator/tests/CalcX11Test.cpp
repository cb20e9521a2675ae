// The calculator on a real X display: the program clicked through as a user would, the clipboard,
// a second start, the window's place, and what the screen shows of each panel design.

#include "CalcPictures.h"
#include "CalcTestPictures.h"
#include "KdCalc1.h"
#include "Services.h"
#include "testing/ProgramUnderTest.h"
#include "testing/X11TestTools.h"
#include "x11/X11.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kd::calc;
using kd::fakes::serve;
using kd::fakes::waitFor;

namespace {

using kd::calc::testing::expectedDisplay;
using kd::calc::testing::kTextCells;
using kd::calc::testing::pictureFolder;

QImage expectedCells(const QString& shown) { return expectedDisplay(shown).copy(kTextCells); }

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// The display of a calculator whose window stands at origin, as the screen shows it.
QImage shownCells(QPoint origin)
{
    return screen().copy(kTextCells.translated(origin + kDisplayRect.topLeft()));
}

void xdotool(const QStringList& args)
{
    ASSERT_TRUE(kd::fakes::xdotool(args)) << args.join(' ').toStdString();
}

void clickAt(QPoint p, const char* button = "1")
{
    xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", button});
    serve(60);
}

// Clicks the key buttons, by number, of a calculator at origin.
void clickKeys(QPoint origin, std::initializer_list<int> numbers)
{
    for (const int n : numbers) clickAt(origin + kKeyPlaces[n - 1].Rect.center());
}

// The window of the class: where it stands on the screen, or (-1, -1).
QPoint windowPosition(const QString& className)
{
    const QString window = kd::testing::ProgramUnderTest::visibleWindow(className);
    if (window.isEmpty()) return {-1, -1};
    const QString info = kd::fakes::runTool(QStringLiteral("xdotool"), {"getwindowgeometry", window});
    const int at = info.indexOf(QStringLiteral("Position: "));
    if (at < 0) return {-1, -1};
    const QStringList xy = info.mid(at + 10).section(QLatin1Char(' '), 0, 0).split(QLatin1Char(','));
    return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
}

bool aboutBoxShown()
{
    return !kd::fakes::runTool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "バージョン情報"}).isEmpty();
}

const QRgb kMagenta = qRgb(255, 0, 255);

}  // namespace

class CalcX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        ASSERT_TRUE(QFile::exists(QDir(pictureFolder()).filePath(QStringLiteral("KdCalc"))));
        ASSERT_FALSE(kd::x11::findClass(QStringLiteral("TKdCalc1"))) << "a calculator runs already";
    }

    // A calculator of this process at origin, over a magenta window that counts the clicks
    // falling through; flags: what its settings file holds after the position.
    void showOverBeneath(const QByteArray& flags = {})
    {
        const QString ini = dir.filePath(QStringLiteral("KdCalc.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Form1]\r\nLeft=60\r\nTop=60\r\n" + flags);
        f.close();
        beneath.show();
        TKdCalc1::Setup setup;
        setup.settingsFile = ini;
        setup.pictureFolder = pictureFolder();
        form = std::make_unique<TKdCalc1>(setup);
        form->show();
        serve(500);
        ASSERT_EQ(form->pos(), origin);
    }

    const QPoint origin{60, 60};
    QTemporaryDir dir;
    kd::fakes::PressCounter beneath{QRect(40, 40, 280, 280), QColor(255, 0, 255)};
    std::unique_ptr<TKdCalc1> form;
};

// 12 + 30 = 42 by mouse, copied to the clipboard; a second calculator ends at once, also while
// the first one's about box is open; a dragged window comes back where it was left.
TEST_F(CalcX11Test, TheProgramComputesCopiesAndStaysAlone)
{
    kd::testing::ProgramUnderTest program(QStringLiteral("KdCalc"));
    ASSERT_TRUE(program.isValid());
    QProcess& calc = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow(QStringLiteral("TKdCalc1")));
    serve(300);
    const QPoint home(200, 200);  // no settings file yet
    ASSERT_EQ(windowPosition(QStringLiteral("TKdCalc1")), home);
    EXPECT_EQ(shownCells(home), expectedCells(QStringLiteral("0")));

    // Its taskbar entry stays, under the program's title.
    const QString window = program.visibleWindow(QStringLiteral("TKdCalc1"));
    EXPECT_FALSE(kd::fakes::runTool(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE"})
                     .contains(QStringLiteral("SKIP_TASKBAR")));
    EXPECT_EQ(kd::fakes::runTool(QStringLiteral("xdotool"), {"getwindowname", window}), QStringLiteral("ポムニ電卓"));

    QProcess& second = program.start();
    EXPECT_TRUE(program.ends(second, 5000));

    clickKeys(home, {1, 2, 13, 3, 10, 12});  // 1 2 + 3 0 =
    EXPECT_TRUE(waitFor([&] { return shownCells(home) == expectedCells(QStringLiteral("42")); }, 3000));

    // Copy from the menu: the right button on the panel, then the item's access key.
    QGuiApplication::clipboard()->clear();
    clickAt(home + QPoint(150, 16), "3");
    serve(300);
    xdotool({"key", "c"});
    EXPECT_TRUE(waitFor([] { return QGuiApplication::clipboard()->text() == QStringLiteral("42"); }, 5000))
        << QGuiApplication::clipboard()->text().toStdString();

    // The about box is open: a second calculator still ends at once.
    clickAt(home + QPoint(150, 16), "3");
    serve(300);
    xdotool({"key", "v"});
    ASSERT_TRUE(waitFor(aboutBoxShown, 5000));
    QProcess& third = program.start();
    EXPECT_TRUE(program.ends(third, 5000));
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitFor([] { return !aboutBoxShown(); }, 5000));

    // Dragged by the panel 50 right and 30 down.
    const QPoint grip = home + QPoint(150, 16);
    xdotool({"mousemove", QString::number(grip.x()), QString::number(grip.y()), "mousedown", "1"});
    for (int step = 1; step <= 5; ++step) {
        const QPoint to = grip + QPoint(10 * step, 6 * step);
        xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
        serve(40);
    }
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(waitFor([] { return windowPosition(QStringLiteral("TKdCalc1")) == QPoint(250, 230); }, 3000));

    // The launcher's close request: the settings are saved and the program ends.
    EXPECT_TRUE(kd::services().windows->requestClose(QStringLiteral("TKdCalc1"), 5000));
    ASSERT_TRUE(program.ends(calc, 5000));
    EXPECT_EQ(calc.exitCode(), 0);
    const kd::IniFile ini = program.settings();
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), -1), 250);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Top"), -1), 230);
    EXPECT_EQ(ini.readInteger(QStringLiteral("flg"), QStringLiteral("1"), -1), 0);

    // Started again, it stands where it was left, showing 0.
    QProcess& again = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow(QStringLiteral("TKdCalc1")));
    serve(300);
    EXPECT_EQ(windowPosition(QStringLiteral("TKdCalc1")), QPoint(250, 230));
    EXPECT_EQ(shownCells(QPoint(250, 230)), expectedCells(QStringLiteral("0")));
    EXPECT_TRUE(kd::services().windows->requestClose(QStringLiteral("TKdCalc1"), 5000));
    EXPECT_TRUE(program.ends(again, 5000));
}

// Every design on the screen: lime nowhere, the window beneath showing around the panel and
// taking the clicks there. Each is saved as a screenshot (KD_SCREENSHOT_DIR, else the temporary
// folder).
TEST_F(CalcX11Test, EveryDesignIsKeyedToItsPanel)
{
    showOverBeneath();
    const QDir shots(qEnvironmentVariable("KD_SCREENSHOT_DIR", QDir::tempPath()));

    for (const DesignItem& item : kDesignItems) {
        form->action(QLatin1String(item.Name))->trigger();
        serve(250);
        const QImage shot = screen().copy(QRect(origin, QSize(kPanelSize, kPanelSize)));
        shot.save(shots.filePath(QStringLiteral("kdcalc-design%1.png").arg(item.Design)));
        int lime = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) == qRgb(0, 255, 0)) ++lime;
        EXPECT_EQ(lime, 0) << item.Name;
        for (const QPoint corner : {QPoint(0, 0), QPoint(239, 0), QPoint(0, 239), QPoint(239, 239)})
            EXPECT_EQ(shot.pixel(corner), kMagenta) << item.Name << " " << corner.x() << "," << corner.y();
        for (const QPoint inside : {QPoint(120, 16), QPoint(12, 120), QPoint(230, 120), QPoint(120, 230)})
            EXPECT_NE(shot.pixel(inside), kMagenta) << item.Name << " " << inside.x() << "," << inside.y();
    }

    // A click on a corner reaches the window beneath; one on the panel does not.
    clickAt(origin + QPoint(1, 1));
    EXPECT_EQ(beneath.presses, 1);
    clickAt(origin + QPoint(120, 230));
    EXPECT_EQ(beneath.presses, 1);
    EXPECT_EQ(form->pos(), origin);
}

// A stored design with no picture: the screen shows only the display, the keys and the mascot,
// and clicks where the panel would be go to the window beneath.
TEST_F(CalcX11Test, DesignWithoutPictureLeavesOnlyDisplayKeysAndMascot)
{
    showOverBeneath("[flg]\r\n1=12\r\n");
    const QImage shot = screen().copy(QRect(origin, QSize(kPanelSize, kPanelSize)));
    EXPECT_EQ(shot.pixel(12, 120), kMagenta);
    EXPECT_EQ(shot.pixel(150, 15), kMagenta);
    EXPECT_EQ(shot.copy(kDisplayRect.adjusted(kCellWidth, 0, 0, 0)), expectedCells(QStringLiteral("0")));
    EXPECT_NE(shot.pixel(kKeyPlaces[0].Rect.center()), kMagenta);

    clickAt(origin + QPoint(12, 120));
    EXPECT_EQ(beneath.presses, 1);
    clickKeys(origin, {7});
    EXPECT_EQ(beneath.presses, 1);
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("7"));
}
