#pragma once
// What a mascot shows: one picture of one of its image lists. The state machines answer frames;
// the window draws them (white picture, frame over it, onto the screen).

namespace kd::mascots {

struct Frame {
    int list = 1;   // ImageList1 is 1
    int index = 0;  // from 0

    bool operator==(const Frame& o) const { return list == o.list && index == o.index; }
    bool operator!=(const Frame& o) const { return !(*this == o); }
};

}  // namespace kd::mascots
