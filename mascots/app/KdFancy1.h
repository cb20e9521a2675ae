#pragma once
// KdFancy's main window: a small figure on the desktop that turns its face toward the mouse
// pointer, blinks between turns and can play with one of three toy cars instead.
//
//   KdFancy.ini ──LoadSettings──> position, StayOnTop, the toy flags ──> FancyMachine::start
//   Timer1 (500 ms) ──Timer1Timer──> pointer ──faceOffset──> FancyMachine ──> FrameStep
//   Timer2..Timer4 (toys) ──> FancyMachine::toyTimer ──> FrameStep
//   N3, B1, Q1 (the toys) ──> FancyMachine::toyClick ──> timers and check marks follow
//   left button on the figure ──Image1MouseDown──> held face, the window follows the mouse, then
//       the timer of the mode resumes
//   FormClose and Exit1Click ──SaveSettings──> KdFancy.ini

#include "FancyMachine.h"
#include "MascotSettings.h"
#include "MascotWindow.h"

#include <QTimer>

class TKdFancy1 : public kd::mascots::MascotWindow {
    Q_OBJECT
public:
    explicit TKdFancy1(const Setup& setup = {}, QWidget* parent = nullptr);

    void Timer1Timer();
    void Timer2Timer() { toyTimer(1); }
    void Timer3Timer() { toyTimer(2); }
    void Timer4Timer() { toyTimer(3); }
    void N3Click() { toyClick(1); }
    void B1Click() { toyClick(2); }
    void Q1Click() { toyClick(3); }
    void Image1MouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X, int Y);

    void LoadSettings() override;
    void SaveSettings() override;

    const kd::mascots::FancyMachine& machine() const { return machine_; }
    QTimer* timer(int n) const { return Timers[n - 1]; }  // Timer1 .. Timer4

protected:
    void FormShow() override;
    kd::TAboutBox* makeAboutBox() override;

private:
    void toyTimer(int toy);
    void toyClick(int toy);
    // Runs the timer the machine names and stops the others; the toy items' check marks follow
    // the toy flags.
    void follow();

    kd::TImageList ImageList1, ImageList2, ImageList3, ImageList4;
    QTimer* Timers[4];
    kd::mascots::FancyMachine machine_;
    kd::mascots::FancySettings S;
};
