/*
 * Drives the walking mascot's window. Timer ticks, the mascot's own menu clicks and drags are
 * passed to machine_, which decides what happens, and the window carries out the answer through
 * FrameStep, move and follow(). The machine holds the state; the timers, captions and check marks
 * are copies that follow() brings into line after clicks, drags and Timer3 ticks. FormShow has to
 * load the settings before it starts the machine, because S supplies the first state, and
 * SaveSettings later reads that state back.
 */
#include "KdChaser1.h"

#include "CharacterWindow.h"
#include "MascotAbout.h"
#include "MascotPictures.h"
#include "Picture.h"
#include "TImage.h"

#include <QAction>
#include <QMenu>

namespace pictures = kd::mascots::chaser;

namespace {

// Calling start() on a running QTimer begins its wait anew, so a timer that already runs is left
// alone. Otherwise a click 1000 ms into a 1500 ms wait would put the next tick off by another 1500
// ms.
void follow(QTimer* timer, bool on)
{
    if (on && !timer->isActive()) timer->start();
    if (!on) timer->stop();
}

}  // namespace

TKdChaser1::TKdChaser1(const Setup& setup, QWidget* parent)
    : MascotWindow(setup, pictures::kSize, QStringLiteral("KdChaser1"), parent),
      ImageList1(pictureFolder(), QLatin1String(pictures::kWalk.prefix), pictures::kWalk.count),
      ImageList2(pictureFolder(), QLatin1String(pictures::kIdle.prefix), pictures::kIdle.count),
      ImageList3(pictureFolder(), QLatin1String(pictures::kMouth.prefix), pictures::kMouth.count)
{
    // The order here sets the list numbers: Frame{1, n} is drawn from ImageList1, Frame{2, n} from
    // ImageList2 and Frame{3, n} from ImageList3.
    setImageLists({&ImageList1, &ImageList2, &ImageList3});
    // The figure standing, which the window shows first unless it is stopped, decoded on a worker
    // while the window is made.
    kd::prefetchPng({ImageList1.FileName(0)});
    Image1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift,
                                 int X, int Y) { Image1MouseDown(Sender, Button, Shift, X, Y); };

    auto timer = [this](const char* name, int interval, void (TKdChaser1::*handler)()) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, handler);
        return t;
    };
    // The timers are only made here; they start through follow(), once FormShow has started the
    // machine.
    Timer1 = timer("Timer1", 300, &TKdChaser1::Timer1Timer);
    Timer2 = timer("Timer2", 1500, &TKdChaser1::Timer2Timer);
    Timer3 = timer("Timer3", 500, &TKdChaser1::Timer3Timer);

    addItem(PopupMenu1, "S1", QStringLiteral("停止 (&W)"), [this] { S1Click(); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N4"));
    QMenu* T1 = PopupMenu1->addMenu(QStringLiteral("おくちのともだち (&T)"));
    T1->setObjectName(QStringLiteral("T1"));
    // The submenu's QAction needs the name as well, because action() searches for a QAction and
    // follow() enables T1 through it.
    T1->menuAction()->setObjectName(QStringLiteral("T1"));
    addItem(T1, "O1", QStringLiteral("おしゃぶり (&O)"), [this] { O1Click(); });
    addItem(T1, "C1", QStringLiteral("はいちゅ～ (&C)"), [this] { C1Click(); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    addItem(PopupMenu1, "S2", QStringLiteral("加速装置 (&S)"), [this] { S2Click(); })->setCheckable(true);
    addCommonItems("N2", "N1");

    makeTrayIcon(QLatin1String(pictures::kTrayIconFile), QStringLiteral("ぶっ！"),
                 kd::mascots::kChaserPhrases);
}

kd::TAboutBox* TKdChaser1::makeAboutBox() { return new TKdChaser2(pictureFolder(), this); }

void TKdChaser1::FormShow()
{
    LoadSettings();
    applyStayOnTop(WhenOff::PutBack);
    machine_.start(S.Stopped, S.Accel);  // plays "000.wav"
    follow();
    // The figure shows with the window: standing, or at the first idle frame when stopped.
    FrameStep(machine_.timer1On() ? kd::mascots::Frame{1, 0} : kd::mascots::Frame{2, 0});
}

void TKdChaser1::follow()
{
    // Changing the interval of a running QTimer restarts its wait, so it is set only when it
    // differs.
    if (Timer1->interval() != machine_.timer1Interval()) Timer1->setInterval(machine_.timer1Interval());
    ::follow(Timer1, machine_.timer1On());
    ::follow(Timer2, machine_.timer2On());
    ::follow(Timer3, machine_.timer3On());
    action(QStringLiteral("S1"))->setText(machine_.S1Caption());
    action(QStringLiteral("T1"))->setEnabled(machine_.T1Enabled());
    QAction* S2 = action(QStringLiteral("S2"));
    S2->setEnabled(machine_.S2Enabled());
    // A click has already toggled the checkable item by itself; this overrides it with the
    // machine's state. setChecked does not emit triggered, so S2Click is not entered again.
    S2->setChecked(machine_.S2Checked());
}

void TKdChaser1::Timer1Timer()
{
    const kd::mascots::WalkResult step = machine_.Timer1Timer(pointer(), pos(), screenSize());
    if (!step.frame) return;  // there already: nothing changes on the screen
    move(step.topLeft);
    FrameStep(*step.frame);
}

void TKdChaser1::Timer2Timer()
{
    if (const auto frame = machine_.Timer2Timer()) FrameStep(*frame);
}

void TKdChaser1::Timer3Timer()
{
    FrameStep(machine_.Timer3Timer());
    follow();  // after 10 s the idle frames come back
}

void TKdChaser1::S1Click()
{
    machine_.S1Click();
    follow();
}

void TKdChaser1::O1Click()
{
    machine_.O1Click();
    follow();
}

void TKdChaser1::C1Click()
{
    machine_.C1Click();
    follow();
}

void TKdChaser1::S2Click()
{
    machine_.S2Click();
    follow();
}

void TKdChaser1::Image1MouseDown(QObject*, Qt::MouseButton Button, kd::TShiftState, int, int)
{
    if (Button != Qt::LeftButton) return;
    // The follow() before the drag puts the held state's timers in force while the window moves
    // with the mouse; the one after drop() does the same for the state that comes next.
    FrameStep(machine_.grab());  // plays "007.wav"
    follow();
    kd::dragWindow(this, kd::DragCursor::Hand);
    FrameStep(machine_.drop());
    follow();
}

void TKdChaser1::LoadSettings()
{
    readSettings(S);
    StayOnTop = S.StayOnTop;
}

void TKdChaser1::SaveSettings()
{
    S.StayOnTop = StayOnTop;
    // S still holds what was loaded at the start, so the current values are taken from the machine
    // before writing.
    S.Stopped = machine_.state().Stopped;
    S.Accel = machine_.state().Accel;
    writeSettings(S);
}
