// The three windows on the offscreen platform: first start, the layout switch and what it writes,
// the areas and menu items driving the toggle, the bars' time and the exit.

#include "CharacterWindow.h"
#include "Fakes.h"
#include "Waiting.h"
#include "IniFile.h"
#include "KdLaunch1.h"
#include "KdLaunch2.h"
#include "X11TestTools.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

using namespace kd::launch;

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the real windows with recorded services and a temporary folder for the sounds and settings.
// A test writes its settings first, then calls start(), then acts through areas, menu items or
// moves, and reads the result from the windows, the recorders and the ini file. All three windows
// work on the one toggle held by form1.
class LaunchWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        exeDir = dir.path() + "/";
        for (int n = 1; n <= 4; ++n) {
            QFile f(exeDir + QStringLiteral("snd%1.wav").arg(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("RIFF-") + QByteArray::number(n));
        }
        screen = kd::primaryScreenSize();
    }

    // Has to come before the windows are made, since they take their places and layout from this
    // file. Opening for writing drops the old contents, so a second call replaces the first.
    void writeSettings(const QByteArray& bytes)
    {
        QFile f(exeDir + "KdLaunch.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Makes the three windows as the program does and runs the message loop until the start timer
    // has fired.
    void start()
    {
        form1 = std::make_unique<TKdLaunch1>(exeDir);
        // Both bars are given the round window, so it has to exist before them.
        form2 = std::make_unique<TKdLaunch2>(form1.get());
        form3 = std::make_unique<TKdLaunch3>(form1.get());
        form1->show();
        // The stored layout and the sounds are settled only when this timer has fired; checks made
        // earlier would see a half-started program.
        ASSERT_TRUE(kd::fakes::waitFor([&] { return !form1->Timer1->isActive(); }));
    }

    // The bars go before the round window they were given. Resetting an empty pointer does
    // nothing, so a test may call this itself and the framework may call it again.
    void TearDown() override
    {
        form3.reset();
        form2.reset();
        form1.reset();
    }

    // Opens the file anew at each call, so a value read after a step shows what that step saved.
    kd::IniFile ini() const { return kd::IniFile(exeDir + "KdLaunch.ini"); }

    std::vector<QByteArray> heard() const
    {
        std::vector<QByteArray> out;
        for (const auto& p : fakes.sound.played) out.push_back(p.data);
        return out;
    }

    // Sends the events straight to the widget, without regard to what is on the screen, so areas
    // of a hidden layout can be clicked too.
    static void click(QWidget* w)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // On release the list of buttons still held is empty, because the left one has just gone
        // up.
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }

    // Serves events until no start or close is under way.
    bool settled() const
    {
        // Starts and closes finish through the program's own timing here, so the event loop must
        // run. The result is false if the toggle is still busy at the limit, which is why callers
        // assert it.
        return kd::fakes::waitFor([this] { return !form1->Toggle.busy(); }, 10000);
    }

    // Declared first and so destroyed last: the windows can use the fake services until they are
    // gone.
    kd::fakes::ScopedServices fakes;
    QTemporaryDir dir;
    QString exeDir;
    QSize screen;
    std::unique_ptr<TKdLaunch1> form1;
    std::unique_ptr<TKdLaunch2> form2;
    std::unique_ptr<TKdLaunch3> form3;
};

