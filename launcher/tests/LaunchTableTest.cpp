// The layouts' click areas: each program reachable once per layout, the top-most area wins where
// two touch, and the bars' clock text lies under the desk clock's area.

#include "LaunchTable.h"

#include <gtest/gtest.h>
#include <map>

using namespace kd::launch;

namespace {

// The tests that loop over this list cover a new layout only once it is added here.
const Layout kLayouts[] = {Layout::Round, Layout::Vertical, Layout::Horizontal};

TEST(LaunchTableTest, EveryLayoutHasOneAreaPerProgramAndOneExit)
{
    for (Layout l : kLayouts) {
        SCOPED_TRACE(int(l));
        std::map<int, int> perProgram;
        int exits = 0;
        QStringList names;
        for (const ClickArea& a : clickAreas(l)) {
            if (a.program) ++perProgram[int(*a.program)];
            else ++exits;
            names << a.name;
            // inside the window (the horizontal bar's exit area reaches one pixel past its edge)
            EXPECT_TRUE(QRect(QPoint(0, 0), layoutSize(l) + QSize(1, 1)).contains(a.rect))
                << a.name.toStdString();
        }
        EXPECT_EQ(exits, 1);
        // Together with the count of 1 checked for each entry below, equal sizes mean that no
        // program is left out or doubled.
        EXPECT_EQ(perProgram.size(), programTable().size());
        for (const auto& [program, count] : perProgram) EXPECT_EQ(count, 1) << program;
        names.removeDuplicates();
        // Eight programs and the exit; a repeated name would be dropped above and make the list
        // shorter.
        EXPECT_EQ(names.size(), 9);
    }
}

TEST(LaunchTableTest, ClicksFindTheirArea)
{
    struct Case {
        Layout layout;
        QPoint pos;
        const char* area;  // nullptr: no area
    };
    // The points test edges and gaps as well as plain hits. QRect includes its last pixel, so
    // Image2 of the round layout, 65 wide from x 68, still holds x 132 but not 133. In the
    // horizontal bar x 53 falls between the clock's area, ending at 48, and the news area,
    // starting at 56.
    const Case cases[] = {
        {Layout::Round, {100, 30}, "Image2"},
        {Layout::Round, {132, 30}, "Image2"},   // the news area lies over the diary's edge
        {Layout::Round, {133, 30}, "Image9"},
        {Layout::Round, {126, 130}, "Image10"},
        {Layout::Round, {100, 100}, nullptr},
        {Layout::Vertical, {10, 360}, "Image3"},
        {Layout::Vertical, {40, 390}, "Image2"},
        {Layout::Vertical, {30, 20}, nullptr},
        {Layout::Horizontal, {10, 50}, "Image10"},
        {Layout::Horizontal, {390, 50}, "Image2"},
        {Layout::Horizontal, {53, 30}, nullptr},
    };
    for (const Case& c : cases) {
        const ClickArea* a = areaAt(c.layout, c.pos);
        SCOPED_TRACE(QStringLiteral("%1 at %2,%3").arg(int(c.layout)).arg(c.pos.x()).arg(c.pos.y()).toStdString());
        if (!c.area) {
            EXPECT_EQ(a, nullptr);
        } else {
            // Stops the test here on a miss, since the next line reads through the pointer.
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->name, c.area);
        }
    }
}

TEST(LaunchTableTest, BarClockTextLiesUnderTheDeskClocksArea)
{
    EXPECT_FALSE(clockText(Layout::Round));
    for (Layout l : {Layout::Vertical, Layout::Horizontal}) {
        const auto text = clockText(l);
        ASSERT_TRUE(text);
        // Probes a point just inside the text, half its height down: (6, 355) with height 19 gives
        // (8, 364) in the vertical bar, and (4, 44) with height 15 gives (6, 51) in the horizontal
        // one.
        const ClickArea* a = areaAt(l, text->pos + QPoint(2, text->pixelHeight / 2));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->program, Program::Clock);
    }
}

TEST(LaunchTableTest, ProgramsInMenuOrder)
{
    QStringList items;
    for (const auto& e : programTable()) items << e.menuItem;
    // N15 stands before N14, so the item numbers cannot be used to sort the rows.
    EXPECT_EQ(items, (QStringList{"N7", "N8", "N9", "N10", "N12", "N13", "N15", "N14"}));
    EXPECT_EQ(programEntry(Program::Diary).gateClass, "TKdDiary_ps");
    // The order counts as well as the content, because toggle() asks the first class that has a
    // window.
    EXPECT_EQ(programEntry(Program::News).classes, (QStringList{"TKdNews1", "TKdNewsw1"}));
}

}  // namespace
