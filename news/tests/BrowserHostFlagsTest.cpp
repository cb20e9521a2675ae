// The numbers the browser host control answers with: host flags, download-control flags and the
// kinds of context menu.

#include "BrowserHostFlags.h"

#include <gtest/gtest.h>

using namespace kd::news;

// Compares the masks and menu numbers computed from small structs and enum sets with literal
// values. The first test fixes one whole combination, the second takes the bits singly and then
// together, and the last settles which kind of menu wins when several conditions hold. No state is
// shared between the tests.
TEST(BrowserHostFlags, TheNewsWindowsSettings)
{
    HostFlagProperties p;
    p.IeNO3DBORDER = true;
    p.IeSCROLL_hidden = true;
    p.IeAutoComplete = true;
    p.IeDontSCRIPT = false;
    p.IeNoBehavior = false;
    // 0x400C is 0x4000 for autocomplete plus 0x8 and 0x4 for the other two true members.
    EXPECT_EQ(hostInfoFlags(p), 0x400Cu);
    // The default set is images, videos and background sounds: 0x10 + 0x20 + 0x40 = 0x70.
    EXPECT_EQ(downLoadControlFlags(defaultDownLoadControl()), 0x70);
    EXPECT_EQ(downLoadControlFlags({}), 0);
}

TEST(BrowserHostFlags, EachPropertyAndMember)
{
    EXPECT_EQ(hostInfoFlags({}), 0x4000u);  // autocomplete is on in a new control
    HostFlagProperties all{true, true, true, true, true};
    // Adds 0x410 to the 0x400C above: the bits of the two members that were false there.
    EXPECT_EQ(hostInfoFlags(all), 0x441Cu);

    struct Row {
        TDownLoadControl member;
        std::uint32_t flag;
    };
    const Row rows[] = {
        {TDownLoadControl::CS_Images, 0x10},        {TDownLoadControl::CS_Videos, 0x20},
        {TDownLoadControl::CS_BGSounds, 0x40},      {TDownLoadControl::CS_NoScripts, 0x80},
        {TDownLoadControl::CS_NoJava, 0x100},       {TDownLoadControl::CS_NoActiveXRun, 0x200},
        {TDownLoadControl::cs_NoActiveXDownLoad, 0x400}, {TDownLoadControl::CS_DownLoadOnly, 0x800},
        {TDownLoadControl::CS_ReSynchronize, 0x2000}, {TDownLoadControl::CS_NoCash, 0x4000},
        {TDownLoadControl::CS_NoFrame, 0x1000},     {TDownLoadControl::CS_ForceOffLine, 0x10000000},
        {TDownLoadControl::CS_NoClientPull, 0x20000000}, {TDownLoadControl::CS_Silent, 0x40000000},
        {TDownLoadControl::CS_OffLine, 0x80000000},
    };
    TDownLoadControl_ every;
    std::uint32_t expected = 0;
    for (const Row& r : rows) {
        // The result is signed, so CS_OffLine's 0x80000000 comes back negative and matches only
        // after the cast.
        EXPECT_EQ(std::uint32_t(downLoadControlFlags(r.member)), r.flag) << r.flag;
        every |= r.member;
        expected |= r.flag;
    }
    // The set fits the two bytes it always had; all fifteen members give a negative 32-bit value.
    EXPECT_EQ(sizeof(TDownLoadControl), 2u);
    // expected has grown to 0xF0007FF0; its top bit makes the signed result negative.
    EXPECT_EQ(std::uint32_t(downLoadControlFlags(every)), expected);
    EXPECT_LT(downLoadControlFlags(every), 0);
}

TEST(BrowserHostFlags, KindsOfContextMenu)
{
    EXPECT_EQ(contextMenuKind({}), CONTEXT_MENU_DEFAULT);
    // The first condition beats the second and fourth; two lines down, the third beats the fourth.
    EXPECT_EQ(contextMenuKind({true, true, false, true}), CONTEXT_MENU_ANCHOR);
    EXPECT_EQ(contextMenuKind({false, true, false, false}), CONTEXT_MENU_IMAGE);
    EXPECT_EQ(contextMenuKind({false, false, true, true}), CONTEXT_MENU_CONTROL);
    EXPECT_EQ(contextMenuKind({false, false, false, true}), CONTEXT_MENU_TEXTSELECT);
}
