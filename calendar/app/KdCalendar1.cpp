#include "KdCalendar1.h"

#include "Application.h"
#include "Calendar.h"
#include "CalEx.h"
#include "CalendarHolidays.h"
#include "CalendarNavigation.h"
#include "CalendarPictures.h"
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
#include "SpinButton.h"
#include "TImage.h"
#include "TrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using kd::calapp::FontKey;
using kd::calapp::FontSettings;
using kd::calendar::TMonthlyCalendar;

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 338;          // with the month grid
constexpr int kPictureOnlyHeight = 208;
constexpr int kCompactWidth = 164;
constexpr int kCompactHeight = 44;

const QColor kLimeColor(0, 255, 0);

// The label font: the forms' Gothic face, bold, in pixels; drawn without smoothing, so that the
// letters on the lime ground have no fringe of near-lime pixels.
QFont labelFont(int pixels)
{
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QLabel* makeLabel(QWidget* parent, const char* name, int pixels)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(labelFont(pixels));
    return l;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                        QRect at)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setGeometry(at);
    b->setFocusPolicy(Qt::NoFocus);  // the arrow keys stay with the calendar
    b->setAutoFillBackground(true);  // no lime blended into its rounded edge
    b->setAutoDefault(false);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));  // the grid's face: no font of its own to load
    f.setPixelSize(12);
    f.setBold(true);
    b->setFont(f);
    return b;
}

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
    setFixedSize(kWidth, kHeight);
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

    FormCreate();
    Timer1->start(1000);
}

TKdCalendar1::~TKdCalendar1() = default;

void TKdCalendar1::buildControls()
{
    Image1 = new kd::TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kd::calapp::kPictureWidth, kd::calapp::kPictureHeight);
    Image1->setAttribute(Qt::WA_OpaquePaintEvent);
    Image1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X,
                                 int Y) { FormMouseDown(Sender, Button, Shift, X, Y); };

    Label3 = makeLabel(this, "Label3", 13);
    Label4 = makeLabel(this, "Label4", 24);
    Label1 = makeLabel(this, "Label1", 16);
    Label5 = makeLabel(this, "Label5", 21);
    Label1->hide();
    Label5->hide();
    for (QLabel* l : {Label1, Label3, Label4, Label5}) l->installEventFilter(this);

    Calendar1 = new TMonthlyCalendar(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setGeometry(0, 208, 220, 114);
    Calendar1->SetFirstDayOfWeek(kd::calendar::dowSun);
    Calendar1->SetShowNeighbor(false);
    Calendar1->SetNeighborJump(false);
    Calendar1->SetAutoResize(false);
    Calendar1->SetFirstRowFirstDay(false);
    Calendar1->SetLastRowLastDay(false);
    Calendar1->SetShowRokuyo(false);
    Calendar1->SetNeighborColor(QColor(0xC0, 0xC0, 0xC0));
    Calendar1->SetDayOfWeekBkColor(QColor(0xC0, 0xC0, 0xC0));
    Calendar1->SetColor(palette().color(QPalette::Base));
    {
        kd::calendar::TCalExFonts& fonts = Calendar1->Fonts();
        fonts.Synchronize = false;
        QFont bold(QStringLiteral("ＭＳ Ｐゴシック"));
        bold.setPixelSize(12);
        bold.setBold(true);
        const struct {
            int index;
            QColor color;
        } faces[] = {
            {kd::calendar::cfWeekday, Qt::black},           {kd::calendar::cfSaturday, Qt::blue},
            {kd::calendar::cfSunday, Qt::red},              {kd::calendar::cfDayOfWeek, Qt::black},
            {kd::calendar::cfHoliday, Qt::red},             {kd::calendar::cfSpecialDay, kLimeColor},
        };
        for (const auto& face : faces) {
            fonts.GetFont(face.index).SetFont(bold);
            fonts.GetFont(face.index).SetColor(face.color);
        }
        QFont rokuyo(QStringLiteral("ＭＳ Ｐゴシック"));
        rokuyo.setPixelSize(13);
        fonts.Rokuyo().SetFont(rokuyo);
        fonts.Rokuyo().SetColor(Qt::black);
    }
    Calendar1->SetHolidayList(kd::calapp::holidayList());
    Calendar1->SetSpecialDayList({});
    Calendar1->setToolTip(QString());  // its hint "予定表" is not shown
    Calendar1->setFocusPolicy(Qt::StrongFocus);
    Calendar1->OnDblClick = [this](QObject*) {
        // The planner opens once the press that comes with the double click has been handled;
        // that press starts no drag.
        plannerPending_ = true;
        QTimer::singleShot(0, this, [this] {
            plannerPending_ = false;
            Calendar1DblClick();
        });
    };
    Calendar1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift, int X,
                                    int Y) { FormMouseDown(Sender, Button, Shift, X, Y); };
    Calendar1->OnKeyDown = [this](QObject*, int&, kd::TShiftState) { ShowYearMonth(); };

    Button3 = makeButton(this, "Button3", QStringLiteral("■"), QStringLiteral("今日へ"), QRect(220, 208, 20, 20));
    Button1 = makeButton(this, "Button1", QStringLiteral("▲"), QStringLiteral("１年前へ"), QRect(220, 228, 20, 20));
    SpinButton1 = new TSpinButton(this);
    SpinButton1->setObjectName(QStringLiteral("SpinButton1"));
    SpinButton1->setToolTip(QStringLiteral("月毎の移動"));
    SpinButton1->setGeometry(220, 248, 20, 54);
    SpinButton1->setAutoFillBackground(true);
    Button2 = makeButton(this, "Button2", QStringLiteral("▼"), QStringLiteral("１年後へ"), QRect(220, 302, 20, 20));
    connect(Button3, &QPushButton::clicked, this, &TKdCalendar1::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &TKdCalendar1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKdCalendar1::Button2Click);
    SpinButton1->OnUpClick = [this](QObject*) { SpinButton1UpClick(); };
    SpinButton1->OnDownClick = [this](QObject*) { SpinButton1DownClick(); };
}

