#pragma once
// The setup menu's four picture buttons: Start, Install, Uninstall and Exit.
//
// Each button has three looks, blended once from a 120 x 120 label sprite over the background
// picture. The sprite's channels are masks, not colours: green is the ink coverage a, red a drop
// shadow s, blue a glow halo g; row band i (rows 30·i to 30·i + 29) holds label i. Per channel C of
// the button colour and background value P (integer arithmetic, remainders dropped):
//
//   normal    N = ((255 − a)·⌊(255 − s)·P / 255⌋ + C·a) / 255
//   hover     H = ((255 − g)·N + 255·g) / 255          the glow lifts the normal look to white
//   disabled  D = ((255 − a)·P + ⌊C·a / 2⌋) / 255      no shadow, ink at half strength
//
// ButtonAlign places the block of labels: align % 2 > 0 at the right edge (each label ending
// there), align / 2 > 0 at the bottom (C remainder and quotient, so negative values act as 0).
// The hit rectangles move with them, each spanning the full 120 columns.
//
// Keys: the arrows step through the enabled buttons (Start and Uninstall only when installed,
// Install only when not), Enter presses the chosen button or the natural one, Esc presses Exit.

#include "Bitmap24.h"
#include "InstallerOption.h"

#include <array>

namespace kd::setup {

enum MenuButton { StartButton = 0, InstallButton = 1, UninstallButton = 2, ExitButton = 3 };

constexpr int kSpriteSize = 120;
constexpr int kLabelHeight = 30;
// Blank columns at the right end of each label's row: the labels are 78, 89, 120 and 69 wide.
constexpr std::array<int, 4> LabelMargins = {42, 31, 0, 51};

using ButtonRects = std::array<ButtonRect, 4>;

// The rectangles as the options give them: rectangle i covers row band i of the sprite.
ButtonRects SpriteButtonRects();
// Moves the hit rectangles for align on a picture of width x height.
void AlignButtonRects(ButtonRects& rects, int width, int height, int align);

// Blends the labels of sprite into the three pictures, which hold the same background on entry
// (at least 120 x 120). color is a TColor: red in the low byte, then green, then blue.
void ComposeButtonImages(const Bitmap24& normal, const Bitmap24& hover, const Bitmap24& disabled,
                         const Bitmap24& sprite, qint32 color, int align);

bool ButtonEnabled(int index, bool installed);
// The enabled button whose rectangle holds (x, y), the last one when several do; -1 for none.
// While the pictures are not ready every button counts as enabled.
int ButtonAt(const ButtonRects& rects, int x, int y, bool installed, bool imagesReady);

// The button chosen by an arrow key from hover (-1 for none).
int NextButtonForward(int hover, bool installed);   // Right, Down
int NextButtonBackward(int hover, bool installed);  // Left, Up
// The button Enter presses.
int EnterButton(int hover, bool installed);

// The size the menu shows a background picture of sw x sh at, on a screen area of w x h that
// also holds the menu's bevel (border pixels on each side): the picture's own size where it fits;
// else shrunk to fit, its aspect kept, as the backdrop fits its picture (scale); where that would
// make a side shorter than the buttons' 120, the picture's top left part that fits instead (not
// scaled), never less than 120 by 120.
struct MenuPictureFit {
    int width = 0;
    int height = 0;
    bool scale = false;
    bool operator==(const MenuPictureFit& o) const
    {
        return width == o.width && height == o.height && scale == o.scale;
    }
};
MenuPictureFit FitMenuPicture(int sw, int sh, int w, int h, int border);

// Where the pointer goes when a key chooses a button, in picture coordinates: four fifths of the
// way across and down its rectangle.
struct MenuPoint {
    int x = 0;
    int y = 0;
    bool operator==(const MenuPoint& o) const { return x == o.x && y == o.y; }
};
MenuPoint PointerTarget(const ButtonRect& rect);

}  // namespace kd::setup
