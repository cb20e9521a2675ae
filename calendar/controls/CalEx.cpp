/*
 * Shows a month as a Qt widget and lets mouse and keys move the selected day. That day is held as
 * one Julius day number; year, month and day are decoded from it, and their setters go through
 * SetJuliusDay, which redraws and then reports the change. Drawing has two stages: UpdateCalendar
 * paints the picture into FBitmap, and paintEvent only copies it, so a change that shows needs
 * both UpdateCalendar and update(). The base class handles the background, events and hooks, the
 * monthly class the cells. FDays picks each date's font, and a changed font calls back to redraw.
 */
#include "CalEx.h"

#include "Application.h"
#include "DateTime.h"
#include "Julius.h"
#include "Services.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kd::calendar {

namespace {

// Points and pixels are converted at this fixed density whatever the screen's own, so 9 points are
// 12 pixels.
constexpr int kPixelsPerInch = 96;

// Windows' MulDiv for the positive values used here: a*b/c rounded half up.
int MulDiv(int a, int b, int c) { return static_cast<int>((static_cast<long long>(a) * b + c / 2) / c); }

// Colours OR-ed bitwise, as their numeric values are.
QColor OrColor(const QColor& a, const QColor& b)
{
    // Bits are only added, so a colour gets lighter or stays as it is: blue 0000FF with C0C0C0
    // gives C0C0FF, and black takes the other colour whole.
    return QColor(a.red() | b.red(), a.green() | b.green(), a.blue() | b.blue());
}

void DrawText(QPainter& canvas, const QRect& rect, const QString& text, int extraFlags = 0)
{
    canvas.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine | extraFlags, text);
}

}  // namespace

// --- TCalExFont -------------------------------------------------------------------------------------

TCalExFont::TCalExFont() : FFont(kd::formFont()), FColor(Qt::black) {}

// A QFont set in points reports a pixel size of -1, but Height and the row of rokuyo text rely on
// pixels. So a size in points is converted here, and 9 points stand in when the font has neither.
void TCalExFont::SetFont(const QFont& Font)
{
    QFont f = Font;
    if (f.pixelSize() <= 0) {
        const int points = f.pointSize() > 0 ? f.pointSize() : 9;
        f.setPixelSize(MulDiv(points, kPixelsPerInch, 72));
    }
    FFont = f;
    Changed();
}

void TCalExFont::SetColor(const QColor& Color)
{
    FColor = Color;
    Changed();
}

// Rounding lets common sizes survive the round trip: 10 points become 13 pixels, and 13 pixels
// give 10 points again.
int TCalExFont::Size() const { return MulDiv(Height(), 72, kPixelsPerInch); }

void TCalExFont::SetSize(int Points) { SetHeight(MulDiv(Points, kPixelsPerInch, 72)); }

int TCalExFont::Height() const { return FFont.pixelSize(); }

void TCalExFont::SetHeight(int Pixels)
{
    // QFont does not accept a pixel size of zero or less, so 1 is the smallest height.
    FFont.setPixelSize(Pixels > 0 ? Pixels : 1);
    Changed();
}

// OnChange is deliberately not copied: each font goes on reporting to its own owner. Both values
// are set before the single report, so a redraw never sees half of the change.
void TCalExFont::Assign(const TCalExFont& Source)
{
    FFont = Source.FFont;
    FColor = Source.FColor;
    Changed();
}

void TCalExFont::Changed()
{
    // A font outside a set, such as a local copy, has no hook to call.
    if (OnChange) OnChange();
}

// --- TCalExFonts ------------------------------------------------------------------------------------

TCalExFonts::TCalExFonts(TCustomCalendarEx* Calendar) : FCalendar(Calendar)
{
    // The callbacks capture this, so the set has to stay where it was built, as a member of its
    // calendar.
    for (TCalExFont& f : FFonts) f.OnChange = [this] { FontChanged(); };
}

// A negative index turns into a huge one in the cast, so at() throws for it just as for one past
// the end.
TCalExFont& TCalExFonts::GetFont(int Index) { return FFonts.at(static_cast<std::size_t>(Index)); }

const TCalExFont& TCalExFonts::GetFont(int Index) const
{
    return FFonts.at(static_cast<std::size_t>(Index));
}

