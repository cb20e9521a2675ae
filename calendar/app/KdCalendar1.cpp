/*
 * Runs the calendar's main window, joining the settings file, the month grid, the popup menu, the
 * tray icon and a timer that renews itself. The constructor builds the controls and reads the
 * settings; FormShow applies the fonts and the saved mode, then posts the tray icon and the first
 * tick. From then on FCompact and FCalendarVisible decide the shape, and applyShape turns them
 * into size, labels and menu states. Navigation sets a day in Calendar1 and then calls
 * ShowYearMonth, which reads it back. A failed write travels as an exception, so a command that
 * saves first does not go on.
 */
#include "KdCalendar1.h"

#include "Application.h"
#include "Calendar.h"
#include "CalEx.h"
#include "CalendarNavigation.h"
#include "CalendarPictures.h"
#include "CalendarShape.h"
#include "CalendarTexts.h"
#include "CharacterWindow.h"
#include "DateTime.h"
#include "IniFile.h"
#include "Julius.h"
#include "KdCalendar2.h"
#include "KdCalendar3.h"
#include "KdCalendar5.h"
#include "KdCalendar6.h"
#include "PlanFile.h"
#include "Picture.h"
#include "Services.h"
#include "TImage.h"
#include "TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

using kd::calapp::Shape;

namespace {

// Called twice by the constructor, because the base class needs the settings file's name before
// the member programPath_ exists.
QString programPathOf(const TKdCalendar1::Setup& setup)
{
    return setup.programPath.isEmpty() ? QCoreApplication::applicationFilePath() : setup.programPath;
}

}  // namespace

// --- Creation -------------------------------------------------------------------------------

TKdCalendar1::TKdCalendar1(const Setup& setup, QWidget* parent)
    : kd::TForm(programPathOf(setup) + QStringLiteral(".ini"), parent),
      programPath_(programPathOf(setup)),
      settingsFile_(programPath_ + QStringLiteral(".ini")),
      pictureFolder_(setup.pictureFolder.isEmpty() ? QFileInfo(programPath_).absolutePath() : setup.pictureFolder),
      ImageList1(pictureFolder_, QLatin1String(kd::calapp::kMonthPicturePrefix), 12),
      hourly_(programPath_)
{
    setObjectName(QStringLiteral("KdCalendar1"));
    setWindowTitle(QStringLiteral("Calendar"));
    kd::makeCharacterWindow(this);
    // A starting size; applyShape replaces it once the saved mode is known.
    setFixedSize(kd::calapp::shapeLayout(Shape::Full).size);
    setAttribute(Qt::WA_OpaquePaintEvent);  // paintEvent lays the lime ground

    // This month's picture and the tray icon, decoded on worker threads while the window is made.
    kd::prefetchPng({ImageList1.FileName(now().date().month() - 1),
                     QDir(pictureFolder_).filePath(QLatin1String(kd::calapp::kTrayIconFile))});

    buildControls();
    buildMenu();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);  // set again each tick (scheduleTick)
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TKdCalendar1::Timer1Timer);

    // Needs the finished controls: TodaySelection writes to Calendar1 and the year and month
    // labels.
    FormCreate();
    Timer1->start(1000);
}

TKdCalendar1::~TKdCalendar1() = default;