void TKdCalendar1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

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
        const QList<QAction*> actions = PopupMenu1->actions();
        for (int i = 0; i < actions.size() && i < int(menuEnabled_.size()); ++i) {
            menuEnabled_[std::size_t(i)] = actions[i]->isEnabled();
            if (modal) actions[i]->setEnabled(false);
        }
        if (modal) {
            modal->raise();
            modal->activateWindow();
        }
    });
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
    LoadSettings();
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
        buildTrayIcon();
        FormPaintFirst();
    });
}

void TKdCalendar1::FormPaintFirst()
{
    Timer1Timer();
    if (FCompact == 1) {
        toCompact();
        N20->setChecked(FCalendarVisible == 1);
    } else {
        toNormal();
    }
    N7->setChecked(FScheduleNotice == 1);
    showStayOnTop(N19, FZOrder);
    FStarting = false;
}

// --- Settings -------------------------------------------------------------------------------

void TKdCalendar1::LoadSettings()
{
    const kd::IniFile ini(settingsFile_);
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
    move(FCompact == 1 ? s.Form2 : s.Form1);
}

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

FontSettings TKdCalendar1::currentFontSettings() const
{
    const kd::calendar::TCalExFonts& fonts = Calendar1->Fonts();
    FontSettings f;
    f.LabelColor = valueOf(Label1->palette().color(QPalette::WindowText));
    f.CalendarColor = valueOf(Calendar1->Color());
    f.HeaderColor = valueOf(Calendar1->DayOfWeekBkColor());
    f.DayOfWeekColor = valueOf(fonts.GetFont(kd::calendar::cfDayOfWeek).Color());
    f.SundayColor = valueOf(fonts.GetFont(kd::calendar::cfSunday).Color());
    f.WeekdayColor = valueOf(fonts.GetFont(kd::calendar::cfWeekday).Color());
    f.HolidayColor = valueOf(fonts.GetFont(kd::calendar::cfHoliday).Color());
    f.SaturdayColor = valueOf(fonts.GetFont(kd::calendar::cfSaturday).Color());
    f.Size = fonts.GetFont(kd::calendar::cfDayOfWeek).Size();
    return f;
}

void TKdCalendar1::applyFontSettings(const FontSettings& f)
{
    for (int k = 0; k < kd::calapp::kFontKeyCount; ++k) setFontValue(FontKey(k), f[FontKey(k)]);
}

