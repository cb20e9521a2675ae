/*
 * Moves a figure toward the pointer in fixed steps and answers the picture for each tick, click or
 * drag. walkTarget feeds walkStep; Timer1Timer stores the direction base it returns, and grab and
 * drop later read that to choose the held and standing frames. Handlers switch timers by setting
 * flags, which the caller reads afterwards.
 */
#include "ChaserMachine.h"

#include "Services.h"

#include <cstdlib>

namespace kd::mascots {

namespace {
constexpr int kStep = 5;

void play(const char* wave) { services().sound->play(QString::fromLatin1(wave)); }
}  // namespace

QPoint walkTarget(QPoint pointer, QSize screen)
{
    const int x = pointer.x(), y = pointer.y();
    return {x > screen.width() / 2 ? x - 100 : x + 20, y < screen.height() / 2 ? y : y - 90};
}

WalkStep walkStep(QPoint pointer, QPoint topLeft, QSize screen)
{
    const QPoint t = walkTarget(pointer, screen);
    const int l0 = topLeft.x(), t0 = topLeft.y();
    int moveX = 0, moveY = 0, dirBase = 0;
    if (l0 > t.x()) {
        moveX = -kStep;
        dirBase = 0;
    }
    // Equal x enters neither branch and leaves base 0, so a purely vertical walk uses the
    // left-facing pictures.
    if (l0 < t.x()) {
        moveX = kStep;
        dirBase = 8;
    }
    if (t.y() < t0) {
        moveY = -kStep;
        dirBase += 4;
    }
    if (t.y() > t0) moveY = kStep;

    QPoint to = topLeft;
    // The strict comparison keeps the figure from swinging around its target: 294 heading for 300
    // steps to 299 and rests there, where another step would overshoot to 304 and then turn back.
    if (std::abs(t.x() - l0) > kStep) to.rx() += moveX;
    if (std::abs(t.y() - t0) > kStep) to.ry() += moveY;
    return {to, dirBase};
}

void ChaserMachine::start(int stopped, int accel)
{
    s_.WalkFrame = 0;
    s_.StepTick = 0;
    s_.Stopped = stopped != 0 ? 1 : 0;
    timer1_ = s_.Stopped == 0;
    timer2_ = !timer1_;
    timer3_ = false;
    s_.IdleFrame = 0;
    s_.Dragging = 0;
    s_.Accel = accel;
    play("000.wav");
}

WalkResult ChaserMachine::Timer1Timer(QPoint pointer, QPoint topLeft, QSize screen)
{
    const WalkStep step = walkStep(pointer, topLeft, screen);
    s_.DirBase = step.DirBase;
    ++s_.StepTick;
    // StepTick and DirBase are already updated here, so a resting figure still turns for grab, and
    // its first moving tick after two resting ones advances WalkFrame at once.
    if (step.topLeft == topLeft) return {topLeft, std::nullopt};  // there: the last frame stays
    if (s_.StepTick >= 2) {
        if (++s_.WalkFrame == 4) s_.WalkFrame = 0;
        s_.StepTick = 0;
    }
    return {step.topLeft, Frame{kWalkList, s_.WalkFrame + s_.DirBase}};
}

std::optional<Frame> ChaserMachine::Timer2Timer()
{
    if (s_.Dragging) return std::nullopt;
    const Frame f{kIdleList, s_.IdleFrame};
    if (++s_.IdleFrame == kIdleFrames) s_.IdleFrame = 0;
    return f;
}

Frame ChaserMachine::Timer3Timer()
{
    const Frame f{kMouthList, s_.MouthFrame};
    s_.MouthFrame += s_.MouthStep;
    if (s_.MouthFrame == 3) s_.MouthFrame = 1;
    // f was copied before this reset, so the twentieth tick still shows the mouth picture.
    if (++s_.MouthTick == 20) {  // 10 s: back to the idle frames from the first
        s_.MouthTick = s_.MouthFrame = s_.MouthStep = 0;
        s_.IdleFrame = 0;
        timer2_ = true;
        timer3_ = false;
    }
    return f;
}

QString ChaserMachine::S1Caption() const
{
    return s_.Stopped != 0 ? QStringLiteral("動く (&M)") : QStringLiteral("停まる (&W)");
}

void ChaserMachine::S1Click()
{
    const bool stop = s_.Stopped == 0;
    timer1_ = !stop;
    timer2_ = stop;
    timer3_ = false;  // a mouth toy stops here too
    s_.Stopped = stop ? 1 : 0;
    s_.IdleFrame = 0;
    play(stop ? "005.wav" : "001.wav");
}

void ChaserMachine::startMouth(int frame, int step, const char* sound)
{
    timer2_ = false;
    timer3_ = true;
    s_.MouthFrame = frame;
    s_.MouthStep = step;
    s_.MouthTick = 0;
    play(sound);
}

void ChaserMachine::O1Click() { startMouth(0, 0, "002.wav"); }

void ChaserMachine::C1Click() { startMouth(1, 1, "003.wav"); }

void ChaserMachine::S2Click()
{
    const bool on = s_.Accel != 1;
    s_.Accel = on ? 1 : 0;
    play(on ? "004.wav" : "006.wav");
}

Frame ChaserMachine::grab()
{
    s_.Dragging = 1;
    timer1_ = false;
    // Must be read before timer3_ is cleared, or drop could not tell whether to resume the mouth
    // toy.
    mouthPaused_ = timer3_;
    timer3_ = false;
    play("007.wav");
    return {kWalkList, facingLeft() ? 16 : 17};
}

Frame ChaserMachine::drop()
{
    // The upward part is dropped: a base of 12 stands as frame 8, a base of 4 as frame 0.
    const Frame standing{kWalkList, facingLeft() ? 0 : 8};
    if (s_.Stopped == 0) timer1_ = true;
    if (mouthPaused_) timer3_ = true;
    mouthPaused_ = false;
    s_.IdleFrame = 0;
    s_.Dragging = 0;
    return standing;
}

}  // namespace kd::mascots
