#include "Backdrop.h"
#include "Picture24.h"

#include <gtest/gtest.h>

using namespace kd::setup;
using kd::setup::testing::Picture24;

namespace {

using Px = std::array<int, 3>;

TEST(Backdrop, FitAndTileArithmetic)
{
    const struct {
        int sw, sh;
        FitPlacement fit;
    } rows[] = {
        {640, 480, {0, 0, 1024, 768}},     // fills the screen exactly
        {1000, 500, {0, 128, 1024, 512}},  // black bands above and below
        {300, 600, {320, 0, 384, 768}},    // taller than the screen's proportion
        {1024, 768, {0, 0, 1024, 768}},
        {1, 1000, {512, 0, 0, 768}},       // 768 div 1000 = 0 columns wide
        {0, 10, {0, 0, 0, 0}},
    };
    for (const auto& r : rows) EXPECT_EQ(FitPicture(r.sw, r.sh, 1024, 768), r.fit) << r.sw << "x" << r.sh;

    EXPECT_EQ(TileCount(100, 1024), 11);  // the last column cut off
    EXPECT_EQ(TileCount(100, 768), 8);
    EXPECT_EQ(TileCount(512, 1024), 2);
    EXPECT_EQ(TileCount(2000, 1024), 1);
    EXPECT_EQ(TileCount(0, 1024), 0);

    EXPECT_EQ(GradientBlue(0, 768), 255);
    EXPECT_EQ(GradientBlue(767, 768), 0);
    EXPECT_EQ(GradientBlue(384, 768), 127);
    EXPECT_EQ(GradientBlue(199, 200), 1);  // 255 div H on a screen lower than 256 rows
}

TEST(StretchBilinear, ExactValues)
{
    // A 2 x 2 source to 4 x 4: weights 0 and 128 in both directions, the last column and row
    // repeated; -27.5 rounds down to -28. Each channel gets its own offset.
    Picture24 s(2, 2);
    const int v[2][2] = {{0, 100}, {200, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) s.set(x, y, {uchar(v[y][x]), uchar(v[y][x] / 2), uchar(255 - v[y][x])});
    Picture24 d(4, 4);
    StretchBilinear(s.view(), d.view());
    const int expected[4][4] = {{0, 50, 100, 100}, {100, 139, 178, 178}, {200, 228, 255, 255}, {200, 228, 255, 255}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(d.at(x, y)[0], expected[y][x]) << x << "," << y;
    // The same arithmetic on the other channels' values.
    EXPECT_EQ(d.at(1, 1)[1], 70);   // top 25, bottom 114: 25 − ((−89·128) >> 8) = 25 + 45
    EXPECT_EQ(d.at(1, 1)[2], 117);  // top 205, bottom 28: 205 − ((177·128) >> 8) = 205 − 88
    EXPECT_TRUE(d.paddingIntact());
}

TEST(StretchBilinear, OneColumnSourceBlendsVertically)
{
    Picture24 s(1, 2);
    s.set(0, 0, {0, 0, 0});
    s.set(0, 1, {255, 255, 255});
    Picture24 d(3, 4);
    StretchBilinear(s.view(), d.view());
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(d.at(x, 0), (Px{0, 0, 0}));
        EXPECT_EQ(d.at(x, 1), (Px{128, 128, 128}));  // 0 − ((−255·128) >> 8) = 0 + 128
        EXPECT_EQ(d.at(x, 2), (Px{255, 255, 255}));
        EXPECT_EQ(d.at(x, 3), (Px{255, 255, 255}));
    }
}

TEST(StretchBilinear, SameSizeCopiesAndEmptyDoesNothing)
{
    Picture24 s(3, 2);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) s.set(x, y, {uchar(x * 40), uchar(y * 90), uchar(x + y)});
    Picture24 d(3, 2);
    StretchBilinear(s.view(), d.view());
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(d.at(x, y), s.at(x, y));

    Picture24 untouched(2, 2, {9, 9, 9});
    StretchBilinear(Picture24(0, 0).view(), untouched.view());
    EXPECT_EQ(untouched.at(1, 1), (Px{9, 9, 9}));
}

}  // namespace