void TKdCalendar1::setFontValue(FontKey key, int value)
{
    kd::calendar::TCalExFonts& fonts = Calendar1->Fonts();
    const QColor c = colorOf(value);
    switch (key) {
    case FontKey::LabelColor:
        for (QLabel* l : {Label1, Label3, Label4, Label5}) {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, c);
            l->setPalette(p);
        }
        requestShape();
        break;
    case FontKey::CalendarColor: Calendar1->SetColor(c); break;
    case FontKey::HeaderColor: Calendar1->SetDayOfWeekBkColor(c); break;
    case FontKey::DayOfWeekColor: fonts.GetFont(kd::calendar::cfDayOfWeek).SetColor(c); break;
    case FontKey::SundayColor: fonts.GetFont(kd::calendar::cfSunday).SetColor(c); break;
    case FontKey::WeekdayColor: fonts.GetFont(kd::calendar::cfWeekday).SetColor(c); break;
    case FontKey::HolidayColor: fonts.GetFont(kd::calendar::cfHoliday).SetColor(c); break;
    case FontKey::SaturdayColor: fonts.GetFont(kd::calendar::cfSaturday).SetColor(c); break;
    case FontKey::Size: {
        const int points = kd::calapp::clampFontSize(value);
        for (int i = 0; i < 7; ++i) fonts.GetFont(i).SetSize(points);
        break;
    }
    }
}

// --- Month pictures -------------------------------------------------------------------------