void TKdCalendar1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    // The handlers take no argument, so the checked state that triggered carries is dropped; the
    // checkable items go by the window's own flags instead.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TKdCalendar1::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto separator = [this](const char* name) { PopupMenu1->addSeparator()->setObjectName(QLatin1String(name)); };

    N2 = item(PopupMenu1, "N2", QStringLiteral("コンパクト (&C)"), &TKdCalendar1::N2Click);
    QFont bold = PopupMenu1->font();
    bold.setBold(true);
    N2->setFont(bold);  // the default item
    separator("N11");
    N12 = item(PopupMenu1, "N12", QStringLiteral("本日の予定 (&S)"), &TKdCalendar1::N12Click);
    N33 = item(PopupMenu1, "N33", QStringLiteral("指定年月へ (&J)"), &TKdCalendar1::N33Click);
    separator("N8");
    N21 = item(PopupMenu1, "N21", QStringLiteral("フォントの色 (&F)"), &TKdCalendar1::N21Click);
    // The submenu counts as one entry of PopupMenu1, so disabling that entry while a dialog is
    // open holds its four positions too.
    N1 = PopupMenu1->addMenu(QStringLiteral("表示位置 (&L)"));
    N1->setObjectName(QStringLiteral("N1"));
    N1->menuAction()->setObjectName(QStringLiteral("N1"));
    N6 = item(N1, "N6", QStringLiteral("右上 (Default)"), &TKdCalendar1::N6Click);
    N14 = item(N1, "N14", QStringLiteral("左上"), &TKdCalendar1::N14Click);
    N15 = item(N1, "N15", QStringLiteral("右下"), &TKdCalendar1::N15Click);
    N16 = item(N1, "N16", QStringLiteral("左下"), &TKdCalendar1::N16Click);
    separator("N10");
    N7 = item(PopupMenu1, "N7", QStringLiteral("予定告知機能 (&F)"), &TKdCalendar1::N7Click);
    N7->setCheckable(true);
    // A placeholder until FormPaintFirst sets the mark from the saved flag.
    N7->setChecked(true);
    N20 = item(PopupMenu1, "N20", QStringLiteral("カレンダー表示 (&D)"), &TKdCalendar1::N20Click);
    N20->setCheckable(true);
    N20->setChecked(true);
    N19 = item(PopupMenu1, "N19", QStringLiteral("常に手前に表示 (&Z)"), &TKdCalendar1::N19Click);
    N19->setCheckable(true);
    separator("N13");
    N5 = item(PopupMenu1, "N5", QStringLiteral("現設定を保存 (&K)"), &TKdCalendar1::N5Click);
    separator("N9");
    About3 = item(PopupMenu1, "About3", QStringLiteral("バージョン情報 (&V)"), &TKdCalendar1::About3Click);
    separator("N3");
    Exit1 = item(PopupMenu1, "Exit1", QStringLiteral("終了 (&Q)"), &TKdCalendar1::Exit1Click);

    // While a modal dialog is open (the planner, a dialog, a notice), the commands wait for it:
    // the menu shows them greyed and brings the dialog forward.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        QWidget* modal = openModalDialog();
        // Separators and the submenu count as actions too: 17 entries here, within the 32 places
        // of menuEnabled_. Entries beyond 32 would be neither noted nor greyed.
        const QList<QAction*> actions = PopupMenu1->actions();
        for (int i = 0; i < actions.size() && i < int(menuEnabled_.size()); ++i) {
            // The state is noted before the item is greyed; the other way round, the restore on
            // hiding would leave the items disabled.
            menuEnabled_[std::size_t(i)] = actions[i]->isEnabled();
            if (modal) actions[i]->setEnabled(false);
        }
        if (modal) {
            modal->raise();
            modal->activateWindow();
        }
    });
    // Puts back the states noted on opening, with or without a dialog. An enabled state set while
    // the menu is open is therefore overwritten here.
    connect(PopupMenu1, &QMenu::aboutToHide, this, [this] {
        const QList<QAction*> actions = PopupMenu1->actions();
        for (int i = 0; i < actions.size() && i < int(menuEnabled_.size()); ++i)
            actions[i]->setEnabled(menuEnabled_[std::size_t(i)]);
    });
}

QWidget* TKdCalendar1::openModalDialog()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

void TKdCalendar1::FormCreate()
{
    // The settings come first, because ShowYearMonth, reached through TodaySelection, looks at
    // FCompact to decide whether to set a picture.
    LoadSettings();
    // Stays true until FormPaintFirst ends. Meanwhile toCompact and toNormal place the window
    // without writing to the settings file.
    FStarting = true;
    TodaySelection();
}

// --- Showing and the first paint ---------------------------------------------------------------

