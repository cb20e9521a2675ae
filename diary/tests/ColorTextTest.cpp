/*
 * Fixed examples for colour values as text, in both directions, and for their conversion to and
 * from screen RGB, which swaps the red and blue bytes.
 */
#include "ColorText.h"

#include <gtest/gtest.h>

using namespace kd::diary;

TEST(ColorText, WrittenAsIdentifierOrHex)
{
    // A value without an identifier keeps its leading zeros, eight digits in all, even with the
    // high bit set as in 0x8000001A.
    struct Case { ColorValue value; const char* text; } cases[] = {
        {0x000000, "clBlack"}, {0xFFFFFF, "clWhite"}, {0x0000FF, "clRed"}, {0xFF0000, "clBlue"},
        {0xC0DCC0, "clMoneyGreen"}, {0xA4A0A0, "clMedGray"}, {0x80000005, "clWindow"},
        {0x8000000F, "clBtnFace"}, {0x8000001C, "clGradientInactiveCaption"},
        {0x1FFFFFFF, "clNone"}, {0x20000000, "clDefault"},
        {0x00123456, "$00123456"}, {0x8000001A, "$8000001A"}, {0x00ABCDEF, "$00ABCDEF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colorToText(c.value), QString::fromLatin1(c.text));
        EXPECT_EQ(colorFromText(QString::fromLatin1(c.text)), c.value) << c.text;
    }
}

TEST(ColorText, ReadingAcceptsCaseDecimalAndRejectsTheRest)
{
    EXPECT_EQ(colorFromText("CLWHITE"), clWhite);
    EXPECT_EQ(colorFromText("255"), 0xFFu);
    EXPECT_EQ(colorFromText("$ff"), 0xFFu);
    // A negative decimal wraps to 32 bits: 4294967296 - 2147483643 = 2147483653, which is
    // 0x80000005.
    EXPECT_EQ(colorFromText("-2147483643"), 0x80000005u);
    // The last entry has nine hexadecimal digits, more than 32 bits hold.
    for (const char* bad : {"", "clWhit", "white", "$", "$GG", "12px", "$123456789"})
        EXPECT_FALSE(colorFromText(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(ColorText, ScreenColours)
{
    EXPECT_EQ(toRgb(0x0000FF, 0), 0xFF0000u);
    EXPECT_EQ(toRgb(0xF0CAA6, 0), 0xA6CAF0u);
    EXPECT_EQ(toRgb(clNone, 0x00FF00), 0x00FF00u);
    // The fallback passed is black, so white can only come from the value itself; 0x80000063 below
    // yields its fallback.
    EXPECT_EQ(toRgb(0x80000005, 0), 0xFFFFFFu);
    EXPECT_EQ(toRgb(0x80000063, 0x123456), 0x123456u);
    EXPECT_EQ(fromRgb(0x123456), 0x563412u);
}
