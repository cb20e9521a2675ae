#pragma once
// The launcher's two bars: the vertical bar TKdLaunch2 and the horizontal bar TKdLaunch3. Each
// shows the time "hh:nn" in Label1, under the desk clock's area, set when the bar is made, when it
// shows and every second by Timer1 while it is on the screen (a hidden bar has nothing to
// redraw). Their areas, their menu and their sounds are the round window's:
//
//   area click ──> TKdLaunch1::ProgramClick / Exit1Click
//   Timer1 ──> Label1 = services().clock->now() as "hh:nn"

#include "LaunchWindow.h"

#include <QLabel>
#include <QTimer>

class TKdLaunch1;

class TKdLaunchBar : public LaunchWindow {
public:
    TKdLaunchBar(TKdLaunch1* form1, kd::launch::Layout layout, const QString& pictureFile);

    QLabel* Label1;
    QTimer* Timer1;

    void Timer1Timer();

protected:
    void areaClick(const kd::launch::ClickArea& area) override;
    void Image1MouseMove() override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

    TKdLaunch1* Form1;

private:
    void FormShow() { Timer1Timer(); }
};

class TKdLaunch2 : public TKdLaunchBar {
public:
    explicit TKdLaunch2(TKdLaunch1* form1);
};

class TKdLaunch3 : public TKdLaunchBar {
public:
    explicit TKdLaunch3(TKdLaunch1* form1);
};

// The bars' time text: hours 00 to 23 and minutes, two digits each.
QString launchTimeText(const QDateTime& t);
