// The walking mascot's behaviour under fake ticks: where it heads, each step, its walking frames,
// and the changes between walking, stopped, mouth toys and drags with the sounds they play.

#include "ChaserMachine.h"
#include "Fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kd::mascots;

namespace {

const QSize kScreen(1024, 768);

TEST(WalkTarget, TheFigureStandsBesideThePointerOnTheScreensOtherSide)
{
    struct Case {
        QPoint pointer;
        QSize screen;
        QPoint target;
    };
    const Case cases[] = {
        {{100, 100}, kScreen, {120, 100}},    // upper left: right of and below the pointer
        {{900, 100}, kScreen, {800, 100}},    // right half: left of it
        {{900, 700}, kScreen, {800, 610}},    // lower half: above it
        {{512, 383}, kScreen, {532, 383}},    // the middle column counts as the left half
        {{513, 384}, kScreen, {413, 294}},    // the middle row counts as the lower half
        {{512, 384}, {1025, 769}, {532, 294}},  // div 2 of an odd size
    };
    for (const Case& c : cases)
        EXPECT_EQ(walkTarget(c.pointer, c.screen), c.target) << c.pointer.x() << "," << c.pointer.y();
}

TEST(WalkStep, FivePixelsTowardTheTargetOnEachAxisThatIsFurtherThanFive)
{
    // The pointer at (p) puts the target at p + (20, 0) in the upper left quarter.
    struct Case {
        QPoint target;
        QPoint from;
        QPoint to;
        int dirBase;
    };
    const Case cases[] = {
        {{300, 300}, {100, 100}, {105, 105}, 8},   // right and down
        {{100, 100}, {300, 300}, {295, 295}, 4},   // left and up
        {{100, 300}, {300, 300}, {295, 300}, 0},   // left
        {{300, 100}, {100, 300}, {105, 295}, 12},  // right and up
        {{300, 300}, {295, 100}, {295, 105}, 8},   // 5 px short: no further, yet facing right
        {{300, 300}, {294, 100}, {299, 105}, 8},   // 6 px: a step, ending 1 px short
        {{300, 300}, {299, 300}, {299, 300}, 8},   // 1 px short on both: there
        {{300, 300}, {300, 100}, {300, 105}, 0},   // straight down faces left
        {{300, 100}, {300, 300}, {300, 295}, 4},   // straight up faces left and up
        {{300, 300}, {303, 297}, {303, 297}, 0},   // within 5 px on both axes
    };
    for (const Case& c : cases) {
        const QPoint pointer = c.target - QPoint(20, 0);
        const WalkStep s = walkStep(pointer, c.from, kScreen);
        EXPECT_EQ(s.topLeft, c.to) << "from " << c.from.x() << "," << c.from.y();
        EXPECT_EQ(s.DirBase, c.dirBase) << "from " << c.from.x() << "," << c.from.y();
    }
}

class ChaserTest : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;
    ChaserMachine m;

    std::vector<QString> sounds() const
    {
        std::vector<QString> names;
        for (const auto& p : fakes.sound.played) names.push_back(p.name);
        return names;
    }
    // Walks n ticks toward the pointer; the frames drawn as letters of the walk list ('a' = 0),
    // '.' for a tick that draws nothing.
    std::string walk(int n, QPoint pointer, QPoint& at)
    {
        std::string out;
        for (int i = 0; i < n; ++i) {
            const WalkResult r = m.Timer1Timer(pointer, at, kScreen);
            at = r.topLeft;
            out += r.frame ? char('a' + r.frame->index) : '.';
        }
        return out;
    }
};

TEST_F(ChaserTest, WalksWithAStepFrameEverySecondTickAndStandsStillAtTheTarget)
{
    m.start(0, 0);
    EXPECT_TRUE(m.timer1On());
    EXPECT_EQ(m.timer1Interval(), 300);
    QPoint at(100, 300);
    // Target (320, 300) to the right: frames 8..11, changing every second tick.
    EXPECT_EQ(walk(9, {300, 300}, at), "ijjkkllii");
    EXPECT_EQ(at, QPoint(145, 300));
    // Up and to the left now: frames 4..7 go on from the step reached.
    at = QPoint(600, 300);
    EXPECT_EQ(walk(4, {300, 200}, at), "ffgg");
    // Arrived: nothing is drawn, but the ticks are counted, so the next move steps at once.
    at = QPoint(318, 198);
    EXPECT_EQ(walk(3, {300, 200}, at), "...");
    EXPECT_EQ(at, QPoint(318, 198));
    EXPECT_EQ(walk(1, {300, 100}, at), "p");  // 2 px right of the target: facing right, up
}

TEST_F(ChaserTest, ReachesARestingPointerAndStaysThere)
{
    m.start(0, 0);
    QPoint at(700, 600);
    const QPoint pointer(200, 150);
    const std::string frames = walk(200, pointer, at);
    const QPoint target = walkTarget(pointer, kScreen);
    EXPECT_LE(std::abs(at.x() - target.x()), 5);
    EXPECT_LE(std::abs(at.y() - target.y()), 5);
    EXPECT_EQ(frames.substr(frames.size() - 20), std::string(20, '.'));
}

