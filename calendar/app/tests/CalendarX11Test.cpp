// The calendar on a real X display: its three shapes as they show over another window, clicks on
// the lime that reach that window, the menu under the right button, and the program itself
// started twice and closed by another process while its planner is open.

#include "CharacterWindow.h"
#include "DateText.h"
#include "IniFile.h"
#include "KdCalendar1.h"
#include "Services.h"
#include "TImage.h"
#include "WindowFixture.h"
#include "testing/ProgramUnderTest.h"
#include "testing/X11TestTools.h"
#include "x11/X11.h"

#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QPushButton>
#include <QToolTip>

using namespace calendar_test;
using kd::fakes::kLongWait;
using kd::fakes::settled;

namespace {

const QRgb kBeneath = qRgb(255, 0, 255);

QImage screenShot(const char* name)
{
    const QImage shot = kd::fakes::screenShot();
    kd::fakes::keepScreenShot(shot.copy(50, 50, 340, 440), QLatin1String(name));
    return shot;
}

class CalendarX11 : public CalendarWindow {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X display";
        CalendarWindow::SetUp();
    }
    void showAt(QPoint p)
    {
        writeIni(QStringLiteral("[Form1]\r\nLeft=%1\r\nTop=%2\r\n[Form2]\r\nLeft=%1\r\nTop=%2\r\n")
                     .arg(p.x()).arg(p.y()).toUtf8().constData());
        show();
        const WId id = form->winId();
        ASSERT_TRUE(kd::fakes::waitForReadyWindow([id](const kd::fakes::ShownWindow& w) { return w.id == id; }));
        ASSERT_EQ(form->pos(), p);
    }
    // Clicks at a point of the screen and waits until this process has handled the click.
    void clickAt(QPoint screenPoint, int button)
    {
        ASSERT_TRUE(kd::fakes::click(screenPoint, button));
        ASSERT_TRUE(settled(*form));
    }
};

TEST_F(CalendarX11, ThreeShapesOverAnotherWindowAndClicksOnTheLimeGoThrough)
{
    kd::fakes::PressCounter beneath(QRect(50, 50, 340, 440), QColor(kBeneath));
    ASSERT_TRUE(beneath.showAndWait());
    const QPoint o(100, 100);
    showAt(o);

    QImage shot = screenShot("kdcalendar-normal.png");
    auto at = [&](QPoint p) { return shot.pixel(o + p); };
    EXPECT_EQ(at(QPoint(60, 195)), kBeneath);    // lime left of the year
    EXPECT_EQ(at(QPoint(120, 332)), kBeneath);   // lime below the grid
    EXPECT_NE(at(QPoint(120, 90)), kBeneath);    // the picture
    EXPECT_NE(at(QPoint(110, 250)), kBeneath);   // the grid
    EXPECT_NE(at(QPoint(230, 210)), kBeneath);   // the "■" button
    int yearInk = 0;                             // the year's digits, not their ground
    for (int y = 183; y < 197; ++y)
        for (int x = 168; x < 200; ++x) yearInk += at(QPoint(x, y)) == qRgb(0, 0, 0);
    EXPECT_GT(yearInk, 20);

    // A click on the lime reaches the window beneath; one on the picture does not, and without
    // a move the calendar stays where it is.
    clickAt(o + QPoint(60, 195), 1);
    EXPECT_EQ(beneath.presses, 1);
    clickAt(o + QPoint(120, 90), 1);
    EXPECT_EQ(beneath.presses, 1);
    EXPECT_EQ(form->pos(), o);

    // The picture only.
    form->N20Click();
    ASSERT_TRUE(settled(*form));
    shot = screenShot("kdcalendar-picture.png");
    EXPECT_EQ(at(QPoint(110, 250)), kBeneath);
    EXPECT_NE(at(QPoint(120, 90)), kBeneath);
    clickAt(o + QPoint(110, 250), 1);
    EXPECT_EQ(beneath.presses, 2);

    // The compact strip: only the letters of the date and the clock.
    form->N20Click();
    form->N2Click();
    ASSERT_TRUE(settled(*form));
    ASSERT_EQ(form->pos(), o);
    shot = screenShot("kdcalendar-compact.png");
    int ink = 0;
    int through = 0;
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 164; ++x) (at(QPoint(x, y)) == kBeneath ? through : ink)++;
    EXPECT_GT(ink, 150);
    EXPECT_GT(through, 164 * 44 / 2);
    EXPECT_EQ(at(QPoint(120, 90)), kBeneath);  // the picture has gone
    clickAt(o + QPoint(2, 40), 1);
    EXPECT_EQ(beneath.presses, 3);
    form.reset();
}