// With Synchronize on, the index is ignored and all the fonts take the new one; otherwise only the
// chosen font changes.
void TCalExFonts::SetFont(int Index, const TCalExFont& Font)
{
    if (Synchronize) {
        const TCalExFont copy = Font;  // Font may be one of ours
        for (TCalExFont& f : FFonts) f.Assign(copy);
    } else {
        GetFont(Index).Assign(Font);
    }
}

void TCalExFonts::Assign(const TCalExFonts& Source)
{
    if (&Source == this) return;
    // Assigned one by one so that each font keeps its own OnChange; each Assign also triggers a
    // redraw.
    for (std::size_t i = 0; i < FFonts.size(); ++i) FFonts[i].Assign(Source.FFonts[i]);
}

void TCalExFonts::FontChanged()
{
    // A set built without a calendar can be changed freely, with nothing to redraw.
    if (!FCalendar) return;
    FCalendar->UpdateCalendar();
    FCalendar->update();
}

// --- TCustomCalendarEx ------------------------------------------------------------------------------

TCustomCalendarEx::TCustomCalendarEx(QWidget* Owner)
    : QFrame(Owner), FFonts(this), FDays(this)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);  // the client edge
    setFocusPolicy(Qt::StrongFocus);                    // a tab stop
    setAttribute(Qt::WA_OpaquePaintEvent);               // the background is never erased

    // These setters already call back into UpdateCalendar. It returns at once because FBitmap is
    // still null, and during this constructor the base version runs, not the one in
    // TMonthlyCalendar.
    FFonts.DayOfWeek().SetColor(QColor(0xFF, 0xFF, 0xFF));
    FFonts.Holiday().SetColor(QColor(0xFF, 0x00, 0x00));
    FFonts.Sunday().SetColor(QColor(0xFF, 0x00, 0x00));
    FFonts.Saturday().SetColor(QColor(0x00, 0x00, 0xFF));
    FFonts.SpecialDay().SetColor(QColor(0x00, 0x80, 0x00));
    FFonts.Weekday().SetColor(Qt::black);
    FFonts.Rokuyo().SetSize(10);
    FFonts.Rokuyo().SetColor(Qt::black);

    // Assigned directly, so no day change is reported for the starting day. The clock service must
    // be in place before a calendar is built.
    FJuliusDay = DateTimeToJuliusDay(kd::toDateTimeValue(kd::services().clock->now()));
    FColor = palette().color(QPalette::Base);  // the system window colour
}

TCustomCalendarEx::~TCustomCalendarEx() = default;

void TCustomCalendarEx::Changed()
{
    UpdateCalendar();
    update();
}

void TCustomCalendarEx::ListChanged() { Changed(); }

void TCustomCalendarEx::SetJuliusDay(std::int32_t Value)
{
    // Choosing the day already selected neither redraws nor reports a change.
    if (Value == FJuliusDay) return;
    FJuliusDay = Value;
    Changed();
    // Comes last so that a handler finds the new day stored and the picture redrawn.
    DoDayChange(Year(), Month(), Day());
}

TCustomCalendarEx::TDate TCustomCalendarEx::Decoded() const
{
    // Decoded afresh on each call, so there are no stored parts that could disagree with
    // FJuliusDay.
    TDate date;
    DecodeJuliusDay(FJuliusDay, date.Y, date.M, date.D);
    return date;
}

std::int32_t TCustomCalendarEx::Year() const { return Decoded().Y; }

std::uint8_t TCustomCalendarEx::Month() const { return Decoded().M; }

std::uint8_t TCustomCalendarEx::Day() const { return Decoded().D; }

void TCustomCalendarEx::SetYear(std::int32_t Value)
{
    // A year in which the current month and day do not exist is ignored without notice, and the
    // day is not lowered to fit: from 29 February 2024, setting 2023 changes nothing. SetMonth and
    // SetDay follow the same rule.
    if (!IsValidDateEx(Value, Month(), Day())) return;
    SetJuliusDay(EncodeJuliusDay(Value, Month(), Day()));
    Changed();
}

void TCustomCalendarEx::SetMonth(std::uint8_t Value)
{
    if (!IsValidDateEx(Year(), Value, Day())) return;
    SetJuliusDay(EncodeJuliusDay(Year(), Value, Day()));
    Changed();
}

