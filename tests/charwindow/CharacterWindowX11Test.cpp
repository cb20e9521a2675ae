// The character-window layer on a real X server: a small character program (kd_testchar) is
// started, dragged, clicked through, restarted and closed from this process, as a user and the
// launcher would.

#include "CharacterWindow.h"
#include "Fakes.h"
#include "IniFile.h"
#include "Services.h"
#include "X11TestTools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

const QString kClass = QStringLiteral("TKdTestChar1");

using kd::fakes::kLongWait;
using kd::fakes::runTool;
using kd::fakes::settled;
using kd::fakes::waitFor;
using kd::fakes::xdotool;

// Every window of the class, shown or not.
QStringList windowsOfClass()
{
    // xdotool takes a regular expression, and the anchors keep longer class names out. No match
    // gives empty output, which SkipEmptyParts turns into an empty list rather than one empty
    // entry.
    return runTool("xdotool", {"search", "--class", "^" + kClass + "$"}).split('\n', Qt::SkipEmptyParts);
}

kd::fakes::ShownWindow character() { return kd::fakes::shownWindow(kd::fakes::ofClass(kClass)); }

QPoint windowPosition()
{
    const kd::fakes::ShownWindow w = character();
    // A place no test expects, so that a missing window fails the comparison.
    return w ? w.geometry.topLeft() : QPoint(-9999, -9999);
}

// Presses or releases the button, or moves the pointer, and waits until the character has
// handled it.
void input(const QStringList& args)
{
    // A failed ASSERT leaves just this helper; the failure is recorded, but the calling test goes
    // on.
    ASSERT_TRUE(xdotool(args));
    ASSERT_TRUE(settled(character().id));
}

