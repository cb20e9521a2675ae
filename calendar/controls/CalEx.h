#pragma once
// The calendar controls of the calendar program.
//
// TCustomCalendarEx holds one selected day as a day number (Julius.h), seven fonts, a holiday list
// and a special-day list, and decides for every date its attributes and font (CalExDays.h). It draws
// into an off-screen picture, always the size of its client area, and only in UpdateCalendar, which
// runs after every change of the day, a colour, a flag, a font, a list or the size; painting only
// copies that picture to the screen. Before the control has been sized for the first time there is
// no picture and UpdateCalendar draws nothing.
//
// TMonthlyCalendar draws the month of the selected day as a grid (CalExGrid.h): a header row of
// weekday names and week rows of day numbers, optionally the neighbouring months' days and the
// rokuyō under each day; it selects days by mouse and keyboard.
//
// The control has a sunken two-pixel client edge; mouse positions, the picture and the grid are in
// client coordinates inside it. Errors (EJuliusError for the days dropped in 1582, EConvertError
// for a bad list entry) leave the control unchanged and propagate to the caller; inside key and
// mouse handling they reach the application's error boundary, which shows them to the user.

#include "CalExDays.h"
#include "CalExGrid.h"
#include "Events.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;

namespace kd::calendar {

class TCustomCalendarEx;

// A font with its colour, sized in pixels as the screen at 96 dpi gives them. OnChange runs after
// every change.
class TCalExFont {
public:
    TCalExFont();  // the forms' default face, black

    QFont Font() const { return FFont; }
    void SetFont(const QFont& Font);  // face, style and size; a point size is turned into pixels
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Color);
    int Size() const;                 // points
    void SetSize(int Points);
    int Height() const;               // pixels
    void SetHeight(int Pixels);
    void Assign(const TCalExFont& Source);  // face, style, size and colour

    std::function<void()> OnChange;

private:
    void Changed();
    QFont FFont;
    QColor FColor;
};

// The seven fonts of a calendar, by index (TCalExFontIndex): Weekday, Saturday, Sunday, DayOfWeek
// (header row), Holiday (holidays and the days off they bring), SpecialDay, Rokuyo. A change of any of
// them redraws the calendar.
class TCalExFonts {
public:
    explicit TCalExFonts(TCustomCalendarEx* Calendar);
    TCalExFonts(const TCalExFonts&) = delete;
    TCalExFonts& operator=(const TCalExFonts&) = delete;

    TCalExFont& GetFont(int Index);  // the font object itself; 0..6
    const TCalExFont& GetFont(int Index) const;
    // Font Index takes a copy of Font; with Synchronize every one of the seven does.
    void SetFont(int Index, const TCalExFont& Font);
    void Assign(const TCalExFonts& Source);  // font i from font i

    TCalExFont& Weekday() { return GetFont(cfWeekday); }
    TCalExFont& Saturday() { return GetFont(cfSaturday); }
    TCalExFont& Sunday() { return GetFont(cfSunday); }
    TCalExFont& DayOfWeek() { return GetFont(cfDayOfWeek); }
    TCalExFont& Holiday() { return GetFont(cfHoliday); }
    TCalExFont& SpecialDay() { return GetFont(cfSpecialDay); }
    TCalExFont& Rokuyo() { return GetFont(cfRokuyo); }

    bool Synchronize = false;

private:
    void FontChanged();
    std::array<TCalExFont, 7> FFonts;
    TCustomCalendarEx* FCalendar;
};

// The selected day has changed to Y-M-D. The calendar's other events are the suite's own
// (Events.h): TNotifyEvent, TMouseEvent, TKeyEvent.
using TDayChangeEvent =
    std::function<void(QObject* Sender, std::int32_t Y, std::uint8_t M, std::uint8_t D)>;

class TCustomCalendarEx : public QFrame {
public:
    explicit TCustomCalendarEx(QWidget* Owner = nullptr);
    ~TCustomCalendarEx() override;

    // The selected day. Setting it to another day redraws and then fires OnDayChange.
    std::int32_t JuliusDay() const { return FJuliusDay; }
    void SetJuliusDay(std::int32_t Value);
    // Parts of the selected day. A value that makes no valid date with the two other parts is
    // ignored; the dates dropped in 1582 throw EJuliusError with the day unchanged.
    std::int32_t Year() const;
    void SetYear(std::int32_t Value);
    std::uint8_t Month() const;
    void SetMonth(std::uint8_t Value);
    std::uint8_t Day() const;
    void SetDay(std::uint8_t Value);

    void NextDay();
    void PrevDay();
    // One month on or back, the day of the month limited to the target month's length. The dates
    // dropped in 1582 throw EJuliusError with the day unchanged.
    void NextMonth();
    void PrevMonth();

    virtual TDayAttributes GetDayAttributes(std::int32_t Y, std::uint8_t M, std::uint8_t D) const;
    virtual const TCalExFont& GetDayFont(std::int32_t Y, std::uint8_t M, std::uint8_t D) const;
    virtual QString GetDayNames(std::int32_t Y, std::uint8_t M, std::uint8_t D) const;

    // Redraws the off-screen picture (nothing before the control has a size).
    virtual void UpdateCalendar();
    // The off-screen picture, the size of the client area.
    const QImage& Bitmap() const { return FBitmap; }

