#pragma once
// Where a vertical marquee's text stands, step by step, as a browser of the time moved it:
//
//   up:   the text's top starts at the box's bottom (the box empty), moves up by the scroll
//         amount each step, and once its bottom has left the box at the top, starts again
//   down: the text's bottom starts at the box's top, moves down, and once its top has left the
//         box at the bottom, starts again
//
// One step each scroll delay; the page control wakes for nothing else. Plain arithmetic: the
// control scrolls what is drawn by dy, or draws the box anew when the text started again.

namespace kd::news {

class MarqueeScroll {
public:
    struct Step {
        int dy = 0;              // how far the text moved (negative: up)
        bool restarted = false;  // the text jumped back to where it starts
    };

    // A text of contentHeight pixels in a box of boxHeight, amount pixels a step, at its start.
    void reset(int boxHeight, int contentHeight, int amount, bool up);
    // The box or the text took another height (a picture came in): the text keeps its place,
    // unless that is now beyond where it would have started again.
    void resize(int boxHeight, int contentHeight);

    Step step();
    // The text's top, in pixels from the box's top.
    int offset() const { return offset_; }
    // Whether there is anything to move.
    bool moves() const { return content_ > 0 && box_ > 0; }

private:
    int start() const { return up_ ? box_ : -content_; }
    bool through() const { return up_ ? offset_ + content_ <= 0 : offset_ >= box_; }

    int box_ = 0;
    int content_ = 0;
    int amount_ = 1;
    bool up_ = true;
    int offset_ = 0;
};

}  // namespace kd::news