TEST_F(CalendarX11, TheRightButtonOpensTheMenuOnThePictureAndTheYearButNotOnTheGrid)
{
    const QPoint o(120, 60);
    showAt(o);
    clickAt(o + QPoint(100, 80), 3);
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    EXPECT_LT((form->PopupMenu1->pos() - (o + QPoint(100, 80))).manhattanLength(), 4);
    ASSERT_TRUE(kd::fakes::xdotool({"key", "Escape"}));
    ASSERT_TRUE(kd::fakes::waitFor([&] { return !form->PopupMenu1->isVisible(); }, kLongWait));

    // On a pixel of the year's digits.
    const QRegion year = form->mask() & QRegion(form->Label3->geometry());
    ASSERT_FALSE(year.isEmpty());
    const QRect ink = *year.begin();
    clickAt(o + ink.topLeft(), 3);
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    ASSERT_TRUE(kd::fakes::xdotool({"key", "Escape"}));
    ASSERT_TRUE(kd::fakes::waitFor([&] { return !form->PopupMenu1->isVisible(); }, kLongWait));

    // On the grid: no menu; the day under the pointer is selected.
    const int offset = J(2006, 3, 22) - cal().FirstCellJuliusDay();
    const QRect cell = cal().CellRect(offset % 7, offset / 7 + 1);
    clickAt(o + cal().pos() + cal().contentsRect().topLeft() + cell.center(), 3);
    EXPECT_FALSE(form->PopupMenu1->isVisible());
    EXPECT_EQ(selected(), "2006-3-22");
    form.reset();
}

TEST_F(CalendarX11, TheButtonsHintsShowAgainAfterAClickOnThePictureTheLabelsOrTheGrid)
{
    const QPoint o(140, 80);
    showAt(o);
    // Hints show in the active window, as the user's click makes it.
    form->activateWindow();
    ASSERT_TRUE(kd::fakes::waitFor([this] { return form->isActiveWindow(); }, 5000));
    auto hintOver = [&](QWidget* button) {
        const QPoint at = o + button->geometry().center();
        kd::fakes::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        return kd::fakes::waitFor([button] { return QToolTip::isVisible() && QToolTip::text() == button->toolTip(); }, 8000);
    };
    auto clickOn = [&](QPoint at) {
        kd::fakes::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        ASSERT_TRUE(settled(*form));
        kd::fakes::xdotool({"click", "1"});
        EXPECT_TRUE(kd::fakes::waitFor([] { return !QToolTip::isVisible(); }, 8000));
        ASSERT_TRUE(settled(*form));
    };
    EXPECT_TRUE(hintOver(form->Button3));
    clickOn(o + QPoint(120, 90));  // the picture
    EXPECT_TRUE(hintOver(form->Button1)) << "after a click on the picture";
    const QRegion year = form->mask() & QRegion(form->Label3->geometry());
    ASSERT_FALSE(year.isEmpty());
    clickOn(o + year.begin()->topLeft());  // a letter of the year
    EXPECT_TRUE(hintOver(form->Button2)) << "after a click on the year";
    clickOn(o + form->Calendar1->geometry().center());  // the grid
    EXPECT_TRUE(hintOver(form->Button3)) << "after a click on the grid";
    EXPECT_EQ(form->pos(), o);  // clicks without a move leave the window where it was
    form.reset();
}

TEST_F(CalendarX11, TheProgramEndsAtASecondStartAndClosesItsPlannerFirstWhenAskedToClose)
{
    kd::testing::ProgramUnderTest program(QStringLiteral("KdCalendar"));
    ASSERT_TRUE(program.isValid());
    ASSERT_TRUE(program.writeFile(QStringLiteral("KdCalendar.ini"), "[Form1]\r\nLeft=300\r\nTop=100\r\n"));
    ASSERT_FALSE(kd::x11::findClass(QStringLiteral("TKdCalendar1"))) << "a calendar runs already";

    QProcess& calendar = program.start();
    ASSERT_TRUE(program.waitForVisibleWindow(QStringLiteral("TKdCalendar1")));
    QProcess& second = program.start();
    EXPECT_TRUE(program.ends(second, 5000));
    EXPECT_EQ(second.exitCode(), 0);

    // The planner, opened by a double click on the grid.
    ASSERT_TRUE(kd::fakes::xdotool({"mousemove", "400", "370", "click", "--repeat", "2", "--delay", "80", "1"}));
    EXPECT_TRUE(kd::fakes::waitForReadyWindow(
        [](const kd::fakes::ShownWindow& w) { return w.title.contains(QStringLiteral("の予定表")); }));

    // Asked to close as the launcher asks (the services of this test are fakes).
    ASSERT_TRUE(kd::x11::sendCloseRequest(kd::x11::findClass(QStringLiteral("TKdCalendar1"))));
    ASSERT_TRUE(program.ends(calendar));
    EXPECT_EQ(calendar.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(calendar.exitCode(), 0);
    const kd::IniFile ini = program.settings();
    EXPECT_EQ(ini.readInteger(QStringLiteral("Form1"), QStringLiteral("Left"), -1), 300);
    EXPECT_EQ(ini.readInteger(QStringLiteral("Compact"), QStringLiteral("Flag"), -1), 0);
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("Click")));  // the planner had opened
}

}  // namespace
