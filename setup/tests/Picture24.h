#pragma once
// A 24-bit picture in plain memory for the pixel tests, with padding at the end of each line so
// that code walking it must use the stride.

#include "Bitmap24.h"

#include <array>
#include <vector>

namespace kd::setup::testing {

class Picture24 {
public:
    Picture24(int width, int height, std::array<uchar, 3> bgr = {0, 0, 0})
        : data_(std::size_t((width * 3 + kPadding) * height), 0xEE)
    {
        view_ = Bitmap24{data_.data(), width, height, width * 3 + kPadding};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, bgr);
    }
    Picture24(const Picture24& o) : data_(o.data_), view_(o.view_) { view_.bits = data_.data(); }

    const Bitmap24& view() const { return view_; }
    void set(int x, int y, std::array<uchar, 3> bgr)
    {
        uchar* p = view_.pixel(x, y);
        p[0] = bgr[0];
        p[1] = bgr[1];
        p[2] = bgr[2];
    }
    std::array<int, 3> at(int x, int y) const
    {
        const uchar* p = view_.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    // The padding bytes are untouched.
    bool paddingIntact() const
    {
        for (int y = 0; y < view_.height; ++y)
            for (int i = 0; i < kPadding; ++i)
                if (view_.line(y)[view_.width * 3 + i] != 0xEE) return false;
        return true;
    }

private:
    static constexpr int kPadding = 5;
    std::vector<uchar> data_;
    Bitmap24 view_;
};

}  // namespace kd::setup::testing
