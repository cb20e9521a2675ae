#pragma once
// The face-turning mascot's behaviour, apart from any widget.
//
//   face mode   Timer1, every 500 ms ──Timer1Timer(dx, dy)──> a face frame
//               a 40-tick cycle: ticks 1..20 blink (frames 0 and 1 in turn, tick 20 shows 0),
//               ticks 21..39 look toward the pointer (frames 2..9), tick 40 starts over
//   toy n mode  Timer2 (1 s), Timer3 (1 s) or Timer4 (200 ms) ──toyTimer(n)──> a frame of toy n
//   dragging    no timer runs; the held face (frame 10) shows until the next tick after the drop
//
// At most one of the four timers runs; running() says which, and the window starts and stops its
// timers to match after every call. The toy flags are the settings' [Flag] 2, 3 and 4: a toy item
// is checked exactly when its flag is 1. The face cycle counter survives the toys and the drags,
// so the face resumes where it paused.

#include "MascotFrame.h"

#include <QPoint>

#include <optional>

namespace kd::mascots {

// Where the pointer lies from the face: the window's top-left corner plus the face centre (52,
// 52), less the pointer. Positive dx: the pointer is to the left; positive dy: above.
QPoint faceOffset(QPoint windowTopLeft, QPoint pointer);

// The look-around frame for a pointer at (dx, dy) from the face, or current when no test holds.
// Eight tests in order, the last that holds wins: first the four quadrants, compared with +40 on
// both axes (not with -40), then the four bands within 40 pixels of an axis.
int faceFrameFor(int dx, int dy, int current);

enum class FancyTimer { None, Face, Toy1, Toy2, Toy3 };

struct FancyState {
    int FaceFrame = 0;  // frame of the face list shown last
    int FaceTick = 0;   // 0..39 between ticks
    int Toy1Frame = 0, Toy2Frame = 0, Toy3Frame = 0;
    int Toy1Tick = 0, Toy2Tick = 0, Toy3Tick = 0;
    int Toy1On = 0, Toy2On = 0, Toy3On = 0;  // 1: the toy is playing
};

class FancyMachine {
public:
    static constexpr int kFaceList = 1;  // lists 2, 3 and 4 are the toys
    static constexpr int kHeldFrame = 10;

    // At the window's showing: every toy stopped, then the stored flags applied in toy order; the
    // timer of the last toy whose flag is 1 runs, or the face's when none is.
    void start(int toy1On, int toy2On, int toy3On);

    Frame Timer1Timer(int dx, int dy);
    // Whether the next face tick looks where the pointer is; the blinking ticks do not, so the
    // window need not ask for the pointer's place then.
    bool nextTickLooks() const { return s_.FaceTick + 1 >= 20; }
    // Timers 2, 3 and 4 (toy 1, 2, 3): nothing while that toy's flag is 0.
    std::optional<Frame> toyTimer(int toy);
    // The toy menu items: a playing toy stops and the face returns; any other toy starts alone.
    void toyClick(int toy);

    // The left button went down on the figure: every timer stops and the held face shows.
    Frame grab();
    // The drag ended: the face's timer, or the playing toy's, runs again. The held face stays
    // until that timer's next tick.
    void drop();

    FancyTimer running() const { return running_; }
    bool toyChecked(int toy) const { return flag(toy) == 1; }
    const FancyState& state() const { return s_; }

private:
    int& flag(int toy);
    int flag(int toy) const { return const_cast<FancyMachine*>(this)->flag(toy); }
    void resetToy(int toy);
    // The face's timer, or the timer of the last toy (in toy order) whose flag is 1.
    void resume();

    FancyState s_;
    FancyTimer running_ = FancyTimer::Face;
};

}  // namespace kd::mascots
