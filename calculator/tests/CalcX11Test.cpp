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
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace kd::calc;
using kd::fakes::click;
using kd::fakes::kLongWait;
using kd::fakes::ofClass;
using kd::fakes::screenShot;
using kd::fakes::settled;
using kd::fakes::titled;
using kd::fakes::waitFor;
using kd::fakes::xdotool;

namespace {

using kd::calc::testing::expectedDisplay;
using kd::calc::testing::kTextCells;
using kd::calc::testing::pictureFolder;

QImage expectedCells(const QString& shown) { return expectedDisplay(shown).copy(kTextCells); }

// The display of a calculator whose window stands at origin, as the screen shows it.
QImage shownCells(QPoint origin)
{
    return screenShot().copy(kTextCells.translated(origin + kDisplayRect.topLeft()));
}

// Waits until the display of the calculator at origin shows the text.
bool showsText(QPoint origin, const QString& text)
{
    return waitFor([&] { return shownCells(origin) == expectedCells(text); }, kLongWait);
}

// The shown window of the calculator.
kd::fakes::ShownWindow calculator() { return kd::fakes::shownWindow(ofClass(QStringLiteral("TKdCalc1"))); }

// Clicks the key buttons, by number, of a calculator at origin; each click is handled before the
// next.
void clickKeys(QPoint origin, std::initializer_list<int> numbers, unsigned long window)
{
    for (const int n : numbers) {
        ASSERT_TRUE(click(origin + kKeyPlaces[n - 1].Rect.center()));
        ASSERT_TRUE(settled(window));
    }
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
        ASSERT_TRUE(beneath.showAndWait());
        TKdCalc1::Setup setup;
        setup.settingsFile = ini;
        setup.pictureFolder = pictureFolder();
        form = std::make_unique<TKdCalc1>(setup);
        form->show();
        const WId id = form->winId();
        ASSERT_TRUE(kd::fakes::waitForReadyWindow([id](const kd::fakes::ShownWindow& w) { return w.id == id; }));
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
    const QPoint home(200, 200);  // no settings file yet
    const kd::fakes::ShownWindow window = calculator();
    ASSERT_EQ(window.geometry.topLeft(), home);
    EXPECT_TRUE(showsText(home, QStringLiteral("0")));

    // Its taskbar entry stays, under the program's title.
    EXPECT_FALSE(kd::fakes::runTool(QStringLiteral("xprop"), {"-id", window.idText(), "_NET_WM_STATE"})
                     .contains(QStringLiteral("SKIP_TASKBAR")));
    EXPECT_EQ(window.title, QStringLiteral("ポムニ電卓"));

    QProcess& second = program.start();
    EXPECT_TRUE(program.ends(second, 5000));

    clickKeys(home, {1, 2, 13, 3, 10, 12}, window.id);  // 1 2 + 3 0 =
    EXPECT_TRUE(showsText(home, QStringLiteral("42")));

    // Copy from the menu: the right button on the panel, then the item's access key.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(kd::fakes::openMenuAt(home + QPoint(150, 16)));
    ASSERT_TRUE(xdotool({"key", "c"}));
    EXPECT_TRUE(waitFor([] { return QGuiApplication::clipboard()->text() == QStringLiteral("42"); }, kLongWait))
        << QGuiApplication::clipboard()->text().toStdString();

    // The about box is open: a second calculator still ends at once.
    ASSERT_TRUE(kd::fakes::openMenuAt(home + QPoint(150, 16)));
    ASSERT_TRUE(xdotool({"key", "v"}));
    ASSERT_TRUE(kd::fakes::waitForReadyWindow(titled(QStringLiteral("バージョン情報"))));
    QProcess& third = program.start();
    EXPECT_TRUE(program.ends(third, 5000));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    ASSERT_TRUE(kd::fakes::waitForNoWindow(titled(QStringLiteral("バージョン情報"))));

    // Dragged by the panel 50 right and 30 down; the window follows the pointer step by step.
    const QPoint grip = home + QPoint(150, 16);
    QList<QPoint> steps;
    for (int step = 1; step <= 5; ++step) steps << grip + QPoint(10 * step, 6 * step);
    QPoint at;
    EXPECT_TRUE(kd::fakes::dragWindow(QStringLiteral("TKdCalc1"), grip, steps, kLongWait, &at))
        << "at " << at.x() << "," << at.y();
    EXPECT_TRUE(kd::fakes::waitForWindowAt(QStringLiteral("TKdCalc1"), QPoint(250, 230)));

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
    EXPECT_EQ(calculator().geometry.topLeft(), QPoint(250, 230));
    EXPECT_TRUE(showsText(QPoint(250, 230), QStringLiteral("0")));
    EXPECT_TRUE(kd::services().windows->requestClose(QStringLiteral("TKdCalc1"), 5000));
    EXPECT_TRUE(program.ends(again, 5000));
}

// Every design on the screen: lime nowhere, the window beneath showing around the panel and
// taking the clicks there. Each is saved as a screenshot (KD_SCREENSHOT_DIR, else the temporary
// folder).
TEST_F(CalcX11Test, EveryDesignIsKeyedToItsPanel)
{
    showOverBeneath();

    for (const DesignItem& item : kDesignItems) {
        form->action(QLatin1String(item.Name))->trigger();
        ASSERT_TRUE(settled(*form));  // drawn anew and masked
        const QImage shot = screenShot().copy(QRect(origin, QSize(kPanelSize, kPanelSize)));
        kd::fakes::keepScreenShot(shot, QStringLiteral("kdcalc-design%1.png").arg(item.Design));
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
    ASSERT_TRUE(click(origin + QPoint(1, 1)));
    ASSERT_TRUE(settled(beneath));
    EXPECT_EQ(beneath.presses, 1);
    ASSERT_TRUE(click(origin + QPoint(120, 230)));
    ASSERT_TRUE(settled(beneath));
    EXPECT_EQ(beneath.presses, 1);
    EXPECT_EQ(form->pos(), origin);
}

// A stored design with no picture: the screen shows only the display, the keys and the mascot,
// and clicks where the panel would be go to the window beneath.
TEST_F(CalcX11Test, DesignWithoutPictureLeavesOnlyDisplayKeysAndMascot)
{
    showOverBeneath("[flg]\r\n1=12\r\n");
    const QImage shot = screenShot().copy(QRect(origin, QSize(kPanelSize, kPanelSize)));
    EXPECT_EQ(shot.pixel(12, 120), kMagenta);
    EXPECT_EQ(shot.pixel(150, 15), kMagenta);
    EXPECT_EQ(shot.copy(kDisplayRect.adjusted(kCellWidth, 0, 0, 0)), expectedCells(QStringLiteral("0")));
    EXPECT_NE(shot.pixel(kKeyPlaces[0].Rect.center()), kMagenta);

    ASSERT_TRUE(click(origin + QPoint(12, 120)));
    ASSERT_TRUE(settled(beneath));
    EXPECT_EQ(beneath.presses, 1);
    clickKeys(origin, {7}, form->winId());
    EXPECT_EQ(beneath.presses, 1);
    EXPECT_EQ(form->engine().shownText(), QStringLiteral("7"));
}
