/*
 * Computes in integers where a backdrop picture goes and what its pixels are, writing only into
 * the destination memory its caller supplies.
 */
#include "Backdrop.h"

#include <vector>

namespace kd::setup {

FitPlacement FitPicture(int sw, int sh, int w, int h)
{
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return {};
    FitPlacement p;
    // The product is 64-bit because sh · w can exceed an int. For 1600 x 1200 on 1920 x 1080 it
    // gives 1440, too high, so the height decides: 1440 x 1080 at (240, 0).
    const qint64 fittedHeight = qint64(sh) * w / sw;
    if (fittedHeight > h) {
        p.width = int(qint64(sw) * h / sh);
        p.height = h;
    } else {
        p.width = w;
        p.height = int(fittedHeight);
    }
    p.x = (w - p.width) / 2;
    p.y = (h - p.height) / 2;
    return p;
}

int TileCount(int size, int screen)
{
    if (size <= 0 || screen <= 0) return 0;
    // Rounds up: size 300 on 1024 gives 1323 / 300 = 4.
    return (screen + size - 1) / size;
}

int GradientBlue(int y, int h) { return h > 0 ? (h - y) * 255 / h : 0; }

void StretchBilinear(const Bitmap24& s, const Bitmap24& d)
{
    const int sw = s.width, sh = s.height, dw = d.width, dh = d.height;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;

    // Left source column and right neighbour's weight, worked out once for all rows. With sw 100
    // and dw 400, i = 3 gives column 0, weight 192.
    std::vector<int> xi(dw), xf(dw);
    for (int i = 0; i < dw; ++i) {
        const qint64 a = qint64(i) * sw;
        xi[i] = int(a / dw);
        xf[i] = int((a % dw) * 256 / dw);
    }
    for (int y = 0; y < dh; ++y) {
        const qint64 b = qint64(y) * sh;
        const int sy = int(b / dh);
        const int fy = int((b % dh) * 256 / dh);
        const uchar* r0 = s.line(sy);
        const uchar* r1 = sy < sh - 1 ? s.line(sy + 1) : r0;
        uchar* out = d.line(y);
        for (int x = 0; x < dw; ++x, out += 3) {
            const int i = xi[x], f = xf[x];
            const uchar* p00 = r0 + 3 * i;
            const uchar* p10 = r1 + 3 * i;
            const uchar* p01 = i < sw - 1 ? p00 + 3 : p00;
            const uchar* p11 = i < sw - 1 ? p10 + 3 : p10;
            // With f = 128, 10 beside 20 gives 10 − (−1280 >> 8) = 15.
            for (int c = 0; c < 3; ++c) {
                // >> on a negative value shifts arithmetically: division by 256 rounded down.
                const int top = p00[c] - (((p00[c] - p01[c]) * f) >> 8);
                const int bottom = p10[c] - (((p10[c] - p11[c]) * f) >> 8);
                out[c] = uchar((top - (((top - bottom) * fy) >> 8)) & 0xFF);
            }
        }
    }
}

}  // namespace kd::setup
