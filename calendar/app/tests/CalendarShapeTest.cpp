// The calendar window's shapes: which the flags name, what each shows and offers, the size kept
// on the screen and the menu's screen positions, as tables.

#include "CalendarShape.h"

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace kd::calapp;

namespace {

// Checks the pure functions that turn stored flags into a shape, and a shape into its layout, its
// size kept on the screen and its corner positions. No window is created: inputs and expected
// results stand in tables, and the control rectangles are tested against the sizes that
// shapeLayout returns. A change to a size or rectangle therefore has to agree with both the tables
// and the geometry rules below.
TEST(CalendarShape, TheFlagsNameTheShapeAsStored)
{
    // The compact flag decides first: when it is 1 the calendar flag has no effect, so {1, 0} and
    // {1, 1} are the same shape. Otherwise a calendar flag of 1 gives Full and other values give
    // PictureOnly.
    struct Case {
        int compact, calendar;
        Shape shape;
    } cases[] = {
        {0, 1, Shape::Full},      {0, 0, Shape::PictureOnly}, {1, 1, Shape::Compact},
        {1, 0, Shape::Compact},   {0, 2, Shape::PictureOnly}, {2, 1, Shape::Full},  // only 1 is on
        {-1, -1, Shape::PictureOnly},
    };
    for (const Case& c : cases) EXPECT_EQ(shapeOf(c.compact, c.calendar), c.shape) << c.compact << "/" << c.calendar;
}

TEST(CalendarShape, WhatEachShapeShowsAndOffers)
{
    struct Case {
        Shape shape;
        QSize size;
        bool picture, yearMonth, date;
        QPoint dateAt;
        bool clock, calendarCommand, jumpCommand;
        const char* caption;
    } cases[] = {
        {Shape::Full, {240, 338}, true, true, false, {4, 4}, false, true, true, "コンパクト (&C)"},
        {Shape::PictureOnly, {240, 208}, true, false, true, {4, 4}, false, true, false, "コンパクト (&C)"},
        {Shape::Compact, {164, 44}, false, false, true, {5, 5}, true, false, false, "元のサイズ (&C)"},
    };
    for (const Case& c : cases) {
        // Names the shape in a failure message, as the checks below do not say which row they
        // belong to.
        SCOPED_TRACE(int(c.shape));
        const ShapeLayout l = shapeLayout(c.shape);
        EXPECT_EQ(l.size, c.size);
        EXPECT_EQ(l.picture, c.picture);
        EXPECT_EQ(l.yearMonth, c.yearMonth);
        EXPECT_EQ(l.date, c.date);
        // The date's place matters only where the date is shown, so the {4, 4} in the Full row is
        // not compared.
        if (c.date) {
            EXPECT_EQ(l.dateAt, c.dateAt);
        }
        EXPECT_EQ(l.clock, c.clock);
        EXPECT_EQ(l.calendarCommand, c.calendarCommand);
        EXPECT_EQ(l.jumpCommand, c.jumpCommand);
        EXPECT_EQ(l.compactCaption, c.caption);
    }
}

TEST(CalendarShape, TheControlsFitTheShapesThatShowThem)
{
    // The picture and the labels above the grid lie within the picture-only window; the grid and
    // its buttons lie below its edge, within the full window, and never overlap one another.
    const QRect pictureOnly(QPoint(), shapeLayout(Shape::PictureOnly).size);
    // Both rectangles start at 0, 0, so the control constants are taken as window coordinates.
    const QRect full(QPoint(), shapeLayout(Shape::Full).size);
    EXPECT_TRUE(pictureOnly.contains(kPictureRect));
    EXPECT_TRUE(pictureOnly.contains(kYearAt));
    EXPECT_TRUE(pictureOnly.contains(kMonthAt));
    const QRect below[] = {kGridRect, kTodayButtonRect, kYearBackButtonRect, kMonthSpinRect, kYearOnButtonRect};
    for (const QRect& r : below) {
        EXPECT_TRUE(full.contains(r)) << r.x() << "," << r.y();
        // The picture-only window is 208 high and covers rows 0 to 207, so a top of 208 is the
        // first row that lies wholly below it.
        EXPECT_GE(r.top(), pictureOnly.height()) << r.x() << "," << r.y();
        // A rectangle intersects itself, so it is skipped by its address; going by value would
        // also skip two controls placed on the same spot.
        for (const QRect& other : below)
            if (&other != &r) {
                EXPECT_FALSE(r.intersects(other)) << r.x() << "," << r.y();
            }
    }
    // The buttons stack without gaps beside the grid, from its top to its bottom edge.
    EXPECT_EQ(kTodayButtonRect.top(), kGridRect.top());
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the next one
    // starts at bottom() + 1 with neither gap nor overlap.
    EXPECT_EQ(kYearBackButtonRect.top(), kTodayButtonRect.bottom() + 1);
    EXPECT_EQ(kMonthSpinRect.top(), kYearBackButtonRect.bottom() + 1);
    EXPECT_EQ(kYearOnButtonRect.top(), kMonthSpinRect.bottom() + 1);
    EXPECT_EQ(kYearOnButtonRect.bottom(), kGridRect.bottom());
    EXPECT_EQ(kTodayButtonRect.left(), kGridRect.right() + 1);
    // Only the clock's top left point is checked, not the extent of its text.
    EXPECT_TRUE(QRect(QPoint(), shapeLayout(Shape::Compact).size).contains(kClockAt));
}

TEST(CalendarShape, TheSizeKeptOnTheScreen)
{
    // These are not the window sizes: Full counts as 340 rows against 338 in its layout, and
    // PictureOnly as 210 against 208. The bar flag changes Full alone, where a value other than 1,
    // such as 7, gives 323.
    struct Case {
        Shape shape;
        int alphaBar;
        QSize size;
    } cases[] = {
        {Shape::Full, 1, {240, 340}},        {Shape::Full, 0, {240, 323}}, {Shape::Full, 7, {240, 323}},
        {Shape::PictureOnly, 1, {240, 210}}, {Shape::PictureOnly, 0, {240, 210}},
        {Shape::Compact, 1, {164, 44}},      {Shape::Compact, 0, {164, 44}},
    };
    for (const Case& c : cases) EXPECT_EQ(onScreenSize(c.shape, c.alphaBar), c.size) << int(c.shape) << "/" << c.alphaBar;
}

TEST(CalendarShape, ScreenPositions)
{
    // The last screen is smaller than the margins: its bottom right corner for Full is 200 - 250 =
    // -50 and 100 - 365 = -265. cornerPosition must return that as it is, without pulling it onto
    // the screen.
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080), QSize(200, 100)}) {
        const int W = screen.width();
        const int H = screen.height();
        // The table is built inside the loop because its values depend on W and H. At 1024x768 the
        // bottom right corner is 774, 403 for Full, 774, 528 for PictureOnly and 854, 688 for
        // Compact.
        struct Case {
            Corner corner;
            QPoint full, pictureOnly, compact;
        } cases[] = {
            {Corner::TopRight, {W - 250, 8}, {W - 250, 8}, {W - 170, 8}},
            {Corner::TopLeft, {10, 8}, {10, 8}, {10, 8}},
            {Corner::BottomRight, {W - 250, H - 365}, {W - 250, H - 240}, {W - 170, H - 80}},
            {Corner::BottomLeft, {10, H - 365}, {10, H - 240}, {10, H - 80}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << W << "x" << H << " corner " << int(c.corner));
            EXPECT_EQ(cornerPosition(Shape::Full, c.corner, screen), c.full);
            EXPECT_EQ(cornerPosition(Shape::PictureOnly, c.corner, screen), c.pictureOnly);
            EXPECT_EQ(cornerPosition(Shape::Compact, c.corner, screen), c.compact);
        }
    }
}

}  // namespace