void TKdCalendar1::buildTrayIcon()
{
    TrayIcon1 = new kd::TTrayIcon(this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->SetIcon(kd::pngIcon(QDir(pictureFolder_).filePath(QLatin1String(kd::calapp::kTrayIconFile))));
    TrayIcon1->SetTipHelp(kd::calapp::trayTip(now().date(), kd::calapp::kTipName));
    // The tray shares the window's own menu, so the item states and the hold during a modal dialog
    // apply in both places.
    TrayIcon1->SetRBPopupMenu(PopupMenu1);
    TrayIcon1->SetVisible(true);
    TrayIcon1->Loaded();
}

void TKdCalendar1::FormShow()
{
    // Runs as the window is about to be shown, before its controls are: the calendar is drawn
    // once, with its fonts and colours and in the shape of the saved mode.
    if (shownOnce_) return;
    shownOnce_ = true;
    ApplyFontSettings();
    if (FCompact == 1)
        toCompact();
    else
        toNormal();
    updateShape();
    // Into the notification area once the calendar itself is on the screen; then what the first
    // paint finishes.
    QTimer::singleShot(0, this, [this] {
        // The icon is made before the first tick, so that a new day found by that tick can already
        // update its tip.
        buildTrayIcon();
        FormPaintFirst();
    });
}

void TKdCalendar1::FormPaintFirst()
{
    // Ticks at once instead of waiting for the constructor's one second; scheduleTick at its end
    // restarts the timer.
    Timer1Timer();
    if (FCompact == 1) {
        toCompact();
        N20->setChecked(FCalendarVisible == 1);
    } else {
        toNormal();
    }
    N7->setChecked(FScheduleNotice == 1);
    showStayOnTop(N19, FZOrder);
    // Cleared last. Were it cleared before toNormal above, the full window's position would be
    // written as the compact strip's saved place.
    FStarting = false;
}

// --- Settings -------------------------------------------------------------------------------

void TKdCalendar1::LoadSettings()
{
    const kd::IniFile ini(settingsFile_);
    // Months index the arrays directly, so entry 0 stays unused. Dropping the cached pictures
    // makes a changed file name take effect when the month is next shown.
    for (int n = 1; n <= 12; ++n) {
        FPictureFiles[std::size_t(n)] = kd::calapp::monthPictureFile(ini, n);
        filePictures_[std::size_t(n)].reset();
    }
    const kd::calapp::CalendarSettings s = kd::calapp::readSettings(ini, kd::primaryScreenSize());
    FCompact = s.Compact;
    FScheduleNotice = s.ScheduleNotice;
    FTimeSignal = s.TimeSignal;
    FZOrder = s.ZOrder;
    FCalendarVisible = s.CalendarVisible;
    FAlpha = s.Alpha;
    FAlphaBar = s.AlphaBar;
    // Form2 is the compact strip's place, Form1 the full window's.
    move(FCompact == 1 ? s.Form2 : s.Form1);
}

// Collects the flags and the window's position, which goes to Form2 in compact mode and otherwise
// to Form1. A failed write throws kd::Error out of writeBack, so moveTo, OpenPlanEditor, N33Click
// and N5Click stop there, while FormClose catches it.
void TKdCalendar1::SaveSettings()
{
    countSave();
    kd::IniFile ini(settingsFile_);
    kd::calapp::CalendarSettings s;
    s.Compact = FCompact;
    s.ScheduleNotice = FScheduleNotice;
    s.TimeSignal = FTimeSignal;
    s.ZOrder = FZOrder;
    s.CalendarVisible = FCalendarVisible;
    s.Alpha = FAlpha;
    s.AlphaBar = FAlphaBar;
    (FCompact == 1 ? s.Form2 : s.Form1) = pos();
    kd::calapp::writeSettings(ini, s);
    writeBack(ini, FileKind::Settings);
}

void TKdCalendar1::ApplyFontSettings() { applyFontSettings(kd::calapp::readFontSettings(kd::IniFile(settingsFile_))); }

// Shows what Calendar1 holds, so callers set its day first.
void TKdCalendar1::ShowYearMonth()
{
    placeLabel(Label3, kd::calapp::kYearAt, QString::number(Calendar1->Year()));
    placeLabel(Label4, kd::calapp::kMonthAt, QString::number(Calendar1->Month()));
    // The strip shows no picture: toCompact empties Image1, and toNormal fills it again through
    // TodaySelection.
    if (FCompact != 1) Image1->SetPicture(monthPicture(Calendar1->Month()));
    requestShape();
}

// --- Date navigation --------------------------------------------------------------------------

QDateTime TKdCalendar1::now() const { return kd::services().clock->now(); }

void TKdCalendar1::TodaySelection()
{
    Calendar1->SetJuliusDay(kd::calendar::DateTimeToJuliusDay(kd::toDateTimeValue(now())));
    ShowYearMonth();
}

void TKdCalendar1::Button3Click() { TodaySelection(); }

void TKdCalendar1::Button1Click()
{
    Calendar1->SetJuliusDay(kd::calapp::yearBack(Calendar1->JuliusDay()));
    ShowYearMonth();
}

void TKdCalendar1::Button2Click()
{
    Calendar1->SetJuliusDay(kd::calapp::yearForward(Calendar1->JuliusDay()));
    ShowYearMonth();
}

// Up goes back a month and Down goes forward, in line with the ▲ and ▼ year buttons.
void TKdCalendar1::SpinButton1UpClick()
{
    Calendar1->SetJuliusDay(kd::calapp::monthBack(Calendar1->JuliusDay()));
    ShowYearMonth();
}

void TKdCalendar1::SpinButton1DownClick()
{
    Calendar1->SetJuliusDay(kd::calapp::monthForward(Calendar1->JuliusDay()));
    ShowYearMonth();
}

// --- Modes ------------------------------------------------------------------------------------

void TKdCalendar1::N2Click()
{
    if (FCompact == 0)
        toCompact();
    else
        toNormal();
}

void TKdCalendar1::toCompact()
{
    kd::IniFile ini(settingsFile_);
    // The old mode's place must be taken from pos() before the move below changes it.
    if (!FStarting) kd::calapp::writePosition(ini, kd::calapp::WindowMode::Normal, pos());
    move(kd::calapp::readSettings(ini, kd::primaryScreenSize()).Form2);
    // Set before applyShape and scheduleTick, which both read it.
    FCompact = 1;
    Image1->SetPicture(QImage());
    applyShape();
    kd::keepWholeOnScreen(this);  // a place stored off the screen
    // The pending tick may be up to a minute away; starting the timer anew lets the strip's clock
    // run by the second at once.
    scheduleTick(now());
    // Written last: if it throws, the window has already changed mode completely.
    if (!FStarting) writeBack(ini, FileKind::Settings);
}

void TKdCalendar1::toNormal()
{
    kd::IniFile ini(settingsFile_);
    if (!FStarting) kd::calapp::writePosition(ini, kd::calapp::WindowMode::Compact, pos());
    move(kd::calapp::readSettings(ini, kd::primaryScreenSize()).Form1);
    // Must precede TodaySelection, since ShowYearMonth skips the picture while FCompact is 1.
    FCompact = 0;
    scheduleTick(now());
    // Leaving the strip returns the grid to today, whatever month was shown before.
    TodaySelection();
    // Passes the flag's present value, not a toggle: the call is made for its applyShape and, with
    // the grid shown, KeepOnScreen.
    setCalendarDisplay(FCalendarVisible == 1);
    kd::keepWholeOnScreen(this);  // a place stored off the screen
    if (!FStarting) writeBack(ini, FileKind::Settings);
}

void TKdCalendar1::N20Click() { setCalendarDisplay(FCalendarVisible != 1); }

void TKdCalendar1::setCalendarDisplay(bool shown)
{
    FCalendarVisible = shown ? 1 : 0;
    applyShape();
    if (shown) KeepOnScreen();
}

// The shape is computed from the flags at each call and not stored, so a change of either flag
// takes effect on the window through applyShape.
Shape TKdCalendar1::shape() const { return kd::calapp::shapeOf(FCompact, FCalendarVisible); }

void TKdCalendar1::applyShape()
{
    // The window takes the size of its shape and shows what belongs to it; the menu follows.
    const kd::calapp::ShapeLayout layout = kd::calapp::shapeLayout(shape());
    setFixedSize(layout.size);
    N2->setText(layout.compactCaption);
    N20->setEnabled(layout.calendarCommand);
    N20->setChecked(FCalendarVisible == 1);
    N33->setEnabled(layout.jumpCommand);
    Image1->setVisible(layout.picture);
    Label3->setVisible(layout.yearMonth);
    Label4->setVisible(layout.yearMonth);
    // One reading serves both labels, so the date and the clock cannot fall on different sides of
    // midnight.
    const QDateTime t = now();
    if (layout.date) placeLabel(Label1, layout.dateAt, kd::calapp::longDate(t.date()));
    Label1->setVisible(layout.date);
    // The text is set afresh because Timer1Timer leaves Label5 alone outside compact mode, where
    // it would hold an old time.
    if (layout.clock) placeLabel(Label5, kd::calapp::kClockAt, kd::calapp::clockText(t.time()));
    Label5->setVisible(layout.clock);
    requestShape();
}

void TKdCalendar1::KeepOnScreen() { kd::keepOnScreen(this, kd::calapp::onScreenSize(shape(), FAlphaBar)); }

void TKdCalendar1::N19Click() { toggleStayOnTop(N19, FZOrder); }

void TKdCalendar1::N7Click()
{
    FScheduleNotice = FScheduleNotice == 1 ? 0 : 1;
    // Qt has already flipped the mark of a checkable item on the click; this ties it to the flag.
    // The flag reaches the file with the next SaveSettings.
    N7->setChecked(FScheduleNotice == 1);
}

void TKdCalendar1::moveTo(kd::calapp::Corner corner)
{
    move(kd::calapp::cornerPosition(shape(), corner, kd::primaryScreenSize()));
    // Saved at once, so the chosen corner is there at the next start. If the save throws, the
    // window has still moved.
    SaveSettings();
}

void TKdCalendar1::N6Click() { moveTo(kd::calapp::Corner::TopRight); }
void TKdCalendar1::N14Click() { moveTo(kd::calapp::Corner::TopLeft); }
void TKdCalendar1::N15Click() { moveTo(kd::calapp::Corner::BottomRight); }
void TKdCalendar1::N16Click() { moveTo(kd::calapp::Corner::BottomLeft); }

// --- Mouse ------------------------------------------------------------------------------------

void TKdCalendar1::FormMouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState, int, int)
{
    if (Button == Qt::LeftButton) {
        // The planner is about to open for this double click, so the press must not start a drag.
        if (Sender == Calendar1 && plannerPending_) return;
        kd::dragWindow(this);
        KeepOnScreen();
    } else if (Button == Qt::RightButton && Sender != Calendar1) {
        PopupMenu1->popup(QCursor::pos());
    }
}

