#pragma once
// The calculator's pictures and where they stand, shared by the window and by the asset generator
// that draws them: the 240 x 240 panel designs with the display window, the 23 keys, the mascot
// and its speech balloon. Plain data, so that both sides read the same table.

#include <QRect>

namespace kd::calc {

constexpr int kPanelSize = 240; // the window and every panel design

// Display: the background picture, and the text drawn over it in cells of the digit pictures.
constexpr QRect kDisplayRect(25, 34, 192, 26);
constexpr int kCellWidth = 16;
constexpr int kCellHeight = 26;
constexpr int kCellCount = kDisplayRect.width() / kCellWidth;  // 12; the text uses cells 1 … 10
constexpr QPoint kOperatorMarkAt(28, 36);  // the marks' top-left corners, in window coordinates
constexpr QPoint kMemoryMarkAt(28, 48);

constexpr QRect kMascotRect(19, 136, 90, 90);
constexpr QRect kBalloonRect(24, 96, 80, 50);

// Picture lists, each a numbered PNG file beside the program: <prefix><index + 1>.png.
constexpr const char* kDigitPrefix = "digit";  // 15 cells: 0 … 9, blank, ".", "-", "E", exponent
constexpr int kDigitPictureCount = 15;
constexpr int kBlankCell = 10;
constexpr int kPointCell = 11;
constexpr int kMinusCell = 12;
constexpr int kErrorCell = 13;     // the error display's "E"
constexpr int kExponentCell = 14;  // a small raised "e" before a result's exponent
constexpr const char* kBalloonPrefix = "balloon";  // 23 balloons: 0 … 9 the digits, 12 … 22 calls
constexpr int kBalloonCount = 23;
constexpr int kFirstExclamation = 12;              // the eleven exclamations are 12 … 22
constexpr int kExclamationCount = 11;
constexpr const char* kPanelPrefix = "panel";      // the seven panel designs 0 … 6
constexpr int kDesignCount = 7;
constexpr const char* kKeyPrefix = "key";          // key<Number>.png, the glyph of SpeedButton<Number>

constexpr const char* kDisplayFile = "display.png";
constexpr const char* kMascotFile = "mascot.png";
constexpr const char* kAboutPictureFile = "KdCalc64.png";  // also the taskbar entry's icon

// The 23 keys: SpeedButton<Number> at its place, with the caption its glyph shows.
struct KeyPlace {
    int Number;
    QRect Rect;
    const char* Caption;
};

constexpr KeyPlace kKeyPlaces[] = {
    {1, {120, 176, 23, 22}, "1"},   {2, {144, 176, 23, 22}, "2"},   {3, {168, 176, 23, 22}, "3"},
    {4, {120, 152, 23, 22}, "4"},   {5, {144, 152, 23, 22}, "5"},   {6, {168, 152, 23, 22}, "6"},
    {7, {120, 128, 23, 22}, "7"},   {8, {144, 128, 23, 22}, "8"},   {9, {168, 128, 23, 22}, "9"},
    {10, {120, 200, 47, 22}, "0"},  {11, {168, 200, 23, 22}, "."},  {12, {192, 176, 23, 46}, "="},
    {13, {192, 128, 23, 46}, "+"},  {14, {192, 104, 23, 22}, "−"},  {15, {168, 104, 23, 22}, "×"},
    {16, {144, 104, 23, 22}, "÷"},  {17, {24, 72, 38, 22}, "AC"},   {18, {64, 72, 38, 22}, "C"},
    {19, {120, 104, 23, 22}, "√"},  {20, {192, 72, 23, 22}, "M+"},  {21, {168, 72, 23, 22}, "M−"},
    {22, {144, 72, 23, 22}, "MR"},  {23, {120, 72, 23, 22}, "MC"},
};

// The panel designs in menu order: the menu item, its caption and the design it chooses.
struct DesignItem {
    const char* Name;
    const char* Caption;
    int Design;
};

constexpr DesignItem kDesignItems[] = {
    {"Image11", "標準 (&D)", 0},       {"Image41", "シンプル-黒- (&B)", 3},
    {"Image51", "シンプル-桃- (&C)", 4}, {"Image21", "パイプ-銀- (&P)", 1},
    {"Image31", "パイプ-桃- (&Q)", 2},   {"Image61", "木目-明- (&W)", 5},
    {"Image71", "木目-暗- (&X)", 6},
};

}  // namespace kd::calc
