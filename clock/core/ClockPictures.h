#pragma once
// The clock's pictures and their menus, shared by the program and by the asset generator that
// draws them: three lists of 150 x 150 pictures (frame rings, numeral colours, dials), each a
// numbered PNG file beside the program, and the submenus that choose among them. Plain data, so
// that both sides read the same table.

namespace kd::clock {

constexpr int kFrameCount = 9;     // frame rings, frame1.png ... frame9.png
constexpr int kNumeralCount = 10;  // numeral colours, numerals1.png ... numerals10.png
constexpr int kDialCount = 14;     // dial pictures, dial1.png ... dial14.png
constexpr int kNoDial = 15;        // the dial menu's "なし (&O)": no picture

struct PictureItem {
    const char* name;     // component name of the menu item
    const char* caption;  // menu caption
    int tag;              // picture number, from 1; the list's file is <prefix><tag>.png
    unsigned rgb;         // the colour the picture is drawn in (dials: their main colour)
};

// Frame rings, in menu order (the violet ring stands before the saxe-blue one).
constexpr PictureItem kFrameItems[] = {
    {"Image11", "黒 (&B)", 1, 0x303030},       {"Image21", "赤 (&R)", 2, 0xD02828},
    {"Image31", "青 (&N)", 3, 0x2848C8},       {"Image41", "緑 (&G)", 4, 0x2A9A3A},
    {"Image51", "シアン (&S)", 5, 0x20B8D0},   {"Image61", "マゼンタ (&M)", 6, 0xD030A8},
    {"Image71", "茶 (&O)", 7, 0x8A5530},       {"Image91", "すみれ (&P)", 9, 0x7A50B8},
    {"Image81", "サックス (&Q)", 8, 0x78A8D8},
};

// Numeral colours, in menu order.
constexpr PictureItem kNumeralItems[] = {
    {"Image12", "黒 (&B)", 1, 0x202020},       {"Image22", "赤 (&R)", 2, 0xD02020},
    {"Image32", "青 (&N)", 3, 0x2040C0},       {"Image42", "緑 (&G)", 4, 0x208A30},
    {"Image52", "黄 (&Y)", 5, 0xE8B800},       {"Image62", "シアン (&S)", 6, 0x10A8C0},
    {"Image72", "マゼンタ (&M)", 7, 0xC82898}, {"Image101", "茶 (&O)", 10, 0x7A4A28},
    {"Image82", "すみれ (&P)", 8, 0x7048B0},   {"Image92", "さくら (&C)", 9, 0xF08AA8},
};

// Dial pictures, in menu order; the last item shows none.
constexpr PictureItem kDialItems[] = {
    {"Image13", "目盛り (&A)", 1, 0x505050},   {"Image23", "花 (&B)", 2, 0xF4A0B8},
    {"Image33", "星空 (&C)", 3, 0xF0C840},     {"Image43", "ハート (&D)", 4, 0xF07890},
    {"Image53", "四つ葉 (&E)", 5, 0x58B060},   {"Image63", "雪の結晶 (&F)", 6, 0x80B8E8},
    {"Image73", "お日さま (&G)", 7, 0xF8A830}, {"Image83", "三日月 (&H)", 8, 0xE8D060},
    {"Image93", "音符 (&I)", 9, 0x6878C8},     {"Image103", "水玉 (&J)", 10, 0x90C8F0},
    {"Image111", "さくら (&K)", 11, 0xF8B8C8}, {"Image121", "ねこ (&L)", 12, 0x909090},
    {"Image131", "ちょうちょ (&M)", 13, 0xF0A040}, {"Image141", "にじ (&N)", 14, 0xE06060},
    {"Image151", "なし (&O)", 15, 0},
};

// The picture of a list that a menu tag or a stored number names (from 1), as an index from 0;
// -1 for a number below 1, which names none (as one beyond the list's count does).
constexpr int pictureIndex(int tag) { return tag >= 1 ? tag - 1 : -1; }

constexpr const char* kFramePrefix = "frame";
constexpr const char* kNumeralPrefix = "numerals";
constexpr const char* kDialPrefix = "dial";
constexpr const char* kTrayIconFile = "KdClock16.png";
constexpr const char* kAboutPictureFile = "KdClock64.png";

}  // namespace kd::clock
