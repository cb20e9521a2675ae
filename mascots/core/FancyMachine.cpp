/*
 * Chooses the frame for each tick and which one of four timers should run. start and toyClick
 * write the toy flags, and resume works out the timer from them, so drop needs no record of what
 * grab interrupted. faceOffset gives the dx and dy that Timer1Timer hands to faceFrameFor in the
 * looking part of its cycle.
 */
#include "FancyMachine.h"

#include <cstdlib>

namespace kd::mascots {

namespace {
constexpr int kFaceCentre = 52;  // of the 105 x 105 window
constexpr int kNear = 40;

// Needs Toy1 to Toy3 to follow Face directly in the enum: toy 2 gives Face + 2, which is Toy2.
FancyTimer toyTimerOf(int toy) { return FancyTimer(int(FancyTimer::Face) + toy); }
}  // namespace

QPoint faceOffset(QPoint windowTopLeft, QPoint pointer)
{
    return windowTopLeft + QPoint(kFaceCentre, kFaceCentre) - pointer;
}

int faceFrameFor(int dx, int dy, int current)
{
    int frame = current;
    // Order matters, as later tests overwrite earlier ones: (-100, 0) first gets 5, then 4 from
    // the right-hand band. At exactly (40, 40) none holds and current stays.
    if (dx < kNear && dy > kNear) frame = 3;                // upper right
    if (dx < kNear && dy < kNear) frame = 5;                // lower right
    if (dx > kNear && dy < kNear) frame = 7;                // lower left
    if (dx > kNear && dy > kNear) frame = 9;                // upper left
    if (dy > 0 && std::abs(dx) < kNear) frame = 2;          // above
    if (dx < 0 && std::abs(dy) < kNear) frame = 4;          // right
    if (dy < 0 && std::abs(dx) < kNear) frame = 6;          // below
    if (dx > 0 && std::abs(dy) < kNear) frame = 8;          // left
    return frame;
}

int& FancyMachine::flag(int toy)
{
    switch (toy) {
    case 1: return s_.Toy1On;
    case 2: return s_.Toy2On;
    default: return s_.Toy3On;
    }
}

void FancyMachine::resetToy(int toy)
{
    switch (toy) {
    case 1: s_.Toy1Tick = s_.Toy1Frame = 0; break;
    case 2: s_.Toy2Tick = s_.Toy2Frame = 0; break;
    default: s_.Toy3Tick = s_.Toy3Frame = 0; break;
    }
}

void FancyMachine::resume()
{
    running_ = FancyTimer::Face;
    for (int toy = 1; toy <= 3; ++toy)
        if (flag(toy) == 1) running_ = toyTimerOf(toy);
}

void FancyMachine::start(int toy1On, int toy2On, int toy3On)
{
    for (int toy = 1; toy <= 3; ++toy) resetToy(toy);
    s_.Toy1On = toy1On;
    s_.Toy2On = toy2On;
    s_.Toy3On = toy3On;
    resume();
}

Frame FancyMachine::Timer1Timer(int dx, int dy)
{
    ++s_.FaceTick;
    if (s_.FaceTick >= 20) s_.FaceFrame = faceFrameFor(dx, dy, s_.FaceFrame);
    // Resetting before the blink test sends tick 40 through it as well: a look frame of 7 becomes
    // 8, then 0, so the next blink starts from a blink picture.
    if (s_.FaceTick >= 40) s_.FaceTick = 0;
    if (s_.FaceTick <= 20) {  // blinking
        ++s_.FaceFrame;
        if (s_.FaceFrame >= 2) s_.FaceFrame = 0;
    }
    return {kFaceList, s_.FaceFrame};
}

std::optional<Frame> FancyMachine::toyTimer(int toy)
{
    if (flag(toy) == 0) return std::nullopt;
    switch (toy) {
    case 1:  // 0 for 4 s at first, then 1 and 0 for 5 s each
        if (++s_.Toy1Tick == 5) {
            s_.Toy1Tick = 0;
            if (++s_.Toy1Frame == 2) s_.Toy1Frame = 0;
        }
        return Frame{2, s_.Toy1Frame};
    case 2:  // 0, 1, 2 for 2 s each (the first 0 for 1 s)
        if (++s_.Toy2Tick == 2) {
            s_.Toy2Tick = 0;
            if (++s_.Toy2Frame == 3) s_.Toy2Frame = 0;
        }
        return Frame{3, s_.Toy2Frame};
    default:  // 1, 2, 3, 3, 3, 3, 3, 3, 0 over and over
        ++s_.Toy3Tick;
        if (s_.Toy3Frame < 3) ++s_.Toy3Frame;
        // The frame holds at 3 while the counter runs on; the ninth tick clears both, giving a
        // round of nine ticks.
        if (s_.Toy3Tick > 8) s_.Toy3Tick = s_.Toy3Frame = 0;
        return Frame{4, s_.Toy3Frame};
    }
}

void FancyMachine::toyClick(int toy)
{
    if (flag(toy) == 1) {
        flag(toy) = 0;
        resetToy(toy);
        running_ = FancyTimer::Face;
        return;
    }
    for (int t = 1; t <= 3; ++t) {
        flag(t) = t == toy ? 1 : 0;
        resetToy(t);
    }
    running_ = toyTimerOf(toy);
}

Frame FancyMachine::grab()
{
    // The held frame is not stored in FaceFrame, so the face cycle goes on from its own last
    // picture.
    running_ = FancyTimer::None;
    return {kFaceList, kHeldFrame};
}

void FancyMachine::drop() { resume(); }

}  // namespace kd::mascots