// Receives presses on the window's own ground; those on watched controls come through eventFilter,
// and both end in FormMouseDown.
void TKdCalendar1::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    FormMouseDown(this, e->button(), kd::shiftStateOf(e), at.x(), at.y());
}

bool TKdCalendar1::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Calendar1) {
        // The grid's keys stop at the first and last years, as the buttons do.
        if (e->type() == QEvent::KeyPress
            && !kd::calapp::keyStaysInYears(static_cast<QKeyEvent*>(e)->key(), Calendar1->JuliusDay()))
            return true;
        return QWidget::eventFilter(watched, e);
    }
    // Qt sends the second press of a quick pair as a double click, so both types count as a press.
    // Returning true keeps the control from handling it as well.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        FormMouseDown(watched, m->button(), kd::shiftStateOf(m), at.x(), at.y());
        return true;
    }
    // The popup menu already opens on the right button's press, so the context menu event that
    // goes with it is swallowed.
    if (e->type() == QEvent::ContextMenu) return true;
    return QWidget::eventFilter(watched, e);
}

// --- Timer and the hourly check ------------------------------------------------------------------

void TKdCalendar1::Timer1Timer()
{
    // One reading serves the check, the clock text and the next delay, so they agree on the same
    // moment.
    const QDateTime t = now();
    HourlyCheck(t);
    if (FCompact == 1) {
        placeLabel(Label5, kd::calapp::kClockAt, kd::calapp::clockText(t.time()));
        requestShape();
    }
    // Timer1 is single-shot, so without this call the ticks would end.
    scheduleTick(t);
}

