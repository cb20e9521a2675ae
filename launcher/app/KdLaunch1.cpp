#include "KdLaunch1.h"

#include "Application.h"
#include "CharacterWindow.h"
#include "CloseRequest.h"
#include "IniFile.h"
#include "KdLaunch2.h"
#include "TrayIcon.h"
#include "Picture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShowEvent>

using namespace kd::launch;

TKdLaunch1::TKdLaunch1(const QString& exeDir)
    : LaunchWindow(Layout::Round, exeDir + QStringLiteral("launch1.png")), ExeDir(exeDir)
{
    setObjectName(QStringLiteral("TKdLaunch1"));
    setWindowTitle(QStringLiteral("ポムニランチャー"));
    // The round window shows first: its picture and the tray icon are decoded on worker threads
    // while the rest is made.
    kd::prefetchPng({pictureFile(), trayIconFile()});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    int n = 0;
    for (const ProgramEntry& e : programTable()) {
        if (n++ == kProgramMenuSeparatorAfter) PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N11"));
        QAction* item = PopupMenu1->addAction(e.caption);
        item->setObjectName(e.menuItem);
        const Program p = e.program;
        connect(item, &QAction::triggered, this, [this, p] { ProgramClick(p); });
    }
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    N6 = PopupMenu1->addMenu(QStringLiteral("表示形式"));
    N6->setObjectName(QStringLiteral("N6"));
    N3 = N6->addAction(QStringLiteral("円形"), this, [this] { N3Click(); });
    N4 = N6->addAction(QStringLiteral("縦型"), this, [this] { N4Click(); });
    N5 = N6->addAction(QStringLiteral("横型"), this, [this] { N5Click(); });
    N3->setObjectName(QStringLiteral("N3"));
    N4->setObjectName(QStringLiteral("N4"));
    N5->setObjectName(QStringLiteral("N5"));
    for (QAction* a : {N3, N4, N5}) a->setCheckable(true);
    // A checkable item checks itself when chosen; the check marks follow checkedLayout_ instead.
    for (QAction* a : {N3, N4, N5}) connect(a, &QAction::triggered, this, [this] { checkLayout(checkedLayout_); });
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N2"));
    Exit1 = PopupMenu1->addAction(QStringLiteral("終了 (&Q)"), this, [this] { Exit1Click(); });
    Exit1->setObjectName(QStringLiteral("Exit1"));
    setPopupMenu(PopupMenu1);

    // Started by the first showing, once the positions have been read: an error box of the
    // creation (a sound that cannot be read) runs an event loop of its own, in which an earlier
    // tick would save positions never read and apply the layout before the window exists.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    FollowTimer = new QTimer(this);
    FollowTimer->setInterval(50);
    connect(FollowTimer, &QTimer::timeout, this, [this] { FollowTimerTimer(); });

    FormCreate();

    TrayIcon1 = new kd::TTrayIcon(this);
    TrayIcon1->SetIcon(kd::pngIcon(trayIconFile()));
    TrayIcon1->SetRBPopupMenu(PopupMenu1);
    TrayIcon1->SetTipHelp(QStringLiteral("ポムニランチャー"));
    TrayIcon1->SetVisible(true);
    try {
        TrayIcon1->Loaded();
    } catch (const kd::Error& e) {
        kd::Application::showError(e.message());
    }
}

TKdLaunch1::~TKdLaunch1() = default;

void TKdLaunch1::FormCreate()
{
    Toggle.setExeDir(ExeDir);
    const QStringList errors = Sounds.load(ExeDir);
    if (!errors.isEmpty()) kd::Application::showError(errors.join(QLatin1Char('\n')));
}

QAction* TKdLaunch1::programItem(Program p) const
{
    return PopupMenu1->findChild<QAction*>(programEntry(p).menuItem);
}

ToggleOutcome TKdLaunch1::ProgramClick(Program p)
{
    const ToggleOutcome outcome = Toggle.toggle(p);
    report(outcome);
    if (Toggle.busy() && !FollowTimer->isActive()) FollowTimer->start();
    return outcome;
}

void TKdLaunch1::FollowTimerTimer()
{
    for (const ToggleOutcome& outcome : Toggle.poll()) report(outcome);
    if (!Toggle.busy()) FollowTimer->stop();
}