class CharacterWindowX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "needs an X server";
        // A second copy of the program ends at once while one runs, so a window left from the test
        // before would spoil the next start.
        ASSERT_TRUE(waitFor([] { return !kd::services().windows->exists(kClass); }, kLongWait));
    }

    void TearDown() override
    {
        // Stops what a test left running, also after a failed assertion, so that its window does
        // not stand in the way of the next test.
        for (auto& p : programs) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    QString settings() const { return dir.filePath("KdTestChar.ini"); }

    void writeSettings(int left, int top, int stayOnTop)
    {
        kd::IniFile ini(settings());
        ini.writeInteger("Form1", "Left", left);
        ini.writeInteger("Form1", "Top", top);
        ini.writeInteger("Form1", "StayOnTop", stayOnTop);
        ASSERT_TRUE(ini.updateFile());
    }

    // Does not wait for the program to come up. The unique_ptr in the list keeps the returned
    // pointer good when later starts make the vector grow.
    QProcess* start()
    {
        programs.push_back(std::make_unique<QProcess>());
        QProcess* p = programs.back().get();
        p->start(QStringLiteral(KD_TESTCHAR), {QStringLiteral(KD_TESTCHAR_PICTURE), settings()});
        return p;
    }

    // Starts the program and waits for its window to be mapped and ready for the user.
    QProcess* startShown()
    {
        QProcess* p = start();
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function returning
        // void.
        EXPECT_TRUE(kd::fakes::waitForReadyWindow(kd::fakes::ofClass(kClass)));
        return p;
    }

    static bool finished(QProcess* p, int ms = kLongWait)
    {
        return waitFor([p] { return p->state() == QProcess::NotRunning; }, ms);
    }

    // Counts how often the program wrote the word to its output. Reading empties the buffer, so a
    // second call sees just what came since the first.
    static int saves(QProcess* p)
    {
        return QString::fromUtf8(p->readAllStandardOutput()).count("SaveSettings");
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> programs;
};

TEST_F(CharacterWindowX11, DragsWithTheLeftButtonOnly)
{
    writeSettings(200, 200, 0);
    QProcess* p = startShown();
    ASSERT_EQ(windowPosition(), QPoint(200, 200));

    QPoint at;
    // The pointer goes from (260,250) to (300,280), by 40 and 30, so the window goes from
    // (200,200) to (240,230).
    EXPECT_TRUE(kd::fakes::dragWindow(kClass, QPoint(260, 250), {QPoint(280, 260), QPoint(300, 280)},
                                      kLongWait, &at))
        << "at " << at.x() << "," << at.y();
    EXPECT_EQ(windowPosition(), QPoint(240, 230));

    for (const char* button : {"2", "3"}) {
        // (300,280) is where the drag ended, 60 and 50 pixels into the moved window, so the press
        // lands on the character.
        input({"mousemove", "300", "280", "mousedown", button});
        input({"mousemove", "350", "330"});
        EXPECT_EQ(windowPosition(), QPoint(240, 230)) << "button " << button;
        input({"mouseup", button});
        EXPECT_EQ(windowPosition(), QPoint(240, 230)) << "button " << button;
        if (kd::fakes::shownWindow(kd::fakes::menuPopup())) {  // the right button's menu
            ASSERT_TRUE(xdotool({"key", "Escape"}));
            ASSERT_TRUE(kd::fakes::waitForNoMenu());
        }
    }
    p->kill();
}

TEST_F(CharacterWindowX11, ClicksOnTheKeyColourFallThrough)
{
    kd::fakes::PressCounter beneath;
    beneath.setWindowFlags(Qt::FramelessWindowHint);
    beneath.setGeometry(0, 0, 600, 500);
    // Shown before the program starts, so that the character's window comes up above it.
    ASSERT_TRUE(beneath.showAndWait());

    writeSettings(200, 200, 0);
    startShown();

    ASSERT_TRUE(kd::fakes::click(QPoint(202, 202)));  // a lime corner of the picture
    ASSERT_TRUE(settled(beneath));
    EXPECT_EQ(beneath.presses, 1);

    ASSERT_TRUE(kd::fakes::click(QPoint(260, 250)));  // the ball
    ASSERT_TRUE(settled(character().id));
    // Both windows have to be done with the click: a press that wrongly fell through could reach
    // beneath late and be missed.
    ASSERT_TRUE(settled(beneath));
    EXPECT_EQ(beneath.presses, 1);
}

TEST_F(CharacterWindowX11, ASecondStartEndsAtOnceAlsoWhenBothStartTogether)
{
    writeSettings(100, 100, 0);
    // Nothing waits between the two starts, so either may win, and the test has to accept both
    // outcomes.
    QProcess* a = start();
    QProcess* b = start();
    // One of the two ends by itself, without error; the other runs on.
    ASSERT_TRUE(waitFor([&] {
        return a->state() == QProcess::NotRunning || b->state() == QProcess::NotRunning;
    }, kLongWait));
    // If both had ended, a is taken as the one that ended, and the check that the other still runs
    // fails.
    QProcess* ended = a->state() == QProcess::NotRunning ? a : b;
    QProcess* running = ended == a ? b : a;
    EXPECT_EQ(ended->exitCode(), 0);
    // Windows that are not shown count here too, so the copy that gave way must leave none behind.
    EXPECT_TRUE(waitFor([] { return windowsOfClass().size() == 1; }, kLongWait));
    EXPECT_EQ(running->state(), QProcess::Running);

    // A third start while one runs ends too, and writes nothing.
    QElapsedTimer t;
    t.start();
    QProcess* c = start();
    ASSERT_TRUE(finished(c));
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(c->exitCode(), 0);
    EXPECT_EQ(saves(c), 0);
    EXPECT_EQ(windowsOfClass().size(), 1);
}

TEST_F(CharacterWindowX11, ACloseRequestFromAnotherProgramSavesOnceAndEnds)
{
    writeSettings(300, 120, 0);
    QProcess* p = startShown();
    EXPECT_TRUE(kd::services().windows->requestClose(kClass, kLongWait));
    ASSERT_TRUE(finished(p));
    EXPECT_EQ(p->exitCode(), 0);
    // Exactly one: the settings must be saved on the way out, and not a second time as the program
    // ends.
    EXPECT_EQ(saves(p), 1);
    EXPECT_FALSE(kd::services().windows->exists(kClass));
}

TEST_F(CharacterWindowX11, ExitFromTheMenuSavesOnce)
{
    writeSettings(300, 120, 0);
    QProcess* p = startShown();
    ASSERT_TRUE(kd::fakes::openMenuAt(QPoint(360, 170)));
    ASSERT_TRUE(xdotool({"key", "q"}));
    ASSERT_TRUE(finished(p));
    EXPECT_EQ(saves(p), 1);
}

TEST_F(CharacterWindowX11, PositionAndStayOnTopSurviveARestart)
{
    // A stored 2 counts as off: the window starts normal, and the first toggle turns it on.
    writeSettings(150, 160, 2);
    QProcess* first = startShown();
    EXPECT_FALSE(runTool("xprop", {"-id", character().idText(), "_NET_WM_STATE"}).contains("ABOVE"));
    ASSERT_TRUE(kd::fakes::openMenuAt(QPoint(210, 210)));
    ASSERT_TRUE(xdotool({"key", "z"}));
    ASSERT_TRUE(kd::fakes::waitForNoMenu());
    ASSERT_TRUE(settled(character().id));
    // The drag goes by 40 and 20, so (150,160) becomes (190,180), the place read back from the
    // file and seen again after the restart.
    EXPECT_TRUE(kd::fakes::dragWindow(kClass, QPoint(210, 210), {QPoint(230, 220), QPoint(250, 230)}));
    ASSERT_TRUE(kd::services().windows->requestClose(kClass, kLongWait));
    ASSERT_TRUE(finished(first));

    const kd::IniFile ini(settings());
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(ini.readInteger("Form1", "StayOnTop", -1), 1);
    EXPECT_EQ(ini.readInteger("Form1", "Left", -1), 190);
    EXPECT_EQ(ini.readInteger("Form1", "Top", -1), 180);

    startShown();
    EXPECT_EQ(windowPosition(), QPoint(190, 180));
    const QString state = runTool("xprop", {"-id", character().idText(), "_NET_WM_STATE"});
    EXPECT_TRUE(state.contains("ABOVE")) << state.toStdString();
    EXPECT_TRUE(state.contains("SKIP_TASKBAR")) << state.toStdString();
}

// The _NET_WM_STATE of a window of this process, as the window manager will read it.
QString netWmState(const QWidget& w)
{
    // windowHandle() is null until the widget has a native window, so this is for widgets that
    // have been shown.
    return runTool("xprop", {"-id", QString::number(w.windowHandle()->winId()), "_NET_WM_STATE"});
}

// Looks for the window by its id among those on the screen. QWidget::isVisible would not do, as it
// turns true before the server has mapped the window.
bool mapped(const QWidget& w)
{
    const WId id = w.windowHandle()->winId();
    return bool(kd::fakes::shownWindow([id](const kd::fakes::ShownWindow& s) { return s.id == id; }));
}

}  // namespace

