// The marquee's place step by step: where the text starts, how far each step moves it, when it
// starts again, and what a change of the text's height does to it.

#include "MarqueeScroll.h"

#include <gtest/gtest.h>

#include <vector>

using kd::news::MarqueeScroll;

TEST(MarqueeScroll, StepsAndStartsAgain)
{
    struct Row {
        const char* name;
        int box, content, amount;
        bool up;
        std::vector<int> offsets;  // after each step; the first is the start
        std::vector<bool> restarted;
    };
    const Row rows[] = {
        {"up: in from the bottom, out at the top", 10, 4, 3, true, {10, 7, 4, 1, -2, 10, 7}, {false, false, false, false, true, false}},
        {"up: out when the bottom passes the top exactly", 6, 4, 2, true, {6, 4, 2, 0, -2, 6}, {false, false, false, false, true}},
        {"down: in from the top, out at the bottom", 10, 4, 3, false, {-4, -1, 2, 5, 8, -4}, {false, false, false, false, true}},
        {"text taller than the box", 3, 8, 5, true, {3, -2, -7, 3}, {false, false, true}},
    };
    for (const Row& r : rows) {
        MarqueeScroll m;
        m.reset(r.box, r.content, r.amount, r.up);
        ASSERT_TRUE(m.moves()) << r.name;
        EXPECT_EQ(m.offset(), r.offsets[0]) << r.name;
        for (std::size_t i = 1; i < r.offsets.size(); ++i) {
            const int before = m.offset();
            const MarqueeScroll::Step s = m.step();
            EXPECT_EQ(m.offset(), r.offsets[i]) << r.name << " step " << i;
            EXPECT_EQ(s.restarted, bool(r.restarted[i - 1])) << r.name << " step " << i;
            EXPECT_EQ(s.dy, s.restarted ? 0 : m.offset() - before) << r.name << " step " << i;
        }
    }
}

TEST(MarqueeScroll, NothingToMoveAndHeightsThatChange)
{
    MarqueeScroll m;
    m.reset(10, 0, 2, true);  // no text
    EXPECT_FALSE(m.moves());
    const MarqueeScroll::Step s = m.step();
    EXPECT_EQ(s.dy, 0);
    EXPECT_FALSE(s.restarted);
    EXPECT_EQ(m.offset(), 10);

    // A picture makes the text taller: it keeps its place.
    m.reset(10, 20, 2, true);
    for (int i = 0; i < 8; ++i) m.step();
    EXPECT_EQ(m.offset(), -6);
    m.resize(10, 40);
    EXPECT_EQ(m.offset(), -6);
    // Shorter than what has already gone by: it starts again.
    m.resize(10, 5);
    EXPECT_EQ(m.offset(), 10);
    // A lower box with the text still below it: it starts again at the new bottom.
    m.resize(4, 5);
    EXPECT_EQ(m.offset(), 4);
    m.reset(-5, 3, 0, true);  // nonsense sizes count as none, an amount below 1 as 1
    EXPECT_FALSE(m.moves());
}
