// The face-turning mascot's behaviour under fake ticks: where the face looks, the 40-tick cycle,
// the three toys and the changes between face, toys and drags.

#include "FancyMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kd::mascots;

namespace {

struct Look {
    int dx, dy, before, after;
};

TEST(FaceDirection, EachPlaceAroundTheFaceHasItsFrameAndTheGapsKeepThePreviousOne)
{
    const Look looks[] = {
        {0, 0, 0, 5},         // at the centre only "lower right" holds
        {30, 30, 0, 8},       // lower right, above and left hold: left wins
        {0, 100, 0, 2},       // above
        {-100, 100, 0, 3},    // upper right
        {-100, 0, 0, 4},      // right
        {-100, -100, 0, 5},   // lower right
        {0, -100, 0, 6},      // below
        {100, -100, 0, 7},    // lower left
        {100, 0, 0, 8},       // left
        {100, 100, 0, 9},     // upper left
        {41, 41, 0, 9},
        {-39, -39, 0, 6},     // right and below both hold: below comes later
        {39, -39, 0, 8},
        {-40, -40, 0, 5},     // outside both bands: the quadrant
        // Exactly 40 on an axis: the quadrant tests compare with +40 only, so some places match
        // nothing and the face keeps what it showed.
        {40, 100, 4, 4},
        {40, -50, 6, 6},
        {100, 40, 2, 2},
        {-100, 40, 7, 7},
        {40, 40, 3, 3},
        {0, 40, 0, 2},        // above still holds within the band
        {0, -40, 0, 6},
    };
    for (const Look& l : looks)
        EXPECT_EQ(faceFrameFor(l.dx, l.dy, l.before), l.after) << "dx " << l.dx << " dy " << l.dy;
}

TEST(FaceDirection, TheOffsetIsMeasuredFromTheFaceCentre)
{
    EXPECT_EQ(faceOffset({200, 200}, {252, 252}), QPoint(0, 0));
    EXPECT_EQ(faceOffset({200, 200}, {100, 400}), QPoint(152, -148));  // pointer lower left
}

// The frames of n face ticks with the pointer at (dx, dy), as one character each.
std::string faceTicks(FancyMachine& m, int n, int dx, int dy)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += char('0' + m.Timer1Timer(dx, dy).index);
    return out;
}

TEST(FaceCycle, TwentyTicksOfBlinkingThenTheLookThenOverAgain)
{
    FancyMachine m;
    m.start(0, 0, 0);
    ASSERT_EQ(m.running(), FancyTimer::Face);
    const std::string blink = "10101010101010101010";  // tick 20 shows the open eyes
    const std::string look = std::string(19, '8') + "0";  // tick 40 starts over from frame 0
    EXPECT_EQ(faceTicks(m, 40, 100, 0), blink + look);
    EXPECT_EQ(m.state().FaceTick, 0);
    EXPECT_EQ(faceTicks(m, 40, 100, 0), blink + look);
}

TEST(FaceCycle, ThePointerMovingDuringTheLookTurnsTheFaceAndAGapKeepsIt)
{
    FancyMachine m;
    m.start(0, 0, 0);
    faceTicks(m, 20, 0, 0);
    EXPECT_EQ(faceTicks(m, 3, 0, 100), "222");
    EXPECT_EQ(faceTicks(m, 2, -100, 0), "44");
    EXPECT_EQ(faceTicks(m, 2, 40, 100), "44");  // nothing holds: still right
    EXPECT_EQ(faceTicks(m, 2, 0, -100), "66");
}

TEST(FaceCycle, WithThePointerInAGapAllAlongTheFaceLooksAhead)
{
    FancyMachine m;
    m.start(0, 0, 0);
    // Tick 40 blinks from the open eyes, so it shows them closed.
    EXPECT_EQ(faceTicks(m, 41, 40, 100), "1010101010101010101" "0" + std::string(19, '0') + "10");
}

// n ticks of a toy's timer, as one character per frame.
std::string toyTicks(FancyMachine& m, int toy, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        const auto f = m.toyTimer(toy);
        out += f ? char('0' + f->index) : '-';
        EXPECT_TRUE(!f || f->list == toy + 1);
    }
    return out;
}