void TKdLaunch1::report(const ToggleOutcome& outcome)
{
    if (outcome.result != ToggleResult::StartFailed) return;
    // Shown from the event loop: a box opened from FollowTimer's own handler would stop the
    // timer, and with it the following of the other programs, while the box is up.
    QMetaObject::invokeMethod(this, [message = outcome.message] { kd::Application::showError(message); },
                              Qt::QueuedConnection);
}

void TKdLaunch1::areaClick(const ClickArea& area)
{
    if (area.program) ProgramClick(*area.program);
    else Exit1Click();
}

void TKdLaunch1::Exit1Click()
{
    PlayExitSound();
    SavePositions();
    Sounds.clear();
    QCoreApplication::exit(0);
}

void TKdLaunch1::LoadPositions()
{
    const kd::IniFile ini(settingsPath());
    placed_ = readPositions(ini, kd::primaryScreenSize());
    move(placed_.round);
    if (Form2) Form2->move(placed_.vertical);
    if (Form3) Form3->move(placed_.horizontal);
    Flg = placed_.flg;
}

void TKdLaunch1::SavePositions()
{
    kd::IniFile ini(settingsPath());
    Positions p;
    p.round = pos();
    p.vertical = Form2 ? Form2->pos() : placed_.vertical;
    p.horizontal = Form3 ? Form3->pos() : placed_.horizontal;
    p.flg = Flg;
    writePositions(ini, p);
    if (!ini.updateFile()) kd::Application::showError(ini.errorString());
}

QAction* TKdLaunch1::layoutItem(Layout l) const
{
    switch (l) {
    case Layout::Vertical: return N4;
    case Layout::Horizontal: return N5;
    case Layout::Round: break;
    }
    return N3;
}

QWidget* TKdLaunch1::layoutWindow(Layout l) const
{
    switch (l) {
    case Layout::Vertical: return Form2;
    case Layout::Horizontal: return Form3;
    case Layout::Round: break;
    }
    return const_cast<TKdLaunch1*>(this);
}

void TKdLaunch1::checkLayout(int l)
{
    checkedLayout_ = l;
    for (Layout item : {Layout::Round, Layout::Vertical, Layout::Horizontal})
        layoutItem(item)->setChecked(int(item) == l);
}

void TKdLaunch1::SwitchLayout(Layout l)
{
    if (checkedLayout_ == int(l)) return;
    PlayLayoutSound();
    SavePositions();
    {
        kd::IniFile ini(settingsPath());
        writeShownLayout(ini, int(l));
        if (!ini.updateFile()) kd::Application::showError(ini.errorString());
    }
    checkLayout(int(l));
    for (Layout other : {Layout::Round, Layout::Vertical, Layout::Horizontal})
        if (other != l && layoutWindow(other)) layoutWindow(other)->hide();
    if (layoutWindow(l)) layoutWindow(l)->show();
}

void TKdLaunch1::Timer1Timer()
{
    Timer1->stop();  // once, at start
    SavePositions();
    const kd::IniFile ini(settingsPath());
    // A value that names no layout shows the round window, as a first start does: hiding it too
    // would leave nothing on the screen to come back by.
    const int l = readShownLayout(ini);
    if (l == 2 && Form2) {
        hide();
        Form2->show();
        checkLayout(2);
    } else if (l == 3 && Form3) {
        hide();
        Form3->show();
        checkLayout(3);
    } else {
        checkLayout(1);
    }
}

void TKdLaunch1::showHandCursorEverywhere()
{
    showHandCursor();
    if (Form2) Form2->showHandCursor();
    if (Form3) Form3->showHandCursor();
}

void TKdLaunch1::showEvent(QShowEvent* e)
{
    if (!e->spontaneous()) {
        FormShow();
        if (!started_) {
            started_ = true;
            Timer1->start();
        }
    }
    LaunchWindow::showEvent(e);
}

void TKdLaunch1::closeEvent(QCloseEvent* e)
{
    // Closing the main window ends the launcher, once a box or dialog open has been answered.
    kd::closeMainWindow(this, e, [this] { FormClose(); });
}
