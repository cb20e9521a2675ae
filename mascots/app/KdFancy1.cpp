/*
 * Drives the face-turning mascot's window, in which one of four timers at most runs at a time: the
 * face's or that of one toy. A tick asks machine_ for the next frame and hands it to FrameStep; a
 * toy click or a drag changes the machine, and follow() then switches timers and check marks to
 * match. Settings flow from S into the machine in FormShow and back from its state in
 * SaveSettings, so LoadSettings must run before the machine starts.
 */
#include "KdFancy1.h"

#include "CharacterWindow.h"
#include "MascotAbout.h"
#include "MascotPictures.h"
#include "Picture.h"
#include "TImage.h"

#include <QAction>
#include <QMenu>

using kd::mascots::FancyTimer;
namespace pictures = kd::mascots::fancy;

TKdFancy1::TKdFancy1(const Setup& setup, QWidget* parent)
    : MascotWindow(setup, pictures::kSize, QStringLiteral("KdFancy1"), parent),
      ImageList1(pictureFolder(), QLatin1String(pictures::kFaces.prefix), pictures::kFaces.count),
      ImageList2(pictureFolder(), QLatin1String(pictures::kToy1.prefix), pictures::kToy1.count),
      ImageList3(pictureFolder(), QLatin1String(pictures::kToy2.prefix), pictures::kToy2.count),
      ImageList4(pictureFolder(), QLatin1String(pictures::kToy3.prefix), pictures::kToy3.count)
{
    // The face is list 1, so toy n is drawn from list n + 1: toy 2 uses ImageList3 and is shown as
    // Frame{3, n}.
    setImageLists({&ImageList1, &ImageList2, &ImageList3, &ImageList4});
    // The face at rest, which the window shows first unless a toy plays, decoded on a worker while
    // the window is made.
    kd::prefetchPng({ImageList1.FileName(0)});
    Image1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift,
                                 int X, int Y) { Image1MouseDown(Sender, Button, Shift, X, Y); };

    // Both arrays go by the same index: Timers[0] is the face at 500 ms, Timers[1] to Timers[3]
    // are toys 1 to 3 at 1000, 1000 and 200 ms.
    const int intervals[4] = {500, 1000, 1000, 200};
    void (TKdFancy1::*handlers[4])() = {&TKdFancy1::Timer1Timer, &TKdFancy1::Timer2Timer,
                                        &TKdFancy1::Timer3Timer, &TKdFancy1::Timer4Timer};
    for (int i = 0; i < 4; ++i) {
        Timers[i] = new QTimer(this);
        Timers[i]->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
        Timers[i]->setInterval(intervals[i]);
        connect(Timers[i], &QTimer::timeout, this, handlers[i]);
    }

    QMenu* N5 = PopupMenu1->addMenu(QStringLiteral("おもちゃ (&T)"));
    N5->setObjectName(QStringLiteral("N5"));
    N5->menuAction()->setObjectName(QStringLiteral("N5"));
    addItem(N5, "N3", QStringLiteral("でみお (&D)"), [this] { N3Click(); })->setCheckable(true);
    addItem(N5, "B1", QStringLiteral("ばす (&B)"), [this] { B1Click(); })->setCheckable(true);
    addItem(N5, "Q1", QStringLiteral("きゅ～ぶ (&Q)"), [this] { Q1Click(); })->setCheckable(true);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    addCommonItems("N1", "N4");

    makeTrayIcon(QLatin1String(pictures::kTrayIconFile), QStringLiteral("TipHelp"),
                 kd::mascots::kFancyPhrases);
}

kd::TAboutBox* TKdFancy1::makeAboutBox()
{
    return new TKdFancy2(pictureFolder(), this);
}

void TKdFancy1::FormShow()
{
    LoadSettings();
    applyStayOnTop(WhenOff::Nothing);
    machine_.start(S.Toy1On, S.Toy2On, S.Toy3On);
    follow();
    // The figure shows with the window: the face (or the playing toy) as it stands.
    const kd::mascots::FancyState& s = machine_.state();
    // No tick has come yet, so the frame is read from the machine's state; without this the window
    // would stay empty until the first tick.
    switch (machine_.running()) {
    case FancyTimer::Toy1: FrameStep({2, s.Toy1Frame}); break;
    case FancyTimer::Toy2: FrameStep({3, s.Toy2Frame}); break;
    case FancyTimer::Toy3: FrameStep({4, s.Toy3Frame}); break;
    default: FrameStep({1, s.FaceFrame}); break;
    }
}

void TKdFancy1::follow()
{
    const FancyTimer running = machine_.running();
    for (int i = 0; i < 4; ++i) {
        // Relies on FancyTimer listing the face and the three toys in a row, in the order of
        // Timers. A value two past Face matches i = 2, so Timers[2] (Timer3, toy 2) runs and the
        // rest stop; a value outside the four stops them all.
        const bool on = int(running) == int(FancyTimer::Face) + i;
        // A running timer is not started again, which would restart its wait.
        if (on && !Timers[i]->isActive()) Timers[i]->start();
        if (!on) Timers[i]->stop();
    }
    // Index toy - 1 gives the menu item of a toy, in the order N3Click, B1Click and Q1Click number
    // them.
    const char* items[3] = {"N3", "B1", "Q1"};
    for (int toy = 1; toy <= 3; ++toy)
        action(QLatin1String(items[toy - 1]))->setChecked(machine_.toyChecked(toy));
}

void TKdFancy1::Timer1Timer()
{
    // The pointer is read only for a tick on which the machine will look; on other ticks it gets
    // the offset 0, 0.
    const QPoint d = machine_.nextTickLooks() ? kd::mascots::faceOffset(pos(), pointer()) : QPoint();
    FrameStep(machine_.Timer1Timer(d.x(), d.y()));
}

void TKdFancy1::toyTimer(int toy)
{
    // The machine may answer with no frame, and the picture then stays as it is.
    if (const auto frame = machine_.toyTimer(toy)) FrameStep(*frame);
}

void TKdFancy1::toyClick(int toy)
{
    // The clicked item has toggled its own check mark already; follow() sets all three from the
    // machine, so the marks of the other toys are right too.
    machine_.toyClick(toy);
    follow();
}

void TKdFancy1::Image1MouseDown(QObject*, Qt::MouseButton Button, kd::TShiftState, int, int)
{
    if (Button != Qt::LeftButton) return;
    FrameStep(machine_.grab());
    follow();
    kd::dragWindow(this, kd::DragCursor::Hand);
    // No frame is shown on release: the held face stays until a timer started by follow() brings
    // the next one.
    machine_.drop();
    follow();
}

void TKdFancy1::LoadSettings()
{
    readSettings(S);
    StayOnTop = S.StayOnTop;
}

void TKdFancy1::SaveSettings()
{
    const kd::mascots::FancyState& s = machine_.state();
    S.StayOnTop = StayOnTop;
    S.Toy1On = s.Toy1On;
    S.Toy2On = s.Toy2On;
    S.Toy3On = s.Toy3On;
    writeSettings(S);
}