void TKdCalendar1::scheduleTick(const QDateTime& t)
{
    // The next tick comes just after the next second begins while the strip's clock shows, so
    // that it changes with the second; otherwise just after the next minute begins, which is
    // often enough for the check on the hour and lets the program sleep at rest.
    const int msOfMinute = t.time().second() * 1000 + t.time().msec();
    // At 12:34:56.250 the strip waits 1000 - 250 + 2 = 752 ms, until 12:34:57.002; otherwise the
    // wait is 60000 - 56250 + 2 = 3752 ms, until 12:35:00.002. The 2 ms put the tick past the
    // boundary, so that it does not show the old second again. The shortest wait is 3 ms, and
    // start replaces a pending tick, so repeated calls do not pile up.
    Timer1->start(FCompact == 1 ? 1000 - t.time().msec() + 2 : 60000 - msOfMinute + 2);
}

void TKdCalendar1::HourlyCheck(const QDateTime& t)
{
    const kd::calapp::HourlyOutcome out = hourly_.tick(t, FScheduleNotice == 1, FTimeSignal == 1);
    if (!out.Checked && !out.NewDay) return;
    // Only the text changes; the label keeps the position applyShape gave it, which depends on the
    // shape.
    placeLabel(Label1, Label1->pos(), out.DateLabel);
    if (out.Checked && FScheduleNotice == 1)
        FDayCaption = kd::calapp::dayCaption(t.date().year(), t.date().month(), t.date().day());
    if (out.NewDay) {
        // The icon is still null if a tick comes before buildTrayIcon has run.
        if (TrayIcon1) TrayIcon1->SetTipHelp(out.TrayTip);
        // A new day moves the grid to today even if another month was being viewed.
        TodaySelection();
    }
    requestShape();
    // Shown once the tick is over: the timer goes on while a box waits for the user.
    if (!out.Problem.isEmpty())
        QTimer::singleShot(0, this, [text = out.Problem] { kd::Application::showError(text); });
    // The text is copied into the lambda, because out no longer exists when the posted call runs.
    if (!out.Notice.isEmpty())
        QTimer::singleShot(0, this, [text = out.Notice] {
            kd::showMessage(kd::Application::title(), text, kd::MessageIcon::None);
        });
}

