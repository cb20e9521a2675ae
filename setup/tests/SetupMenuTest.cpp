#include "Picture24.h"
#include "SetupMenu.h"

#include <gtest/gtest.h>

using namespace kd::setup;
using kd::setup::testing::Picture24;

namespace {

using Px = std::array<int, 3>;  // blue, green, red

// Three copies of one background, blended with sprite for color and align.
struct Composed {
    Composed(int w, int h, std::array<uchar, 3> background, const Picture24& sprite, qint32 color, int align)
        : normal(w, h, background), hover(normal), disabled(normal)
    {
        ComposeButtonImages(normal.view(), hover.view(), disabled.view(), sprite.view(), color, align);
    }
    Picture24 normal, hover, disabled;
};

// Sprite mask pixels: blue is the glow g, green the ink a, red the shadow s.
std::array<uchar, 3> mask(int g, int a, int s) { return {uchar(g), uchar(a), uchar(s)}; }

TEST(ComposeButtonImages, BlendsEachLookPerChannel)
{
    Picture24 sprite(120, 120);
    sprite.set(0, 0, mask(0, 255, 0));       // full ink, no glow
    sprite.set(1, 0, mask(50, 128, 100));    // half ink with shadow and glow
    sprite.set(5, 95, mask(255, 0, 0));      // glow alone, in the Exit label
    const qint32 red = 0x0000FF;
    const Composed c(120, 120, {200, 200, 200}, sprite, red, 0);

    EXPECT_EQ(c.normal.at(0, 0), (Px{0, 0, 255}));       // exactly the colour
    EXPECT_EQ(c.hover.at(0, 0), (Px{0, 0, 255}));
    EXPECT_EQ(c.disabled.at(0, 0), (Px{0, 0, 127}));     // the colour div 2

    // Blue and green (C = 0) and red (C = 255) over P = 200, worked by hand:
    // ⌊155·200/255⌋ = 121; N = (127·121 + C·128)/255; H = (205·N + 255·50)/255;
    // D = (127·200 + ⌊C·128/2⌋)/255.
    EXPECT_EQ(c.normal.at(1, 0), (Px{60, 60, 188}));
    EXPECT_EQ(c.hover.at(1, 0), (Px{98, 98, 201}));
    EXPECT_EQ(c.disabled.at(1, 0), (Px{99, 99, 163}));

    // Glow alone changes the hover look only.
    EXPECT_EQ(c.normal.at(5, 95), (Px{200, 200, 200}));
    EXPECT_EQ(c.hover.at(5, 95), (Px{255, 255, 255}));
    EXPECT_EQ(c.disabled.at(5, 95), (Px{200, 200, 200}));

    // Where all masks are 0 nothing changes, and nothing is written past a line's end.
    EXPECT_EQ(c.normal.at(60, 60), (Px{200, 200, 200}));
    EXPECT_EQ(c.hover.at(119, 119), (Px{200, 200, 200}));
    EXPECT_TRUE(c.normal.paddingIntact() && c.hover.paddingIntact() && c.disabled.paddingIntact());
}

TEST(ComposeButtonImages, AlignPlacesTheLabels)
{
    // One ink pixel at the first and at the last column of each label.
    Picture24 sprite(120, 120);
    for (int i = 0; i < 4; ++i) {
        sprite.set(0, 30 * i + 3, mask(0, 255, 0));
        sprite.set(119 - LabelMargins[i], 30 * i + 3, mask(0, 255, 0));
    }
    const qint32 white = 0xFFFFFF;
    const auto inked = [](const Picture24& p, int x, int y) { return p.at(x, y) == Px{255, 255, 255}; };

    // Right (1): each label ends at the right edge; label 2 starts at 200, label 3 at 251.
    const Composed right(320, 240, {0, 0, 0}, sprite, white, 1);
    EXPECT_TRUE(inked(right.normal, 200, 63));
    EXPECT_TRUE(inked(right.normal, 251, 93));
    EXPECT_TRUE(inked(right.normal, 242, 3));   // 320 − 78
    EXPECT_TRUE(inked(right.normal, 231, 33));  // 320 − 89
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(inked(right.normal, 319, 30 * i + 3)) << i;

    // Bottom left (2, and 4 acts like it): rows from 240 − 120.
    for (int align : {2, 4}) {
        const Composed bottom(320, 240, {0, 0, 0}, sprite, white, align);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(inked(bottom.normal, 0, 120 + 30 * i + 3)) << align;
        EXPECT_FALSE(inked(bottom.normal, 0, 3));
    }

    // Bottom right (3, and 5) on exactly 120 x 120: the labels cover the whole picture.
    for (int align : {3, 5}) {
        const Composed both(120, 120, {0, 0, 0}, sprite, white, align);
        EXPECT_TRUE(inked(both.normal, 42, 3)) << align;
        EXPECT_TRUE(inked(both.normal, 119, 93)) << align;
    }

    // Top left (0, and −1): full 120 columns from column 0.
    const Composed left(320, 240, {0, 0, 0}, sprite, white, -1);
    EXPECT_TRUE(inked(left.normal, 0, 93));
    EXPECT_TRUE(inked(left.normal, 68, 93));
    EXPECT_FALSE(inked(left.normal, 319, 93));
}

TEST(ButtonRects, EachAlignOnA320x240Picture)
{
    const struct {
        int align;
        int left, top;  // of rectangle 0
    } rows[] = {{0, 0, 0}, {1, 200, 0}, {2, 0, 120}, {3, 200, 120}, {4, 0, 120}, {5, 200, 120}, {-1, 0, 0}, {-3, 0, 0}};
    for (const auto& r : rows) {
        ButtonRects rects = SpriteButtonRects();
        AlignButtonRects(rects, 320, 240, r.align);
        for (int i = 0; i < 4; ++i) {
            const ButtonRect expected{r.left, r.top + 30 * i, r.left + 120, r.top + 30 * i + 30};
            EXPECT_EQ(rects[i], expected) << "align " << r.align << " button " << i;
        }
    }
}

TEST(ButtonRects, HitsCountOnlyEnabledButtonsAndTheLastMatch)
{
    ButtonRects rects = SpriteButtonRects();
    AlignButtonRects(rects, 320, 240, 3);
    const struct {
        int x, y;
        bool installed, ready;
        int button;
    } rows[] = {
        {200, 120, false, true, -1},   // Start, disabled when not installed
        {200, 120, true, true, 0},
        {319, 179, false, true, 1},    // right and bottom edges are outside their rectangle...
        {320, 179, false, true, -1},
        {250, 180, false, true, -1},   // ...so this is Uninstall's first row: disabled
        {250, 180, true, true, 2},
        {250, 239, false, true, 3},
        {199, 150, false, true, -1},
        {200, 120, false, false, 0},   // before the pictures are made every button counts
    };
    for (const auto& r : rows)
        EXPECT_EQ(ButtonAt(rects, r.x, r.y, r.installed, r.ready), r.button) << r.x << "," << r.y;

    // Overlapping rectangles: the last one wins.
    ButtonRects same{};
    for (ButtonRect& rect : same) rect = ButtonRect{0, 0, 10, 10};
    EXPECT_EQ(ButtonAt(same, 5, 5, true, true), 3);
    EXPECT_EQ(ButtonAt(same, 5, 5, false, false), 3);
}

TEST(MenuKeys, Sequences)
{
    // Each key from the previous selection, starting with none.
    const struct {
        bool installed;
        const char* keys;  // R forward, L backward
        std::vector<int> chosen;
    } rows[] = {
        {false, "RRR", {1, 3, 1}},
        {false, "L", {3}},
        {false, "RL", {1, 3}},
        {false, "RRL", {1, 3, 1}},
        {true, "RRRR", {0, 2, 3, 0}},
        {true, "L", {0}},
        {true, "LLLL", {0, 3, 2, 0}},
    };
    for (const auto& r : rows) {
        int hover = -1;
        std::vector<int> chosen;
        for (const char* k = r.keys; *k; ++k) {
            hover = *k == 'R' ? NextButtonForward(hover, r.installed) : NextButtonBackward(hover, r.installed);
            chosen.push_back(hover);
            EXPECT_TRUE(ButtonEnabled(hover, r.installed));
        }
        EXPECT_EQ(chosen, r.chosen) << r.keys << (r.installed ? " installed" : "");
    }
    EXPECT_EQ(EnterButton(-1, true), StartButton);
    EXPECT_EQ(EnterButton(-1, false), InstallButton);
    EXPECT_EQ(EnterButton(ExitButton, true), ExitButton);
}

TEST(MenuKeys, PointerGoesFourFifthsIntoTheButton)
{
    EXPECT_EQ(PointerTarget(ButtonRect{0, 0, 120, 30}), (MenuPoint{96, 24}));
    EXPECT_EQ(PointerTarget(ButtonRect{200, 210, 320, 240}), (MenuPoint{296, 234}));
    EXPECT_EQ(PointerTarget(ButtonRect{1, 1, 3, 3}), (MenuPoint{2, 2}));  // 13/5 truncated
}

TEST(MenuPicture, FittedToTheScreenWithItsBevel)
{
    const struct {
        int sw, sh, w, h;
        MenuPictureFit fit;
    } rows[] = {
        {320, 240, 1024, 768, {320, 240, false}},     // fits: as it is
        {1020, 764, 1024, 768, {1020, 764, false}},   // exactly, with the 2-pixel bevel
        {1021, 764, 1024, 768, {1020, 763, true}},    // one pixel more: shrunk, aspect kept
        {3000, 2000, 1024, 768, {1020, 680, true}},
        {2000, 3000, 1024, 768, {509, 764, true}},
        {3000, 130, 1024, 768, {1020, 130, false}},   // shrunk it would be 44 high: its part that fits
        {300, 300, 100, 100, {120, 120, false}},      // a screen below the buttons' size
    };
    for (const auto& r : rows) {
        const MenuPictureFit fit = FitMenuPicture(r.sw, r.sh, r.w, r.h, 2);
        EXPECT_EQ(fit, r.fit) << r.sw << "x" << r.sh << " on " << r.w << "x" << r.h << ": " << fit.width << "x"
                              << fit.height << " " << fit.scale;
    }
}

}  // namespace
