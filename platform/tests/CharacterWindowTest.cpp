/*
 * Checks the geometry of character windows: where they may stand on a screen, and which pixels of
 * a picture or an ellipse belong to their shape. The placing rule is first tried as plain
 * arithmetic through keepOnScreen(), then on real windows that move themselves while being shown.
 * The shape tests ask the returned region about single points, where a point inside is one that
 * stays visible.
 */
#include "CharacterWindow.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kd;

// A window past the right or bottom edge is moved until the edges meet: 1024 - 150 = 874 across,
// 768 - 400 = 368 down. For a window larger than the screen the same sum goes negative, 1024 -
// 1100 = -76, and that place is expected rather than 0.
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

TEST(KeepOnScreen, ASecondScreenKeepsItsOwnPlace)
{
    // This screen spans 1024 to 1824 across, so the limits count from its own corner: 1824 - 150 =
    // 1674 and 600 - 150 = 450. A window at 1000 goes to 1024, not to the first screen.
    const QRect right(1024, 0, 800, 600);
    EXPECT_EQ(keepOnScreen(QPoint(1700, 550), QSize(150, 150), right), QPoint(1674, 450));
    EXPECT_EQ(keepOnScreen(QPoint(1000, 100), QSize(150, 150), right), QPoint(1024, 100));
}

namespace {

// A character window that takes its place in its own show handler, as the programs do when they
// read their settings, and may change its size while shown, as the calendar changes its shape.
class PlacedWindow : public QWidget {
public:
    explicit PlacedWindow(QPoint stored) : stored_(stored)
    {
        makeCharacterWindow(this);
        setFixedSize(150, 100);
    }

protected:
    // The move comes during show(), after any place set beforehand, so the window must be pulled
    // back after this handler's move.
    void showEvent(QShowEvent*) override { move(stored_); }

private:
    QPoint stored_;
};

}  // namespace

TEST(KeepOnScreen, ACharacterWindowShowsWhollyOnTheScreenWhereverItsPlaceWasStored)
{
    const QSize screen = primaryScreenSize();
    struct Case {
        const char* name;
        QPoint stored;
        QPoint shown;
    };
    const Case cases[] = {
        {"on the screen stays", {100, 120}, {100, 120}},
        {"far right and above", {99999, -5000}, {screen.width() - 150, 0}},
        {"far left and below", {-99999, 5000}, {0, screen.height() - 100}},
        {"partly off the bottom", {40, screen.height() - 60}, {40, screen.height() - 100}},
    };
    for (const Case& c : cases) {
        PlacedWindow w(c.stored);
        w.show();
        // The place is read straight after show() with no wait, so the correction has to be done
        // by then.
        EXPECT_EQ(w.pos(), c.shown) << c.name;
        w.hide();
    }

    // Grown while shown (a shape of its own), it stays wholly on the screen too.
    PlacedWindow w(QPoint(screen.width() - 160, 10));
    w.show();
    // From 160 short of the right edge, a width of 300 would reach 140 past it, so the window has
    // to move left by 140.
    w.setFixedSize(300, 100);
    EXPECT_EQ(w.pos(), QPoint(screen.width() - 300, 10));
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

    // With the other key the same picture gives the reverse: the green stays and the white pixel
    // is cut.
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
    // Comparing the whole region shows that the one odd pixel is kept and nothing else.
    EXPECT_EQ(region, QRegion(1, 1, 1, 1));
}

// The circle has radius 75 around its middle. The point (75, 1) lies about 74 from there, inside,
// while (2, 2) and (148, 148) lie about 103 away.
TEST(Ellipse, TheRoundWindowHasNoCorners)
{
    const QRegion round = ellipseRegion(QRect(0, 0, 150, 150));
    EXPECT_TRUE(round.contains(QPoint(75, 75)));
    EXPECT_TRUE(round.contains(QPoint(75, 1)));
    EXPECT_FALSE(round.contains(QPoint(2, 2)));
    EXPECT_FALSE(round.contains(QPoint(148, 148)));
}