// The states that keep the window out of the taskbar and the pager must survive setStayOnTop,
// whether it is called before the window is mapped or after.
TEST(CharacterWindowStates, NoTaskbarEntryWhicheverComesFirstOnTopOrTheShowing)
{
    ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "needs an X server";
    enum class Order { OnTopThenShow, ShowThenOnTopThenShowAgain, OnAndOffBeforeShowing };
    for (Order order : {Order::OnTopThenShow, Order::ShowThenOnTopThenShowAgain, Order::OnAndOffBeforeShowing}) {
        SCOPED_TRACE(int(order));
        QWidget w;
        kd::makeCharacterWindow(&w);
        w.setGeometry(300, 300, 40, 40);
        switch (order) {
        case Order::OnTopThenShow:
            kd::setStayOnTop(&w, true);
            w.show();
            break;
        case Order::ShowThenOnTopThenShowAgain:
            w.show();
            ASSERT_TRUE(waitFor([&] { return mapped(w); }, kLongWait));
            kd::setStayOnTop(&w, true);
            w.hide();
            // Under the EWMH rules the window manager removes _NET_WM_STATE when a window is
            // withdrawn, so showing it again must set the state anew. The hide has to reach the
            // server first, or the case is not tested.
            ASSERT_TRUE(waitFor([&] { return !mapped(w); }, kLongWait));
            w.show();
            break;
        case Order::OnAndOffBeforeShowing:
            kd::setStayOnTop(&w, true);
            // Switching off must clear ABOVE alone and leave the two skip states.
            kd::setStayOnTop(&w, false);
            w.show();
            break;
        }
        ASSERT_TRUE(waitFor([&] { return mapped(w); }, kLongWait));
        const QString state = netWmState(w);
        EXPECT_TRUE(state.contains("_NET_WM_STATE_SKIP_TASKBAR")) << state.toStdString();
        EXPECT_TRUE(state.contains("_NET_WM_STATE_SKIP_PAGER")) << state.toStdString();
        EXPECT_EQ(state.contains("_NET_WM_STATE_ABOVE"), order != Order::OnAndOffBeforeShowing)
            << state.toStdString();
    }
}