void TCustomCalendarEx::SetDay(std::uint8_t Value)
{
    if (!IsValidDateEx(Year(), Month(), Value)) return;
    SetJuliusDay(EncodeJuliusDay(Year(), Month(), Value));
    Changed();
}

// Day numbers run on without gaps, so adding or taking one crosses the ends of months and years
// with no special case.
void TCustomCalendarEx::NextDay() { SetJuliusDay(FJuliusDay + 1); }
void TCustomCalendarEx::PrevDay() { SetJuliusDay(FJuliusDay - 1); }
void TCustomCalendarEx::NextMonth() { SetJuliusDay(NextMonthDay(FJuliusDay)); }
void TCustomCalendarEx::PrevMonth() { SetJuliusDay(PrevMonthDay(FJuliusDay)); }

void TCustomCalendarEx::SetFonts(const TCalExFonts& Value)
{
    FFonts.Assign(Value);
    Changed();
}

void TCustomCalendarEx::SetHolidayList(const QStringList& Value)
{
    FDays.HolidayList = Value;
    ListChanged();
}

void TCustomCalendarEx::SetSpecialDayList(const QStringList& Value)
{
    FDays.SpecialDayList = Value;
    ListChanged();
}

void TCustomCalendarEx::SetColor(const QColor& Value)
{
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TCustomCalendarEx::SetAutoFurikae(bool Value)
{
    // These three switches affect how FDays judges a date, and so its font; the month is redrawn
    // only when one really changes.
    if (Value == FDays.AutoFurikae) return;
    FDays.AutoFurikae = Value;
    Changed();
}

void TCustomCalendarEx::SetAutoEquinox(bool Value)
{
    if (Value == FDays.AutoEquinox) return;
    FDays.AutoEquinox = Value;
    Changed();
}

void TCustomCalendarEx::SetAutoKokumin(bool Value)
{
    if (Value == FDays.AutoKokumin) return;
    FDays.AutoKokumin = Value;
    Changed();
}

TDayAttributes TCustomCalendarEx::GetDayAttributes(std::int32_t Y, std::uint8_t M,
                                                   std::uint8_t D) const
{
    return FDays.Own(Y, M, D);
}

const TCalExFont& TCustomCalendarEx::GetDayFont(std::int32_t Y, std::uint8_t M, std::uint8_t D) const
{
    // Refers to the calendar's own font, not to a copy, so later changes to that font show through
    // it.
    return FFonts.GetFont(FDays.GetDayFontIndex(Y, M, D));
}

QString TCustomCalendarEx::GetDayNames(std::int32_t Y, std::uint8_t M, std::uint8_t D) const
{
    return FDays.GetDayNames(Y, M, D);
}

void TCustomCalendarEx::UpdateCalendar()
{
    // Null before the first resize and while the area inside the frame is empty.
    if (FBitmap.isNull()) return;
    FBitmap.fill(FColor);
}

void TCustomCalendarEx::DoDayChange(std::int32_t Y, std::uint8_t M, std::uint8_t D)
{
    if (OnDayChange) OnDayChange(this, Y, M, D);
}

void TCustomCalendarEx::MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TCustomCalendarEx::KeyDown(int& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TCustomCalendarEx::paintEvent(QPaintEvent* Event)
{
    QFrame::paintEvent(Event);  // the client edge
    QPainter canvas(this);
    const QRect client = contentsRect();
    // The picture has the size of the area inside the frame, so it is copied without scaling and
    // leaves the edge visible.
    canvas.drawImage(client.topLeft(), FBitmap, QRect(QPoint(0, 0), client.size()));
}

void TCustomCalendarEx::resizeEvent(QResizeEvent* Event)
{
    QFrame::resizeEvent(Event);
    const QSize size = contentsRect().size();
    // An empty area leaves a null image, which the drawing code takes as the sign to do nothing.
    if (size.isEmpty())
        FBitmap = QImage();
    else
        FBitmap = QImage(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before it can be painted.
    UpdateCalendar();
}

void TCustomCalendarEx::mousePressEvent(QMouseEvent* Event)
{
    Event->accept();
    // Handlers get positions counted from inside the frame, as the cells are: with an edge of 2
    // pixels, a press at (10, 10) arrives as (8, 8).
    const QPoint p = Event->position().toPoint() - contentsRect().topLeft();
    if (!contentsRect().contains(Event->position().toPoint())) return;  // on the edge
    MouseDown(Event->button(), TShiftState{Event->modifiers(), Event->buttons()}, p.x(), p.y());
}

void TCustomCalendarEx::mouseDoubleClickEvent(QMouseEvent* Event)
{
    Event->accept();
    if (!contentsRect().contains(Event->position().toPoint())) return;
    if (Event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
    // Qt delivers the second press of a double click as this event instead of a press, so it is
    // passed on by hand. For the left button, OnDblClick has run by then.
    mousePressEvent(Event);
}

void TCustomCalendarEx::keyPressEvent(QKeyEvent* Event)
{
    int key = Event->key();
    // Worked out before KeyDown, which takes the key by reference and whose handler may change it.
    const bool moves = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
                       || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    KeyDown(key, TShiftState{Event->modifiers(), QGuiApplication::mouseButtons()});
    if (!moves) Event->ignore();  // other keys go on to the parent, as a dialog expects
}

// --- TMonthlyCalendar -------------------------------------------------------------------------------

TMonthlyCalendar::TMonthlyCalendar(QWidget* Owner) : TCustomCalendarEx(Owner) {}

// Shared by the setters below: an unchanged value costs nothing, and a new one is stored first
// because the redraw reads it.
template <class T>
void TMonthlyCalendar::Set(T& Field, const T& Value)
{
    if (Field == Value) return;
    Field = Value;
    UpdateCalendar();
    update();
}

void TMonthlyCalendar::SetFirstDayOfWeek(TDayOfWeek Value) { Set(FLayout.FirstDayOfWeek, Value); }
void TMonthlyCalendar::SetShowNeighbor(bool Value) { Set(FShowNeighbor, Value); }
void TMonthlyCalendar::SetNeighborColor(const QColor& Value) { Set(FNeighborColor, Value); }
void TMonthlyCalendar::SetAutoResize(bool Value) { Set(FLayout.AutoResize, Value); }
void TMonthlyCalendar::SetFirstRowFirstDay(bool Value) { Set(FLayout.FirstRowFirstDay, Value); }
void TMonthlyCalendar::SetLastRowLastDay(bool Value) { Set(FLayout.LastRowLastDay, Value); }
void TMonthlyCalendar::SetDayOfWeekBkColor(const QColor& Value) { Set(FDayOfWeekBkColor, Value); }
void TMonthlyCalendar::SetShowRokuyo(bool Value) { Set(FShowRokuyo, Value); }

std::int32_t TMonthlyCalendar::FirstCellJuliusDay() const
{
    // The qualified name is needed, as the plain one would find this member function instead of
    // the layout function.
    return kd::calendar::FirstCellJuliusDay(FLayout, Year(), Month());
}

// Includes the heading, which is row 0; the weeks start at row 1.
int TMonthlyCalendar::RowCount() const { return kd::calendar::RowCount(FLayout, Year(), Month()); }

QRect TMonthlyCalendar::CellRect(int Col, int Row) const
{
    const QSize client = contentsRect().size();
    // Uses the same area and row count as CellFromPoint and the drawing, so a click finds the cell
    // seen under it. A change to one must be made to the others.
    return kd::calendar::CellRect(Col, Row, client.width(), client.height(), RowCount());
}

bool TMonthlyCalendar::CellFromPoint(int X, int Y, int& Col, int& Row) const
{
    const QSize client = contentsRect().size();
    return kd::calendar::CellFromPoint(X, Y, client.width(), client.height(), RowCount(), Col, Row);
}

void TMonthlyCalendar::UpdateCalendar()
{
    // The base version fills the picture with the background first, which is what cells left
    // undrawn show.
    TCustomCalendarEx::UpdateCalendar();
    if (FBitmap.isNull()) return;
    const int rows = RowCount();
    QPainter canvas(&FBitmap);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 7; ++c)
            DrawCell(canvas, c, r, kd::calendar::CellRect(c, r, FBitmap.width(), FBitmap.height(), rows));
}

// Row 0 is the heading with the names of the days; the other rows show dates. The font comes from
// the kind of day, then the colour is adjusted for a neighbouring month or the selected day.
void TMonthlyCalendar::DrawCell(QPainter& Canvas, int Col, int Row, const QRect& Rect)
{
    if (Row == 0) {
        const TCalExFont& f = Fonts().DayOfWeek();
        Canvas.setFont(f.Font());
        Canvas.fillRect(Rect, FDayOfWeekBkColor);
        Canvas.setPen(f.Color());
        // The remainder wraps the week: with a first day of 1, column 6 gives name 0.
        DrawText(Canvas, Rect, DayOfWeekName((FLayout.FirstDayOfWeek + Col) % 7), Qt::TextDontClip);
        return;
    }

    // Row 1 holds the first week, so row 2, column 3 lies 7 + 3 = 10 days after the first cell.
    const std::int32_t j = FirstCellJuliusDay() + 7 * (Row - 1) + Col;
    std::int32_t y = 0;
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    DecodeJuliusDay(j, y, m, d);
    const QString text = QString::number(d);

    const TCalExFont& f = GetDayFont(y, m, d);
    Canvas.setFont(f.Font());
    QColor color = f.Color();
    const bool otherMonth = m != Month();
    if (otherMonth) {
        // Leaves the cell as plain background.
        if (!FShowNeighbor) return;
        color = OrColor(color, FNeighborColor);
    }
    const bool selected = !otherMonth && y == Year() && d == Day();
    QColor remembered;
    if (selected) {
        // The selected day swaps its colours: the cell takes the text colour and the number the
        // background's. The fill colour is kept for the strip below.
        Canvas.fillRect(Rect, color);
        remembered = color;
        color = Color();
    }
    Canvas.setPen(color);

    const std::int32_t k = FShowRokuyo ? JuliusDayToRokuyo(j) : 0;
    // Zero means no rokuyo to show, and the number then has the whole cell to itself.
    if (k == 0) {
        DrawText(Canvas, Rect, text);
        return;
    }

    const TCalExFont& rf = Fonts().Rokuyo();
    const int h = std::abs(rf.Height());
    const QRect upper = Rect.adjusted(0, 0, 0, -h);
    DrawText(Canvas, upper, text);

    // QRect's bottom() is the last row inside it, hence the + 1. In a cell from 0 to 39 with h =
    // 13, the strip covers 27 to 39 and the number 0 to 26, without overlap.
    const QRect strip(Rect.left(), Rect.bottom() + 1 - h, Rect.width(), h);
    Canvas.setFont(rf.Font());
    QColor rokuyoColor = rf.Color();
    if (otherMonth) rokuyoColor = OrColor(rokuyoColor, FNeighborColor);
    if (selected) {
        Canvas.fillRect(strip, remembered);
        rokuyoColor = Color();
    }
    Canvas.setPen(rokuyoColor);
    DrawText(Canvas, strip, QString::fromUtf8(RokuyoNames.at(static_cast<std::size_t>(k))));
}

void TMonthlyCalendar::MouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    // The OnMouseDown handler runs before the selection moves, so it still sees the old day.
    TCustomCalendarEx::MouseDown(Button, Shift, X, Y);
    int c = 0;
    int r = 0;
    // A press outside the cells or on the heading selects nothing.
    if (!CellFromPoint(X, Y, c, r) || r == 0) return;
    const std::int32_t j = FirstCellJuliusDay() + c + 7 * (r - 1);
    std::int32_t y = 0;
    std::uint8_t m = 0;
    std::uint8_t d = 0;
    DecodeJuliusDay(j, y, m, d);
    // A day of a neighbouring month is taken only when FNeighborJump allows it; taking it also
    // turns the calendar to that month.
    if (m == Month() || FNeighborJump) SetJuliusDay(j);
}

void TMonthlyCalendar::KeyDown(int& Key, TShiftState Shift)
{
    std::int32_t target = 0;
    // The step comes before the OnKeyDown handler, the reverse of the mouse: the handler sees the
    // new day, and changing Key there cannot hold the step back.
    if (KeyStepDay(Key, JuliusDay(), target)) SetJuliusDay(target);
    TCustomCalendarEx::KeyDown(Key, Shift);
}

}  // namespace kd::calendar