TEST_F(LaunchWindowsTest, FirstStartPlacesTheWindowsFromTheScreenAndWritesEveryPosition)
{
    start();
    EXPECT_TRUE(fakes.messages.shown.empty());
    EXPECT_TRUE(form1->isVisible());
    EXPECT_FALSE(form2->isVisible());
    EXPECT_FALSE(form3->isVisible());
    // Each place is counted from the right and lower edges. On a screen of 800 by 600 the round
    // window is at (500, 300), the vertical bar at (740, 160) and the horizontal one at (400,
    // 500).
    EXPECT_EQ(form1->pos(), QPoint(screen.width() - 300, screen.height() - 300));
    EXPECT_EQ(form2->pos(), QPoint(screen.width() - 60, screen.height() - 440));
    EXPECT_EQ(form3->pos(), QPoint(screen.width() - 400, screen.height() - 100));
    EXPECT_TRUE(form1->N3->isChecked());
    // The areas of a shown window carry their programs' names for assistive tools.
    EXPECT_EQ(form1->area("Image6")->accessibleName(), QStringLiteral("ポムニ電卓"));
    EXPECT_EQ(form1->area("Image10")->accessibleName(), QStringLiteral("終了"));
    // There was no settings file before. The section "Form", which holds the layout, is not
    // written until a layout is chosen.
    EXPECT_EQ(ini().readSections(), (QStringList{"Form1", "Form2", "Form3", "flg"}));
    EXPECT_TRUE(heard().empty());

    // Choosing the checked layout does nothing at all.
    const QByteArray before = readAll(exeDir + "KdLaunch.ini");
    // The move makes the check tell something: a save would now write a different position and
    // change the file.
    form1->move(10, 10);
    form1->N3->trigger();
    EXPECT_EQ(readAll(exeDir + "KdLaunch.ini"), before);
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(fakes.sound.stops, 0);
    EXPECT_TRUE(form1->isVisible());
}

TEST_F(LaunchWindowsTest, BarsMadeAfterTheRoundWindowShowsTakeTheirPlacesAndTickOnlyOnTheScreen)
{
    // The program shows the round window before it makes the bars.
    writeSettings("[Form1]\r\nLeft=10\r\nTop=20\r\n[Form2]\r\nLeft=30\r\nTop=40\r\n"
                  "[Form3]\r\nLeft=50\r\nTop=60\r\n[Form]\r\nOnShow=3\r\n");
    form1 = std::make_unique<TKdLaunch1>(exeDir);
    form1->show();
    form2 = std::make_unique<TKdLaunch2>(form1.get());
    form3 = std::make_unique<TKdLaunch3>(form1.get());
    // The bars take their stored places when they are made, before the start timer has fired.
    EXPECT_EQ(form2->pos(), QPoint(30, 40));
    EXPECT_EQ(form3->pos(), QPoint(50, 60));
    EXPECT_TRUE(kd::fakes::waitFor([&] { return !form1->Timer1->isActive(); }));
    EXPECT_TRUE(form3->isVisible());
    EXPECT_FALSE(form1->isVisible());
    EXPECT_EQ(form3->pos(), QPoint(50, 60));
    // A bar's clock ticks while the bar is on the screen only.
    EXPECT_TRUE(form3->Timer1->isActive());
    EXPECT_FALSE(form2->Timer1->isActive());
    form1->N3->trigger();
    EXPECT_FALSE(form3->Timer1->isActive());
    // The switch back to the round window also saves the bars. The vertical one was never shown,
    // and its stored place must come through unchanged.
    const kd::IniFile saved = ini();
    EXPECT_EQ(saved.readInteger("Form2", "Left", 0), 30);
    EXPECT_EQ(saved.readInteger("Form3", "Top", 0), 60);
}

TEST_F(LaunchWindowsTest, RoundToVerticalAndBackKeepsBothPositions)
{
    writeSettings("[flg]\r\n1=5\r\n");
    start();
    form1->move(100, 120);
    form1->N4->trigger();
    EXPECT_EQ(heard(), std::vector<QByteArray>{"RIFF-4"});
    EXPECT_FALSE(form1->isVisible());
    EXPECT_TRUE(form2->isVisible());
    EXPECT_TRUE(form1->N4->isChecked());
    EXPECT_FALSE(form1->N3->isChecked());
    // The layouts are numbered 1 for round, 2 for vertical and 3 for horizontal, and the switch
    // stores the new one at once.
    EXPECT_EQ(ini().readInteger("Form", "OnShow", 0), 2);
    EXPECT_EQ(ini().readInteger("Form1", "Left", 0), 100);

    form2->move(30, 40);  // dragged
    form1->N3->trigger();
    EXPECT_TRUE(form1->isVisible());
    EXPECT_FALSE(form2->isVisible());
    // The round window was hidden meanwhile and has to come back where it was left, not at its
    // first place.
    EXPECT_EQ(form1->pos(), QPoint(100, 120));
    EXPECT_EQ(form2->pos(), QPoint(30, 40));
    const kd::IniFile saved = ini();
    EXPECT_EQ(saved.readInteger("Form2", "Left", 0), 30);
    EXPECT_EQ(saved.readInteger("Form2", "Top", 0), 40);
    EXPECT_EQ(saved.readInteger("Form", "OnShow", 0), 1);
    EXPECT_EQ(saved.readInteger("flg", "1", 0), 5);  // kept as read
    // One layout sound for each of the two switches.
    EXPECT_EQ(heard().size(), 2u);
}

