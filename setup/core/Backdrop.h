#pragma once
// The arithmetic of the install backdrop: a picture fitted to the screen (integer arithmetic,
// aspect kept, centred on black) or tiled from the top left, or a gradient from full blue at the
// top to black at the bottom; and the integer bilinear scaler that fits the picture.

#include "Bitmap24.h"

namespace kd::setup {

// Where a picture of sw x sh goes on a screen of w x h when fitted: its scaled size and its top
// left corner. h' = sh·w div sw; if h' > h the height decides (sw·h div sh by h), else the width
// (w by h'). Empty for an empty picture or screen.
struct FitPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FitPlacement& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
FitPlacement FitPicture(int sw, int sh, int w, int h);

// How many copies of a picture side of size fit across a screen side (the last one cut off):
// the count of n ≥ 0 with n·size < screen. 0 for an empty picture.
int TileCount(int size, int screen);

// The blue of the gradient's row y on a screen h rows high: (h − y)·255 div h.
int GradientBlue(int y, int h);

// Fills d from s: destination pixel (x, y) samples source position (x·sw/dw, y·sh/dh) from the
// top left corner, weights in 1/256, the last column and row repeated at the edges. Nothing
// happens when either picture is empty.
void StretchBilinear(const Bitmap24& s, const Bitmap24& d);

}  // namespace kd::setup