    TDayChangeEvent OnDayChange;
    TMouseEvent OnMouseDown;  // a press in the client area, before the control handles it
    TKeyEvent OnKeyDown;      // a key, after the control has handled it
    TNotifyEvent OnDblClick;

protected:
    TCalExFonts& Fonts() { return FFonts; }
    const TCalExFonts& Fonts() const { return FFonts; }
    void SetFonts(const TCalExFonts& Value);
    const QStringList& HolidayList() const { return FDays.HolidayList; }
    void SetHolidayList(const QStringList& Value);
    const QStringList& SpecialDayList() const { return FDays.SpecialDayList; }
    void SetSpecialDayList(const QStringList& Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    bool AutoFurikae() const { return FDays.AutoFurikae; }
    void SetAutoFurikae(bool Value);
    bool AutoEquinox() const { return FDays.AutoEquinox; }
    void SetAutoEquinox(bool Value);
    bool AutoKokumin() const { return FDays.AutoKokumin; }
    void SetAutoKokumin(bool Value);

    virtual void DoDayChange(std::int32_t Y, std::uint8_t M, std::uint8_t D);
    // Press at client position X, Y: fires OnMouseDown.
    virtual void MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    // Key (a Qt::Key value): fires OnKeyDown.
    virtual void KeyDown(int& Key, TShiftState Shift);

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

    QImage FBitmap;

private:
    struct TDate {
        std::int32_t Y = 0;
        std::uint8_t M = 0;
        std::uint8_t D = 0;
    };
    TDate Decoded() const;  // the date of JuliusDay

    // The day rules, asking the control for the attributes of the days around a day.
    class TDays : public TCalExDays {
    public:
        explicit TDays(const TCustomCalendarEx* Owner) : FOwner(Owner) {}
        TDayAttributes GetDayAttributes(std::int32_t Y, std::uint8_t M,
                                        std::uint8_t D) const override
        {
            return FOwner->GetDayAttributes(Y, M, D);
        }
        TDayAttributes Own(std::int32_t Y, std::uint8_t M, std::uint8_t D) const
        {
            return TCalExDays::GetDayAttributes(Y, M, D);
        }

    private:
        const TCustomCalendarEx* FOwner;
    };

    void Changed();  // UpdateCalendar and repaint
    void ListChanged();

    TCalExFonts FFonts;
    std::int32_t FJuliusDay = 0;
    TDays FDays;
    QColor FColor;
};

class TMonthlyCalendar : public TCustomCalendarEx {
public:
    explicit TMonthlyCalendar(QWidget* Owner = nullptr);

    using TCustomCalendarEx::Fonts;
    using TCustomCalendarEx::SetFonts;
    using TCustomCalendarEx::HolidayList;
    using TCustomCalendarEx::SetHolidayList;
    using TCustomCalendarEx::SpecialDayList;
    using TCustomCalendarEx::SetSpecialDayList;
    using TCustomCalendarEx::Color;
    using TCustomCalendarEx::SetColor;
    using TCustomCalendarEx::AutoFurikae;
    using TCustomCalendarEx::SetAutoFurikae;
    using TCustomCalendarEx::AutoEquinox;
    using TCustomCalendarEx::SetAutoEquinox;
    using TCustomCalendarEx::AutoKokumin;
    using TCustomCalendarEx::SetAutoKokumin;

    TDayOfWeek FirstDayOfWeek() const { return FLayout.FirstDayOfWeek; }
    void SetFirstDayOfWeek(TDayOfWeek Value);
    bool ShowNeighbor() const { return FShowNeighbor; }
    void SetShowNeighbor(bool Value);
    QColor NeighborColor() const { return FNeighborColor; }  // OR-ed into other-month colours
    void SetNeighborColor(const QColor& Value);
    bool NeighborJump() const { return FNeighborJump; }  // a click on an other-month day selects it
    void SetNeighborJump(bool Value) { FNeighborJump = Value; }
    bool AutoResize() const { return FLayout.AutoResize; }
    void SetAutoResize(bool Value);
    bool FirstRowFirstDay() const { return FLayout.FirstRowFirstDay; }
    void SetFirstRowFirstDay(bool Value);
    bool LastRowLastDay() const { return FLayout.LastRowLastDay; }
    void SetLastRowLastDay(bool Value);
    QColor DayOfWeekBkColor() const { return FDayOfWeekBkColor; }
    void SetDayOfWeekBkColor(const QColor& Value);
    bool ShowRokuyo() const { return FShowRokuyo; }
    void SetShowRokuyo(bool Value);

    virtual std::int32_t FirstCellJuliusDay() const;  // day of row 1, column 0
    virtual int RowCount() const;                     // rows including the header
    // Cell rectangle and hit test in client coordinates; false outside the client area.
    QRect CellRect(int Col, int Row) const;
    virtual bool CellFromPoint(int X, int Y, int& Col, int& Row) const;

    void UpdateCalendar() override;

protected:
    virtual void DrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect);
    void MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(int& Key, TShiftState Shift) override;

private:
    template <class T>
    void Set(T& Field, const T& Value);

    TMonthLayout FLayout;
    bool FShowNeighbor = false;
    QColor FNeighborColor{0xC0, 0xC0, 0xC0};     // clSilver
    bool FNeighborJump = false;
    QColor FDayOfWeekBkColor{0x00, 0x00, 0x80};  // clNavy
    bool FShowRokuyo = false;
};

}  // namespace kd::calendar
