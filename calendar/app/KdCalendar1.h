#pragma once
// KdCalendar's main window: the month's picture, the year and month, the month grid and its
// navigation buttons on a lime ground that lets the desktop show and clicks pass through; or the
// compact strip with today's date and a running clock.
//
// How data flows through the program:
//   KdCalendar.ini ──LoadSettings──> the F-fields (flags, month picture files) and the position
//   FormShow ──> ApplyFontSettings (section "Font" to the labels and Calendar1), the saved mode;
//       once shown, the tray icon with its tip, then the first paint's flags (menu, window order)
//   Button1..3, SpinButton1, Calendar1's keys ──> CalendarNavigation (one day number, years
//       1..3999) ──> Calendar1 ──> ShowYearMonth: Label3, Label4 and the month's picture in Image1
//   N2, N20 and the saved flags ──> CalendarShape (size, what shows, the menu's states) ──>
//       applyShape; the screen positions and KeepOnScreen from the same table
//   Timer1, each second in the compact strip (else each minute) ──> Timer1Timer ──> HourlyCheck
//       (plan files, sounds) ──> Label1, the tray tip and today on a new day, a notice posted so
//       that the timer never waits for it; in the compact strip Label5's clock
//   Calendar1 double click / N12 ──> the planner TKdCalendar6; N33 ──> the jump TKdCalendar3;
//       N21 ──> the font dialog TKdCalendar2, live on Label1..5 and Calendar1
//   every change of what shows ──> the window's shape: all that is not lime (updateShape)
//   N5, the screen positions, N33, the planner, Exit1 and closing ──SaveSettings──> KdCalendar.ini

#include "CalendarSettings.h"
#include "CalendarShape.h"
#include "Events.h"
#include "HourlyCheck.h"
#include "TForm.h"
#include "TImageList.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class TSpinButton;

namespace kd {
class TImage;
class TTrayIcon;
namespace calendar {
class TMonthlyCalendar;
}
}  // namespace kd

class TKdCalendar1 : public kd::TForm {
public:
    struct Setup {
        QString programPath;    // empty: the running program; KdCalendar.ini and the plan files lie beside it
        QString pictureFolder;  // empty: the program's folder
    };

    explicit TKdCalendar1(const Setup& setup = {}, QWidget* parent = nullptr);
    ~TKdCalendar1() override;

    // Components.
    kd::TImage* Image1;
    QLabel* Label1;  // today's date: compact strip and picture only
    QLabel* Label3;  // year
    QLabel* Label4;  // month
    QLabel* Label5;  // clock: compact strip
    kd::calendar::TMonthlyCalendar* Calendar1;
    QPushButton* Button3;  // ■ today
    QPushButton* Button1;  // ▲ a year back
    TSpinButton* SpinButton1;
    QPushButton* Button2;  // ▼ a year on
    QTimer* Timer1;
    QMenu* PopupMenu1;
    QAction* N2;   // コンパクト / 元のサイズ
    QAction* N12;  // 本日の予定
    QAction* N33;  // 指定年月へ
    QAction* N21;  // フォントの色
    QMenu* N1;     // 表示位置
    QAction* N6;
    QAction* N14;
    QAction* N15;
    QAction* N16;
    QAction* N7;   // 予定告知機能
    QAction* N20;  // カレンダー表示
    QAction* N19;  // 常に手前に表示
    QAction* N5;   // 現設定を保存
    QAction* About3;
    QAction* Exit1;
    kd::TTrayIcon* TrayIcon1 = nullptr;  // added once the window is on the screen

    // Operations other windows use.
    void ShowYearMonth();
    void TodaySelection();
    void KeepOnScreen();
    void LoadSettings() override;
    void SaveSettings() override;
    void ApplyFontSettings();

    // The nine values of section "Font" as the window shows them, and one of them applied.
    kd::calapp::FontSettings currentFontSettings() const;
    void applyFontSettings(const kd::calapp::FontSettings& f);
    void setFontValue(kd::calapp::FontKey key, int value);

    // Handlers.
    void Timer1Timer();
    void FormMouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X, int Y);
    void Button3Click();
    void Button1Click();
    void Button2Click();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void Calendar1DblClick();
    void N12Click();
    void N2Click();
    void N20Click();
    void N19Click();
    void N7Click();
    void N6Click();
    void N14Click();
    void N15Click();
    void N16Click();
    void N21Click();
    void N5Click();
    void N33Click();
    void About3Click();

    // State, for the dialogs and for tests.
    int compact() const { return FCompact; }
    int scheduleNotice() const { return FScheduleNotice; }
    int timeSignal() const { return FTimeSignal; }
    int zOrder() const { return FZOrder; }
    int calendarVisible() const { return FCalendarVisible; }
    bool starting() const { return FStarting; }
    QString programPath() const { return programPath_; }
    QImage monthPicture(int month);
    // The modal dialog a tray menu command waits for, if one is open.
    static QWidget* openModalDialog();

protected:
    void FormShow() override;
    void FormClose() override;  // before the program ends, by the menu or a close request
    kd::TAboutBox* makeAboutBox() override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormCreate();
    void FormPaintFirst();
    void buildControls();
    void buildMenu();
    void buildTrayIcon();
    void toCompact();
    void toNormal();
    void setCalendarDisplay(bool shown);
    kd::calapp::Shape shape() const;
    void applyShape();  // the size, the controls and the menu of the shape the flags name
    void moveTo(kd::calapp::Corner corner);
    void HourlyCheck(const QDateTime& now);
    void openPlannerFor(std::int32_t year, int month, int day);
    void OpenPlanEditor();
    void scheduleTick(const QDateTime& now);
    void requestShape();
    void updateShape();
    void placeLabel(QLabel* label, QPoint at, const QString& text);
    QDateTime now() const;

    QString programPath_;
    QString settingsFile_;
    QString pictureFolder_;

    kd::TImageList ImageList1;  // month1.png ... month12.png

    // Form state, as read from and written to KdCalendar.ini.
    int FCompact = 0;
    int FScheduleNotice = 1;
    int FTimeSignal = 1;
    int FZOrder = 0;
    int FCalendarVisible = 1;
    std::array<QString, 13> FPictureFiles;  // 1..12
    int FAlpha = 100;
    int FAlphaBar = 1;
    QString FDayCaption;
    bool FStarting = true;

    // A month picture file, read when its month is first shown: nothing tried yet, or the
    // picture (null when the file could not be read: the month keeps its own).
    std::array<std::optional<QImage>, 13> filePictures_;
    kd::calapp::HourlyCheck hourly_;
    bool shownOnce_ = false;
    bool plannerPending_ = false;  // a double click on the grid: the planner is about to open
    bool shapePosted_ = false;
    std::array<bool, 32> menuEnabled_{};  // the items' states while a modal dialog holds the menu
};
