#pragma once
// The scan lines of a 24-bit picture, three bytes a pixel in the order blue, green, red, as the
// menu's button blending and the backdrop's scaler work on them. The picture itself belongs to
// the caller (a QImage of format BGR888 in the windows, a plain buffer in the tests).

#include <QtGlobal>

namespace kd::setup {

struct Bitmap24 {
    uchar* bits = nullptr;
    int width = 0;
    int height = 0;
    qsizetype stride = 0;  // bytes from one line to the next

    uchar* line(int y) const { return bits + y * stride; }
    uchar* pixel(int x, int y) const { return line(y) + 3 * x; }
};

}  // namespace kd::setup