TEST(Toys, EachToyShowsItsFramesInItsOwnRhythm)
{
    struct Case {
        int toy;
        std::string frames;
    };
    const Case cases[] = {
        {1, "0000" "11111" "00000" "11111" "0"},        // 1 s ticks: 4 s, then 5 s each
        {2, "0" "11" "22" "00" "11" "22" "0"},           // 1 s ticks: 2 s each, the first 1 s
        {3, "123333330" "123333330" "1"},               // 200 ms ticks: a 1.8 s round
    };
    for (const Case& c : cases) {
        FancyMachine m;
        m.start(0, 0, 0);
        m.toyClick(c.toy);
        EXPECT_EQ(m.running(), FancyTimer(int(FancyTimer::Face) + c.toy));
        EXPECT_EQ(toyTicks(m, c.toy, int(c.frames.size())), c.frames) << "toy " << c.toy;
    }
}

TEST(Toys, ATimerOfAToyNotPlayingDrawsNothing)
{
    FancyMachine m;
    m.start(0, 0, 0);
    EXPECT_EQ(toyTicks(m, 1, 2) + toyTicks(m, 2, 2) + toyTicks(m, 3, 2), "------");
}

TEST(Modes, TheToyItemsStartOneToyAloneAndStopThePlayingOne)
{
    FancyMachine m;
    m.start(0, 0, 0);
    faceTicks(m, 5, 0, 0);

    m.toyClick(1);
    toyTicks(m, 1, 7);
    EXPECT_EQ(m.state().Toy1Frame, 1);
    m.toyClick(3);  // another toy: only it plays, from its start
    EXPECT_EQ(m.running(), FancyTimer::Toy3);
    EXPECT_FALSE(m.toyChecked(1));
    EXPECT_TRUE(m.toyChecked(3));
    EXPECT_EQ(m.state().Toy1Frame, 0);
    EXPECT_EQ(m.state().Toy1Tick, 0);
    toyTicks(m, 3, 2);

    m.toyClick(3);  // the playing toy again: back to the face, where the cycle paused
    EXPECT_EQ(m.running(), FancyTimer::Face);
    EXPECT_FALSE(m.toyChecked(3));
    EXPECT_EQ(m.state().Toy3Frame, 0);
    EXPECT_EQ(m.state().FaceTick, 5);
    m.Timer1Timer(0, 0);
    EXPECT_EQ(m.state().FaceTick, 6);
}

TEST(Modes, StoredFlagsCheckEveryToyButOnlyTheLastPlays)
{
    FancyMachine m;
    m.start(0, 1, 0);
    EXPECT_EQ(m.running(), FancyTimer::Toy2);
    EXPECT_TRUE(m.toyChecked(2));

    m.start(1, 1, 0);
    EXPECT_EQ(m.running(), FancyTimer::Toy2);
    EXPECT_TRUE(m.toyChecked(1));
    EXPECT_TRUE(m.toyChecked(2));
    m.toyClick(1);  // toy 1 counts as playing: it stops, and the face comes back
    EXPECT_EQ(m.running(), FancyTimer::Face);
    EXPECT_TRUE(m.toyChecked(2));

    m.start(2, 0, 0);  // only 1 means playing
    EXPECT_EQ(m.running(), FancyTimer::Face);
    EXPECT_FALSE(m.toyChecked(1));
    m.toyClick(1);
    EXPECT_EQ(m.running(), FancyTimer::Toy1);
}

TEST(Modes, ADragStopsEveryTimerAndResumesTheMode)
{
    FancyMachine m;
    m.start(0, 0, 0);
    faceTicks(m, 3, 0, 0);
    EXPECT_EQ(m.grab(), (Frame{1, 10}));
    EXPECT_EQ(m.running(), FancyTimer::None);
    m.drop();
    EXPECT_EQ(m.running(), FancyTimer::Face);
    EXPECT_EQ(m.state().FaceTick, 3);

    m.toyClick(2);
    toyTicks(m, 2, 3);
    m.grab();
    m.drop();
    EXPECT_EQ(m.running(), FancyTimer::Toy2);
    EXPECT_EQ(toyTicks(m, 2, 1), "2");  // the toy goes on where it was
}

}  // namespace