// --- Planner, jump, fonts, save, about, exit ---------------------------------------------------------

void TKdCalendar1::Calendar1DblClick()
{
    openPlannerFor(Calendar1->Year(), Calendar1->Month(), Calendar1->Day());
}

void TKdCalendar1::N12Click()
{
    const QDate today = now().date();
    openPlannerFor(today.year(), today.month(), today.day());
}

// Prepares both files and then opens the planner. The planner's constructor takes paths and no
// date, so the day is written to the settings file beforehand.
void TKdCalendar1::openPlannerFor(std::int32_t year, int month, int day)
{
    if (openModalDialog()) return;
    FDayCaption = kd::calapp::dayCaption(year, month, day);
    const QString planPath = kd::calapp::planFilePath(programPath_, year, month);
    kd::IniFile plan = kd::calapp::openPlanFile(planPath);
    kd::calapp::writeCaption(plan, FDayCaption);
    kd::IniFile settings(settingsFile_);
    kd::calapp::writeClickedDay(settings, year, month, day);
    // Both files are written before the planner opens, and a failure of either keeps it closed.
    // With the plan first, a failure there leaves the clicked day in the settings file unchanged.
    // The settings must be on disk before OpenPlanEditor, whose SaveSettings opens the same file
    // through an IniFile of its own.
    writeBack(plan, FileKind::Plan);
    writeBack(settings, FileKind::Settings);
    OpenPlanEditor();
}

void TKdCalendar1::OpenPlanEditor()
{
    SaveSettings();
    // Lives on the stack: exec returns when the planner closes, and it is destroyed before its
    // parent window.
    TKdCalendar6 editor(programPath_, settingsFile_, this);
    editor.exec();
}

void TKdCalendar1::N33Click()
{
    if (openModalDialog()) return;
    SaveSettings();
    TKdCalendar3 jump(*this);
    jump.exec();
}

void TKdCalendar1::N21Click()
{
    if (openModalDialog()) return;
    {
        TKdCalendar2 fonts(*this);
        fonts.exec();
    }
    // Reads the fonts from the file again after the dialog is gone, so colours tried out live but
    // not saved do not stay on the window.
    ApplyFontSettings();
}

void TKdCalendar1::N5Click()
{
    SaveSettings();
    // Reached only when SaveSettings did not throw, so the message cannot follow a failed save.
    QApplication::beep();
    kd::showMessage(kd::Application::title(), QStringLiteral("現設定を保存しました。"), kd::MessageIcon::None);
}

void TKdCalendar1::About3Click()
{
    if (openModalDialog()) return;
    showAboutBox();
}

kd::TAboutBox* TKdCalendar1::makeAboutBox() { return new TKdCalendar5(this, pictureFolder_); }

void TKdCalendar1::FormClose()
{
    // The settings are saved once; a failure is shown and the program ends all the same.
    try {
        SaveSettings();
    } catch (const kd::Error& error) {
        kd::Application::showError(error.message());
    }
    // Also reached after a failed save, since the error was caught above. It keeps a later tick
    // from running the hourly check while the program ends.
    Timer1->stop();
}