TEST_F(LaunchWindowsTest, StartsInTheStoredLayout)
{
    struct Case {
        const char* onShow;
        bool round, vertical, horizontal;
    };
    const Case cases[] = {
        {"2", false, true, false},
        {"3", false, false, true},
        // No layout of that number: the round window, as at a first start.
        {"7", true, false, false},
        {"0", true, false, false},
        {"-2", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onShow);
        writeSettings(QByteArray("[Form]\r\nOnShow=") + c.onShow + "\r\n");
        start();
        EXPECT_EQ(form1->isVisible(), c.round);
        EXPECT_EQ(form2->isVisible(), c.vertical);
        EXPECT_EQ(form3->isVisible(), c.horizontal);
        EXPECT_EQ(form1->N3->isChecked(), c.round);
        EXPECT_EQ(form1->N4->isChecked(), c.vertical);
        EXPECT_EQ(form1->N5->isChecked(), c.horizontal);
        // In the vertical case N4 is already checked, and choosing the checked layout does
        // nothing.
        if (!c.vertical) {
            form1->N4->trigger();  // the menu still offers the layouts
            EXPECT_TRUE(form2->isVisible());
        }
        // Removes this case's windows, so that the next pass can write its own settings and start
        // afresh.
        TearDown();
    }
}

TEST_F(LaunchWindowsTest, AreasOfEveryLayoutAndMenuItemsActAlike)
{
    start();
    for (const ProgramEntry& e : programTable()) {
        SCOPED_TRACE(e.path.toStdString());
        std::vector<QWidget*> ways;
        // The casts give the three pointers one common type, which a braced list in a range-for
        // needs.
        for (LaunchWindow* w : {static_cast<LaunchWindow*>(form1.get()),
                                static_cast<LaunchWindow*>(form2.get()),
                                static_cast<LaunchWindow*>(form3.get())})
            for (const ClickArea& a : clickAreas(w->layout()))
                if (a.program == e.program) ways.push_back(w->area(a.name));
        // Each layout must have exactly one area for the program; a missing or doubled one shows
        // here.
        ASSERT_EQ(ways.size(), 3u);
        for (QWidget* area : ways) {
            fakes.processes.started.clear();
            fakes.windows.closeRequests.clear();
            click(area);
            ASSERT_EQ(fakes.processes.started.size(), 1u);
            EXPECT_EQ(fakes.processes.started[0].program, exeDir + e.path);
            // The window is put up before the wait, so the start ends on seeing it, and the next
            // click finds something to close.
            fakes.windows.present.insert(e.classes.first());
            ASSERT_TRUE(settled());
            click(area);
            EXPECT_EQ(fakes.windows.closeRequests, QStringList{e.classes.first()});
            // Without this wait the next area's click could meet a close still under way and be
            // refused as busy.
            ASSERT_TRUE(settled());
        }
        fakes.processes.started.clear();
        // The menu item takes the same way as the areas: with the window closed again, it starts
        // the program.
        form1->programItem(e.program)->trigger();
        ASSERT_EQ(fakes.processes.started.size(), 1u);
        EXPECT_EQ(fakes.processes.started[0].program, exeDir + e.path);
        fakes.windows.present.insert(e.classes.first());
        ASSERT_TRUE(settled());
    }
}