TEST_F(ChaserTest, StopIdleMouthToysAndAcceleratorPlayTheirSounds)
{
    m.start(0, 0);
    m.S2Click();
    EXPECT_EQ(m.timer1Interval(), 100);
    EXPECT_TRUE(m.S2Checked());
    m.S1Click();  // stop: the accelerator stays on, its item disabled
    EXPECT_FALSE(m.timer1On());
    EXPECT_TRUE(m.timer2On());
    EXPECT_EQ(m.S1Caption(), QStringLiteral("動く (&M)"));
    EXPECT_TRUE(m.T1Enabled());
    EXPECT_FALSE(m.S2Enabled());
    EXPECT_TRUE(m.S2Checked());

    std::string idle;
    for (int i = 0; i < 14; ++i) idle += char('a' + m.Timer2Timer()->index);
    EXPECT_EQ(idle, "abcdefghijklab");

    m.O1Click();  // the pacifier: frame 0 for 20 ticks, then the idle frames from the first
    EXPECT_FALSE(m.timer2On());
    EXPECT_TRUE(m.timer3On());
    std::string mouth;
    for (int i = 0; i < 20; ++i) mouth += char('0' + m.Timer3Timer().index);
    EXPECT_EQ(mouth, std::string(20, '0'));
    EXPECT_TRUE(m.timer2On());
    EXPECT_FALSE(m.timer3On());
    EXPECT_EQ(m.Timer2Timer()->index, 0);

    m.C1Click();  // the candy: frames 1 and 2 in turn
    mouth.clear();
    for (int i = 0; i < 6; ++i) mouth += char('0' + m.Timer3Timer().index);
    EXPECT_EQ(mouth, "121212");

    m.S1Click();  // walking again: the candy stops
    EXPECT_TRUE(m.timer1On());
    EXPECT_FALSE(m.timer2On());
    EXPECT_FALSE(m.timer3On());
    EXPECT_EQ(m.S1Caption(), QStringLiteral("停まる (&W)"));
    EXPECT_FALSE(m.T1Enabled());
    EXPECT_EQ(m.timer1Interval(), 100);
    m.S2Click();
    EXPECT_EQ(m.timer1Interval(), 300);

    EXPECT_EQ(sounds(), (std::vector<QString>{"000.wav", "004.wav", "005.wav", "002.wav",
                                              "003.wav", "001.wav", "006.wav"}));
    for (const auto& p : fakes.sound.played) EXPECT_EQ(p.mode, kd::Sound::Mode::Async);
}

TEST_F(ChaserTest, AGrabShowsTheHeldFrameOfTheWayItFacedAndTheDropTheStandingOne)
{
    m.start(0, 0);
    QPoint at(100, 100);
    walk(1, {400, 300}, at);  // heading right
    EXPECT_EQ(m.grab(), (Frame{1, 17}));
    EXPECT_FALSE(m.timer1On());
    EXPECT_EQ(m.state().Dragging, 1);
    EXPECT_EQ(m.drop(), (Frame{1, 8}));
    EXPECT_TRUE(m.timer1On());
    EXPECT_EQ(m.state().Dragging, 0);

    at = QPoint(600, 100);
    walk(1, {400, 300}, at);  // heading left
    EXPECT_EQ(m.grab(), (Frame{1, 16}));
    EXPECT_EQ(m.drop(), (Frame{1, 0}));
    EXPECT_EQ(sounds().back(), QStringLiteral("007.wav"));
}

TEST_F(ChaserTest, ADragWhileStoppedPausesTheMouthToyAndTheIdleTicksDrawNothing)
{
    m.start(1, 0);
    EXPECT_TRUE(m.timer2On());
    m.C1Click();
    m.Timer3Timer();
    m.Timer3Timer();
    m.grab();
    EXPECT_FALSE(m.timer3On());
    EXPECT_FALSE(m.Timer2Timer().has_value());
    m.drop();
    EXPECT_FALSE(m.timer1On());  // still stopped
    EXPECT_TRUE(m.timer3On());
    EXPECT_EQ(m.state().MouthTick, 2);  // the candy goes on with its count
    EXPECT_EQ(m.Timer3Timer().index, 1);
}

TEST_F(ChaserTest, StoredFlagsAnyStopValueStopsAndOnlyOneAccelerates)
{
    m.start(7, 2);
    EXPECT_EQ(m.state().Stopped, 1);
    EXPECT_TRUE(m.timer2On());
    EXPECT_FALSE(m.timer1On());
    EXPECT_FALSE(m.S2Checked());
    EXPECT_EQ(m.timer1Interval(), 300);
    m.S2Click();  // any value but 1 counts as off: the first toggle switches it on
    EXPECT_EQ(m.state().Accel, 1);
    EXPECT_EQ(sounds(), (std::vector<QString>{"000.wav", "004.wav"}));
}

}  // namespace