QImage TKdCalendar1::monthPicture(int month)
{
    if (month < 1 || month > 12) return {};
    const std::size_t n = std::size_t(month);
    if (!FPictureFiles[n].isEmpty()) {
        if (!filePictures_[n]) {
            // The file's picture stretched to the picture area; a file that cannot be read as a
            // picture (by its content, whatever its name) leaves the month its own picture.
            // Only a plain file of a picture's size is read (not a device or a pipe).
            const QFileInfo file(QDir(QFileInfo(programPath_).absolutePath()).absoluteFilePath(FPictureFiles[n]));
            constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
            const kd::PictureResult loaded = file.isFile() && file.size() <= kMaxFileBytes
                                                 ? kd::loadPicture(file.absoluteFilePath())
                                                 : kd::PictureResult{};
            filePictures_[n] = loaded.image.isNull()
                                   ? QImage()
                                   : loaded.image
                                         .scaled(kd::calapp::kPictureWidth, kd::calapp::kPictureHeight,
                                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         .convertToFormat(QImage::Format_RGB32);
        }
        if (!filePictures_[n]->isNull()) return *filePictures_[n];
    }
    return ImageList1.Picture(month - 1);
}

void TKdCalendar1::ShowYearMonth()
{
    placeLabel(Label3, QPoint(168, 183), QString::number(Calendar1->Year()));
    placeLabel(Label4, QPoint(206, 181), QString::number(Calendar1->Month()));
    if (FCompact != 1) Image1->SetPicture(monthPicture(Calendar1->Month()));
    requestShape();
}

void TKdCalendar1::placeLabel(QLabel* label, QPoint at, const QString& text)
{
    label->setText(text);
    label->adjustSize();
    label->move(at);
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
    N2->setText(QStringLiteral("元のサイズ (&C)"));
    kd::IniFile ini(settingsFile_);
    if (!FStarting) kd::calapp::writePosition(ini, kd::calapp::WindowMode::Normal, pos());
    move(kd::calapp::readSettings(ini, kd::primaryScreenSize()).Form2);
    setFixedSize(kCompactWidth, kCompactHeight);
    kd::keepWholeOnScreen(this);  // a place stored off the screen
    Image1->SetPicture(QImage());
    Image1->hide();
    N20->setEnabled(false);
    N33->setEnabled(false);
    const QDateTime t = now();
    placeLabel(Label1, QPoint(5, 5), kd::calapp::longDate(t.date()));
    placeLabel(Label5, QPoint(41, 19), kd::calapp::clockText(t.time()));
    Label1->show();
    Label5->show();
    FCompact = 1;
    scheduleTick(t);
    requestShape();
    if (!FStarting) writeBack(ini, FileKind::Settings);
}

void TKdCalendar1::toNormal()
{
    N2->setText(QStringLiteral("コンパクト (&C)"));
    kd::IniFile ini(settingsFile_);
    if (!FStarting) {
        kd::calapp::writePosition(ini, kd::calapp::WindowMode::Compact, pos());
        Image1->show();
    }
    move(kd::calapp::readSettings(ini, kd::primaryScreenSize()).Form1);
    setFixedSize(kWidth, kHeight);
    kd::keepWholeOnScreen(this);  // a place stored off the screen
    Label1->hide();
    Label5->hide();
    N20->setEnabled(true);
    N33->setEnabled(true);
    FCompact = 0;
    scheduleTick(now());
    TodaySelection();
    setCalendarDisplay(FCalendarVisible == 1);
    if (!FStarting) writeBack(ini, FileKind::Settings);
}

void TKdCalendar1::N20Click() { setCalendarDisplay(FCalendarVisible != 1); }

void TKdCalendar1::setCalendarDisplay(bool shown)
{
    if (!shown) {
        FCalendarVisible = 0;
        N20->setChecked(false);
        N33->setEnabled(false);
        setFixedSize(kWidth, kPictureOnlyHeight);
        placeLabel(Label1, QPoint(4, 4), kd::calapp::longDate(now().date()));
        Label1->show();
        Label3->hide();
        Label4->hide();
    } else {
        FCalendarVisible = 1;
        N20->setChecked(true);
        N33->setEnabled(true);
        setFixedSize(kWidth, kHeight);
        Label1->hide();
        Label3->show();
        Label4->show();
        KeepOnScreen();
    }
    requestShape();
}

QSize TKdCalendar1::keepOnScreenSize() const
{
    if (FCompact == 1) return QSize(kCompactWidth, kCompactHeight);
    if (FCalendarVisible != 1) return QSize(kWidth, 210);
    return QSize(kWidth, FAlphaBar == 1 ? 340 : 323);
}

void TKdCalendar1::KeepOnScreen() { kd::keepOnScreen(this, keepOnScreenSize()); }

void TKdCalendar1::N19Click() { toggleStayOnTop(N19, FZOrder); }

void TKdCalendar1::N7Click()
{
    FScheduleNotice = FScheduleNotice == 1 ? 0 : 1;
    N7->setChecked(FScheduleNotice == 1);
}

void TKdCalendar1::moveTo(int item)
{
    const QSize screen = kd::primaryScreenSize();
    const int W = screen.width();
    const int H = screen.height();
    const bool right = item == 0 || item == 2;
    const bool bottom = item == 2 || item == 3;
    int left = 10;
    int top = 8;
    if (FCompact == 1) {
        if (right) left = W - 170;
        if (bottom) top = H - 80;
    } else {
        if (right) left = W - 250;
        if (bottom) top = FCalendarVisible == 1 ? H - 365 : H - 240;
    }
    move(left, top);
    SaveSettings();
}

void TKdCalendar1::N6Click() { moveTo(0); }
void TKdCalendar1::N14Click() { moveTo(1); }
void TKdCalendar1::N15Click() { moveTo(2); }
void TKdCalendar1::N16Click() { moveTo(3); }

// --- Mouse ------------------------------------------------------------------------------------

void TKdCalendar1::FormMouseDown(QObject* Sender, Qt::MouseButton Button, kd::TShiftState, int, int)
{
    if (Button == Qt::LeftButton) {
        if (Sender == Calendar1 && plannerPending_) return;
        kd::dragWindow(this);
        KeepOnScreen();
    } else if (Button == Qt::RightButton && Sender != Calendar1) {
        PopupMenu1->popup(QCursor::pos());
    }
}

void TKdCalendar1::paintEvent(QPaintEvent* e)
{
    // The ground of the window is lime: the desktop shows there (the controls keep their own
    // colours; the lime is not in their palette).
    QPainter p(this);
    p.fillRect(e->rect(), kLimeColor);
}

void TKdCalendar1::mousePressEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    FormMouseDown(this, e->button(), kd::shiftStateOf(e), at.x(), at.y());
}

