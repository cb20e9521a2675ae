#pragma once
// KdChaser's main window: a toddler on the desktop that walks after the mouse pointer, stops when
// told, plays while stopped and sucks a pacifier or chews a candy when given one.
//
//   KdChaser.ini ──LoadSettings──> position, StayOnTop, Stopped, Accel ──> ChaserMachine::start
//   Timer1 (300 ms, 100 ms accelerated) ──Timer1Timer──> pointer, place, screen ──> ChaserMachine
//       ──> the window moves; FrameStep when it did
//   Timer2 (1.5 s, stopped) ──> idle frames;  Timer3 (500 ms) ──> pacifier or candy frames
//   S1, O1, C1, S2 ──> ChaserMachine ──> timers, captions and check marks follow; sounds play
//   left button on the figure ──Image1MouseDown──> held frame, the window follows the mouse, then
//       the standing frame and the paused timers again
//   FormClose and Exit1Click ──SaveSettings──> KdChaser.ini

#include "ChaserMachine.h"
#include "MascotSettings.h"
#include "MascotWindow.h"

#include <QTimer>

class TKdChaser1 : public kd::mascots::MascotWindow {
    Q_OBJECT
public:
    explicit TKdChaser1(const Setup& setup = {}, QWidget* parent = nullptr);

    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void S1Click();
    void O1Click();
    void C1Click();
    void S2Click();
    void Image1MouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X, int Y);

    void LoadSettings() override;
    void SaveSettings() override;

    const kd::mascots::ChaserMachine& machine() const { return machine_; }
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* Timer3;

protected:
    void FormShow() override;
    kd::TAboutBox* makeAboutBox() override;

private:
    // Timers, the stop item's caption and the enabled and checked items as the machine says.
    void follow();

    kd::TImageList ImageList1, ImageList2, ImageList3;
    kd::mascots::ChaserMachine machine_;
    kd::mascots::ChaserSettings S;
};