TEST_F(LaunchWindowsTest, BarsShowTheTimeAndPullBackOnAnyButton)
{
    // One second before the minute changes. The label cuts the seconds off instead of rounding,
    // and fills the hour to two digits.
    fakes.clock.time = QDateTime(QDate(2007, 5, 1), QTime(9, 5, 59));
    start();
    EXPECT_EQ(form2->Label1->text(), "09:05");
    EXPECT_EQ(form3->Label1->text(), "09:05");
    fakes.clock.time = fakes.clock.time.addSecs(1);
    // Calls the timer's handler directly, so the test need not wait for a real tick.
    form2->Timer1Timer();
    EXPECT_EQ(form2->Label1->text(), "09:06");
    fakes.clock.time = QDateTime(QDate(2007, 5, 1), QTime(23, 0));
    form3->Timer1Timer();
    EXPECT_EQ(form3->Label1->text(), "23:00");

    // A right press on the picture of a bar hanging below the screen pulls it up.
    form1->N4->trigger();
    // Only the top 100 pixels are left on the screen. On one 600 high, the press moves the bar's
    // top from 500 to 200, with the left edge unchanged.
    form2->move(20, screen.height() - 100);
    // The two points must agree: (5, 5) in the bar at (20, height - 100) is (25, height - 95) on
    // the screen.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(25, screen.height() - 95),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form2->Image1, &press);
    EXPECT_EQ(form2->pos(), QPoint(20, screen.height() - 400));
}

TEST_F(LaunchWindowsTest, ExitPlaysItsSoundToTheEndAndSaves)
{
    start();
    form1->move(50, 60);
    click(form2->area("Image2"));  // the vertical bar's exit area
    ASSERT_EQ(fakes.sound.played.size(), 1u);
    EXPECT_EQ(fakes.sound.played[0].data, "RIFF-3");
    // Waiting mode keeps the program from ending before its sound has been heard.
    EXPECT_EQ(fakes.sound.played[0].mode, kd::Sound::Mode::Wait);
    // Exit saves the positions by itself: the window was moved, but no layout was switched since.
    EXPECT_EQ(ini().readInteger("Form1", "Left", 0), 50);
    EXPECT_EQ(ini().readInteger("Form1", "Top", 0), 60);
}

TEST_F(LaunchWindowsTest, MissingSoundFileIsReportedAndSilencesOnlyItself)
{
    // Removed before start(), because the sounds are loaded while the program starts.
    QFile::remove(exeDir + "snd2.wav");
    start();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("snd2.wav"));
    click(form1->area("Image6"));  // calculator: starts, start sound
    fakes.windows.present.insert("TKdCalc1");
    ASSERT_TRUE(settled());
    click(form1->area("Image6"));  // closes: its sound is the empty one
    ASSERT_TRUE(settled());
    form1->N5->trigger();
    // The start and the layout switch are heard. The close between them has no data, so it leaves
    // only the one stop checked next.
    EXPECT_EQ(heard(), (std::vector<QByteArray>{"RIFF-1", "RIFF-4"}));
    EXPECT_EQ(fakes.sound.stops, 1);
}

TEST_F(LaunchWindowsTest, WhileTheSoundErrorIsReadNothingIsSavedAndTheStoredLayoutStands)
{
    // The box waits for its OK, as a real one does, while the program's events go on.
    fakes.messages.whileShown = [] { kd::fakes::serve(150); };
    QFile::remove(exeDir + "snd3.wav");
    const QByteArray stored = "[Form1]\r\nLeft=11\r\nTop=12\r\n\r\n[Form2]\r\nLeft=21\r\nTop=22\r\n\r\n"
                              "[Form3]\r\nLeft=31\r\nTop=32\r\n\r\n[flg]\r\n1=0\r\n\r\n"
                              "[Form]\r\nOnShow=2\r\n\r\n";
    writeSettings(stored);
    start();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("snd3.wav"));
    // Compared byte for byte: a save made while the box was open, before the stored places were
    // taken over, would show here.
    EXPECT_EQ(readAll(exeDir + "KdLaunch.ini"), stored);
    EXPECT_FALSE(form1->isVisible());
    EXPECT_TRUE(form2->isVisible());
    EXPECT_TRUE(form1->N4->isChecked());
    EXPECT_EQ(form2->pos(), QPoint(21, 22));
}

}  // namespace
