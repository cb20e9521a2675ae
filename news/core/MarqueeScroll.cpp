/*
 * Steps a text's offset through a box and starts it again once it has left; until both have a
 * height, step() moves nothing.
 */
#include "MarqueeScroll.h"

#include <algorithm>

namespace kd::news {

void MarqueeScroll::reset(int boxHeight, int contentHeight, int amount, bool up)
{
    box_ = std::max(0, boxHeight);
    content_ = std::max(0, contentHeight);
    amount_ = std::max(1, amount);
    up_ = up;
    offset_ = start();
}

void MarqueeScroll::resize(int boxHeight, int contentHeight)
{
    box_ = std::max(0, boxHeight);
    content_ = std::max(0, contentHeight);
    // Going up with offset 80, a box shrunk to 60 restarts the text at 60.
    if (through() || (up_ ? offset_ > box_ : offset_ + content_ < 0)) offset_ = start();
}

MarqueeScroll::Step MarqueeScroll::step()
{
    if (!moves()) return {};
    offset_ += up_ ? -amount_ : amount_;
    if (!through()) return {up_ ? -amount_ : amount_, false};
    offset_ = start();
    return {0, true};
}

}  // namespace kd::news
