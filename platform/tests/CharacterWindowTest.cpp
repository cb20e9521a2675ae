#include "CharacterWindow.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace kd;

TEST(KeepOnScreen, PullsTheWindowBackAsTheRulesSay)
{
    struct Case {
        const char* name;
        QPoint at;
        QSize window;
        QPoint expected;
    };
    const QSize screen(1024, 768);
    const Case cases[] = {
        {"on the screen stays", {100, 100}, {150, 150}, {100, 100}},
        {"partly off the right edge", {950, 100}, {150, 150}, {874, 100}},
        {"above the top", {300, -40}, {150, 150}, {300, 0}},
        {"left of the screen", {-20, 300}, {205, 190}, {0, 300}},
        {"below the bottom", {10, 700}, {60, 400}, {10, 368}},
        {"exactly at the corner stays", {874, 618}, {150, 150}, {874, 618}},
        {"wider than the screen and left of it", {-50, 0}, {1100, 60}, {-76, 0}},
        {"taller than the screen and above it", {0, -10}, {60, 800}, {0, -32}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keepOnScreen(c.at, c.window, screen), c.expected) << c.name;
}

TEST(KeyColour, OnlyExactKeyPixelsAreCutAway)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    picture.setPixel(5, 5, qRgb(200, 0, 0));
    picture.setPixel(6, 5, qRgb(0, 254, 0));  // near the key is not the key
    picture.setPixel(7, 5, qRgb(255, 255, 255));

    const QRegion lime = keyColorRegion(picture, kLime);
    EXPECT_TRUE(lime.contains(QPoint(5, 5)));
    EXPECT_TRUE(lime.contains(QPoint(6, 5)));
    EXPECT_TRUE(lime.contains(QPoint(7, 5)));
    EXPECT_FALSE(lime.contains(QPoint(0, 0)));
    EXPECT_FALSE(lime.contains(QPoint(19, 9)));

    const QRegion white = keyColorRegion(picture, kWhite);
    EXPECT_FALSE(white.contains(QPoint(7, 5)));
    EXPECT_TRUE(white.contains(QPoint(0, 0)));
}

TEST(KeyColour, AnArgbPictureIsKeyedByColourAlone)
{
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(255, 255, 255));
    picture.setPixel(1, 1, qRgb(10, 20, 30));
    const QRegion region = keyColorRegion(picture, kWhite);
    EXPECT_EQ(region, QRegion(1, 1, 1, 1));
}

TEST(Ellipse, TheRoundWindowHasNoCorners)
{
    const QRegion round = ellipseRegion(QRect(0, 0, 150, 150));
    EXPECT_TRUE(round.contains(QPoint(75, 75)));
    EXPECT_TRUE(round.contains(QPoint(75, 1)));
    EXPECT_FALSE(round.contains(QPoint(2, 2)));
    EXPECT_FALSE(round.contains(QPoint(148, 148)));
}
