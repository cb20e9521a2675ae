#pragma once
// The walking mascot's behaviour, apart from any widget.
//
//   walking   Timer1 (300 ms, 100 ms with the accelerator) ──Timer1Timer(pointer, place, screen)──>
//             a new place 5 px nearer the target on each axis, and a walking frame on every
//             second moving tick; nothing at all once within 5 px of the target
//   stopped   Timer2 (1.5 s) ──Timer2Timer──> the idle frames 0..11 in turn
//             O1/C1 ──> Timer3 (500 ms) ──Timer3Timer──> the pacifier or the candy for 10 s,
//             then the idle frames again from the first
//   dragging  Timer1 and Timer3 paused, Timer2 ignored; held frame 16 or 17, then standing 0 or 8
//
// Every sound ("000.wav" ... "007.wav") is played through services().sound by its bare name, which
// the sound service looks up beside the executable. The window starts and stops its three timers
// to match timer1On()/timer2On()/timer3On() after every call.

#include "MascotFrame.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace kd::mascots {

// Where the window's top-left corner heads for: on the right half of the screen 100 px left of
// the pointer, else 20 px right of it (x = width div 2 counts as the left half); in the upper half
// at the pointer's height, else 90 px above it (y = height div 2 counts as the lower half).
QPoint walkTarget(QPoint pointer, QSize screen);

struct WalkStep {
    QPoint topLeft;  // where the window goes
    int DirBase;     // 0 left, 4 left and up, 8 right, 12 right and up
};
// One step of 5 px toward the target on each axis where it lies more than 5 px away. The
// direction is set from where the target lies even on an axis where the window does not move.
WalkStep walkStep(QPoint pointer, QPoint topLeft, QSize screen);

struct ChaserState {
    int WalkFrame = 0;   // 0..3
    int DirBase = 0;
    int StepTick = 0;    // ticks since WalkFrame last changed
    int Stopped = 0;
    int Accel = 0;
    int IdleFrame = 0;   // the idle frame drawn next
    int Dragging = 0;
    int MouthFrame = 0;
    int MouthStep = 0;   // 0 pacifier (one frame), 1 candy (frames 1 and 2 in turn)
    int MouthTick = 0;   // 0..20
};

struct WalkResult {
    QPoint topLeft;
    std::optional<Frame> frame;  // nothing when the window stayed where it was
};

class ChaserMachine {
public:
    static constexpr int kWalkList = 1, kIdleList = 2, kMouthList = 3;
    static constexpr int kIdleFrames = 12;

    // At the window's showing, with the stored stop and accelerator flags (any stop value but 0
    // counts as stopped and is kept as 1). Plays "000.wav".
    void start(int stopped, int accel);

    WalkResult Timer1Timer(QPoint pointer, QPoint topLeft, QSize screen);
    std::optional<Frame> Timer2Timer();  // nothing while dragged
    Frame Timer3Timer();

    void S1Click();  // stop, or walk again
    void O1Click();  // the pacifier
    void C1Click();  // the candy
    void S2Click();  // the accelerator on or off

    // The left button went down on the figure: plays "007.wav", pauses walking and the mouth toy
    // and answers the held frame (facing as the last step did).
    Frame grab();
    // The drag ended: answers the standing frame and resumes what grab() paused.
    Frame drop();

    bool timer1On() const { return timer1_; }
    bool timer2On() const { return timer2_; }
    bool timer3On() const { return timer3_; }
    int timer1Interval() const { return s_.Accel == 1 ? 100 : 300; }

    // The menu as it stands: S1's caption, the mouth toys' submenu (T1) only while stopped, the
    // accelerator (S2) only while walking, checked when on.
    QString S1Caption() const;
    bool T1Enabled() const { return s_.Stopped != 0; }
    bool S2Enabled() const { return s_.Stopped == 0; }
    bool S2Checked() const { return s_.Accel == 1; }

    const ChaserState& state() const { return s_; }

private:
    void startMouth(int frame, int step, const char* sound);
    bool facingLeft() const { return s_.DirBase < 8; }

    ChaserState s_;
    bool timer1_ = true, timer2_ = false, timer3_ = false;
    bool mouthPaused_ = false;  // Timer3 ran when the drag began
};

}  // namespace kd::mascots