bool TKdCalendar1::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        FormMouseDown(watched, m->button(), kd::shiftStateOf(m), at.x(), at.y());
        return true;
    }
    if (e->type() == QEvent::ContextMenu) return true;
    return QWidget::eventFilter(watched, e);
}

// --- Timer and the hourly check ------------------------------------------------------------------

void TKdCalendar1::Timer1Timer()
{
    const QDateTime t = now();
    HourlyCheck(t);
    if (FCompact == 1) {
        placeLabel(Label5, QPoint(41, 19), kd::calapp::clockText(t.time()));
        requestShape();
    }
    scheduleTick(t);
}

void TKdCalendar1::scheduleTick(const QDateTime& t)
{
    // The next tick comes just after the next second begins while the strip's clock shows, so
    // that it changes with the second; otherwise just after the next minute begins, which is
    // often enough for the check on the hour and lets the program sleep at rest.
    const int msOfMinute = t.time().second() * 1000 + t.time().msec();
    Timer1->start(FCompact == 1 ? 1000 - t.time().msec() + 2 : 60000 - msOfMinute + 2);
}

void TKdCalendar1::HourlyCheck(const QDateTime& t)
{
    const kd::calapp::HourlyOutcome out = hourly_.tick(t, FScheduleNotice == 1, FTimeSignal == 1);
    if (!out.Checked) return;
    placeLabel(Label1, Label1->pos(), out.DateLabel);
    if (FScheduleNotice == 1) {
        FDayCaption = kd::calapp::dayCaption(t.date().year(), t.date().month(), t.date().day());
        FPlanFileName = kd::calapp::planFileSuffix(t.date().year(), t.date().month());
    }
    if (out.Midnight) {
        if (TrayIcon1) TrayIcon1->SetTipHelp(out.TrayTip);
        TodaySelection();
    }
    requestShape();
    if (!out.Notice.isEmpty()) {
        // Shown once the tick is over: the timer goes on while the notice waits for the user.
        const QString text = out.Notice;
        QTimer::singleShot(0, this, [text] {
            kd::showMessage(kd::Application::title(), text, kd::MessageIcon::None);
        });
    }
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

void TKdCalendar1::openPlannerFor(std::int32_t year, int month, int day)
{
    if (openModalDialog()) return;
    FDayCaption = kd::calapp::dayCaption(year, month, day);
    FPlanFileName = kd::calapp::planFileSuffix(year, month);
    const QString planPath = kd::calapp::planFilePath(programPath_, year, month);
    kd::IniFile plan(planPath);
    kd::calapp::writeCaption(plan, FDayCaption);
    kd::IniFile settings(settingsFile_);
    kd::calapp::writeClickedDay(settings, year, month, day);
    writeBack(plan, FileKind::Plan);
    writeBack(settings, FileKind::Settings);
    OpenPlanEditor();
}

void TKdCalendar1::OpenPlanEditor()
{
    SaveSettings();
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
    ApplyFontSettings();
}

void TKdCalendar1::N5Click()
{
    SaveSettings();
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
    Timer1->stop();
}

// --- The window's shape ---------------------------------------------------------------------------

void TKdCalendar1::requestShape()
{
    if (shapePosted_ || !shownOnce_) return;  // the first shape is made as the window shows
    shapePosted_ = true;
    QTimer::singleShot(0, this, [this] { updateShape(); });
}

void TKdCalendar1::updateShape()
{
    // The window shows its controls whole and of its labels only the letters; the lime ground
    // between them is the desktop's, and clicks there go through to what lies beneath.
    shapePosted_ = false;
    QRegion shape;
    for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(Calendar1), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(Button2), static_cast<QWidget*>(Button3), static_cast<QWidget*>(SpinButton1)})
        if (!w->isHidden()) shape += w->geometry();
    for (QLabel* l : {Label1, Label3, Label4, Label5}) {
        if (l->isHidden() || l->text().isEmpty()) continue;
        QImage letters(l->size(), QImage::Format_RGB32);
        letters.fill(kLimeColor);
        l->render(&letters, QPoint(), QRegion(), QWidget::DrawChildren);
        shape += kd::keyColorRegion(letters, kd::kLime).translated(l->pos());
    }
    setMask(shape & rect());
}
