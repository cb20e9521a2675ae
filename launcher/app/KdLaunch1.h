#pragma once
// The launcher's round window, its main window, and the owner of what the three layouts share.
//
//   click on an area (any layout) or a program's menu item
//       ──> TKdLaunch1::ProgramClick(program) ──> LaunchToggle (windows found, close or start,
//           with the sounds held here); while a start or close is under way, FollowTimer asks
//           the toggle how it goes. A program that cannot be started is told in an error box.
//   exit area or "終了 (&Q)" ──> Exit1Click: exit sound to its end, SavePositions, free the sounds
//   layout items N3/N4/N5 ──> SwitchLayout: layout sound, SavePositions, Form/OnShow, show one window
//   FormShow (each time the round window shows) ──> LoadPositions places all three windows
//
// KdLaunch.ini (LaunchSettings) holds the positions of the three windows, the kept flag and the
// layout shown at start; Timer1, started when the round window is first shown, shows that layout
// once the message loop runs. The bars may be made after the round window is first shown: each
// takes its place from it when made.

#include "LaunchSettings.h"
#include "LaunchToggle.h"
#include "LaunchWindow.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace kd {
class TTrayIcon;
}
class TKdLaunch2;
class TKdLaunch3;

class TKdLaunch1 : public LaunchWindow {
public:
    // exeDir: the launcher's folder, ending in "/"; its pictures, sounds and KdLaunch.ini are there
    // and the programs below it.
    explicit TKdLaunch1(const QString& exeDir);
    ~TKdLaunch1() override;

    // Set by the bars when they are made.
    TKdLaunch2* Form2 = nullptr;
    TKdLaunch3* Form3 = nullptr;

    QMenu* PopupMenu1;
    QMenu* N6;  // 表示形式
    QAction* N3;
    QAction* N4;
    QAction* N5;
    QAction* Exit1;
    kd::TTrayIcon* TrayIcon1 = nullptr;
    QTimer* Timer1;
    QTimer* FollowTimer;  // runs while a start or close is under way

    QString ExeDir;
    int Flg = 0;

    QString settingsPath() const { return ExeDir + QStringLiteral("KdLaunch.ini"); }
    QString trayIconFile() const { return ExeDir + QStringLiteral("launch16.png"); }
    QAction* programItem(kd::launch::Program p) const;

    // What every area and program item does.
    kd::launch::ToggleOutcome ProgramClick(kd::launch::Program p);
    void Exit1Click();
    void N3Click() { SwitchLayout(kd::launch::Layout::Round); }
    void N4Click() { SwitchLayout(kd::launch::Layout::Vertical); }
    void N5Click() { SwitchLayout(kd::launch::Layout::Horizontal); }
    void Timer1Timer();

    void PlayExitSound() const { Sounds.play(kd::launch::SoundId::Exit); }
    void PlayLayoutSound() const { Sounds.play(kd::launch::SoundId::Layout); }

    void LoadPositions();
    void SavePositions();
    // Where the bar of layout l stands, as last read by LoadPositions.
    QPoint barPosition(kd::launch::Layout l) const
    {
        return l == kd::launch::Layout::Horizontal ? placed_.horizontal : placed_.vertical;
    }

    // The hand pointer over all three windows.
    void showHandCursorEverywhere();

protected:
    void areaClick(const kd::launch::ClickArea& area) override;
    void Image1MouseMove() override { showHandCursorEverywhere(); }
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormCreate();
    void FormShow() { LoadPositions(); }
    void FormClose() { SavePositions(); }
    void SwitchLayout(kd::launch::Layout l);
    QAction* layoutItem(kd::launch::Layout l) const;
    QWidget* layoutWindow(kd::launch::Layout l) const;

    // Checks the item of layout l (1, 2 or 3; anything else checks none).
    void checkLayout(int l);
    int checkedLayout_ = 0;
    bool started_ = false;  // Timer1 has been started by the first showing

    // Follows the starts and closes under way.
    void FollowTimerTimer();
    // Tells the user of a program that could not be started, once the handler running is done.
    void report(const kd::launch::ToggleOutcome& outcome);

    kd::launch::Positions placed_;  // the positions LoadPositions read last
    kd::launch::LaunchSounds Sounds;

public:
    kd::launch::LaunchToggle Toggle{Sounds, QString()};
};
