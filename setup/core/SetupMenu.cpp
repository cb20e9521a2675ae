/*
 * Works out the setup menu's button places, looks and choices, without drawing or keeping state
 * itself. The rectangles start from SpriteButtonRects and are moved by AlignButtonRects, while
 * ComposeButtonImages puts the labels at matching places using the same align value. Both change
 * their arguments in place, so each may run only once on fresh rectangles and fresh background
 * pictures. ButtonAt then serves the pointer, and the Next and Enter functions serve the keys.
 */
#include "SetupMenu.h"

#include "Backdrop.h"

#include <algorithm>

namespace kd::setup {
namespace {

// The value 1 means right, 2 bottom and 3 both.
bool alignRight(int align) { return align % 2 > 0; }
bool alignBottom(int align) { return align / 2 > 0; }

}  // namespace

ButtonRects SpriteButtonRects()
{
    ButtonRects rects;
    for (int i = 0; i < 4; ++i)
        rects[i] = ButtonRect{0, kLabelHeight * i, kSpriteSize, kLabelHeight * i + kLabelHeight};
    return rects;
}

void AlignButtonRects(ButtonRects& rects, int width, int height, int align)
{
    for (ButtonRect& r : rects) {
        // On a 640 x 480 picture with align 3, the first rectangle 0, 0, 120, 30 becomes 520, 360,
        // 640, 390.
        if (alignRight(align)) {
            r.Left += width - kSpriteSize;
            r.Right += width - kSpriteSize;
        }
        if (alignBottom(align)) {
            r.Top += height - kSpriteSize;
            r.Bottom += height - kSpriteSize;
        }
    }
}

void ComposeButtonImages(const Bitmap24& normal, const Bitmap24& hover, const Bitmap24& disabled,
                         const Bitmap24& sprite, qint32 color, int align)
{
    // The button colour's channels in the pictures' byte order: blue, green, red.
    const int c[3] = {(color >> 16) & 255, (color >> 8) & 255, color & 255};
    for (int i = 0; i < 4; ++i) {
        // At the right edge the blank columns are left off, so label 0 copies 78 columns and
        // starts at width - 78.
        const int count = alignRight(align) ? kSpriteSize - LabelMargins[i] : kSpriteSize;
        const int firstColumn = alignRight(align) ? normal.width - count : 0;
        for (int j = 0; j < kLabelHeight; ++j) {
            const int row = alignBottom(align) ? normal.height - kSpriteSize + kLabelHeight * i + j
                                               : kLabelHeight * i + j;
            const uchar* s = sprite.pixel(0, kLabelHeight * i + j);
            uchar* n = normal.pixel(firstColumn, row);
            uchar* h = hover.pixel(firstColumn, row);
            uchar* d = disabled.pixel(firstColumn, row);
            for (int x = 0; x < count; ++x, s += 3, n += 3, h += 3, d += 3) {
                const int g = s[0], a = s[1], sh = s[2];
                for (int ch = 0; ch < 3; ++ch) {
                    const int p = n[ch];
                    // Shadow first, then ink: with p = 200, sh = 51 and a = 0, the result is 204 *
                    // 200 / 255 = 160.
                    const int nv = ((255 - a) * ((255 - sh) * p / 255) + c[ch] * a) / 255;
                    n[ch] = uchar(nv);
                    h[ch] = uchar(((255 - g) * nv + 255 * g) / 255);
                    // Reads the picture's own, still unblended background, so disabled must not
                    // share its pixels with normal.
                    d[ch] = uchar(((255 - a) * d[ch] + c[ch] * a / 2) / 255);
                }
            }
        }
    }
}

bool ButtonEnabled(int index, bool installed)
{
    switch (index) {
    case StartButton:
    case UninstallButton: return installed;
    case InstallButton: return !installed;
    case ExitButton: return true;
    }
    return false;
}

int ButtonAt(const ButtonRects& rects, int x, int y, bool installed, bool imagesReady)
{
    int found = -1;
    for (int i = 0; i < 4; ++i) {
        const ButtonRect& r = rects[i];
        if ((!imagesReady || ButtonEnabled(i, installed)) && r.Left <= x && x < r.Right &&
            r.Top <= y && y < r.Bottom)
            found = i;
    }
    return found;
}

int NextButtonForward(int hover, bool installed)
{
    // Steps in index order with wrap-around, then jumps over a disabled button; one jump is
    // enough, as the button landed on is enabled. Not installed, Install leads to Exit and Exit
    // back to Install.
    const int next = hover < 0 || hover == ExitButton ? StartButton : hover + 1;
    if (installed && next == InstallButton) return UninstallButton;
    if (!installed && next == StartButton) return InstallButton;
    if (!installed && next == UninstallButton) return ExitButton;
    return next;
}

int NextButtonBackward(int hover, bool installed)
{
    // With nothing chosen, this gives Start when installed and otherwise Exit.
    const int next = hover < 0 ? StartButton : hover == StartButton ? ExitButton : hover - 1;
    if (installed && next == InstallButton) return StartButton;
    if (!installed && next == StartButton) return ExitButton;
    if (!installed && next == UninstallButton) return InstallButton;
    return next;
}

int EnterButton(int hover, bool installed)
{
    if (hover >= 0) return hover;
    return installed ? StartButton : InstallButton;
}

MenuPoint PointerTarget(const ButtonRect& rect)
{
    // For 0, 30, 120, 60 this gives x = 96 and y = 54.
    return MenuPoint{(rect.Left + 4 * rect.Right) / 5, (rect.Top + 4 * rect.Bottom) / 5};
}

MenuPictureFit FitMenuPicture(int sw, int sh, int w, int h, int border)
{
    const int areaWidth = w - 2 * border, areaHeight = h - 2 * border;
    if (sw <= areaWidth && sh <= areaHeight) return {sw, sh, false};
    const FitPlacement fit = FitPicture(sw, sh, areaWidth, areaHeight);
    // A 2000 x 200 picture on a 1000 x 700 area would shrink to 1000 x 100, too low for the
    // buttons, so it is cropped to 1000 x 200 instead.
    if (fit.width >= kSpriteSize && fit.height >= kSpriteSize) return {fit.width, fit.height, true};
    return {std::min(sw, std::max(areaWidth, kSpriteSize)), std::min(sh, std::max(areaHeight, kSpriteSize)), false};
}

}  // namespace kd::setup
