// The month-calendar control as a widget: its properties, its off-screen picture, mouse and keys,
// and errors inside its handlers. Runs on the offscreen platform with the suite's application
// object; the clock is the fake's 2006-03-15.

#include "DateText.h"
#include "ProgramHolidays.h"
#include "Application.h"
#include "CalEx.h"
#include "Fakes.h"
#include "Julius.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace kd::calendar;

namespace {



std::string Rgb(const QColor& c)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d,%d", c.red(), c.green(), c.blue());
    return text;
}


class CountingCalendar : public TMonthlyCalendar {
public:
    int updates = 0;
    void UpdateCalendar() override
    {
        ++updates;
        TMonthlyCalendar::UpdateCalendar();
    }
};

struct DayChange {
    std::int32_t y;
    int m, d;
    int updatesBefore;
};

class MonthlyCalendar : public testing::Test {
protected:
    kd::fakes::ScopedServices fakes;  // before the calendar: it reads today from the clock
    CountingCalendar cal;
    std::vector<DayChange> changes;

    void SetUp() override
    {
        cal.OnDayChange = [this](QObject* sender, std::int32_t y, std::uint8_t m, std::uint8_t d) {
            EXPECT_EQ(sender, &cal);
            changes.push_back({y, m, d, cal.updates});
        };
    }

    void Show(int width = 220, int height = 114)
    {
        cal.SetColor(Qt::white);
        cal.resize(width, height);
        cal.show();
    }

    QRect CellOf(std::int32_t j) const
    {
        const int offset = j - cal.FirstCellJuliusDay();
        return cal.CellRect(offset % 7, offset / 7 + 1);
    }

    // The pixel of a rectangle of the picture farthest from the colour at its top-left corner: the
    // full-strength colour of what is drawn there on its background.
    QColor Ink(const QRect& rect) const { return InkOn(rect, cal.Bitmap().pixelColor(rect.topLeft())); }

    QColor InkOn(const QRect& rect, const QColor& background) const
    {
        QColor best = background;
        int bestDistance = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = cal.Bitmap().pixelColor(x, y);
                const int distance = std::abs(c.red() - background.red())
                                     + std::abs(c.green() - background.green())
                                     + std::abs(c.blue() - background.blue());
                if (distance > bestDistance) {
                    bestDistance = distance;
                    best = c;
                }
            }
        return best;
    }

    bool Plain(const QRect& rect, const QColor& colour) const
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (cal.Bitmap().pixelColor(x, y) != colour) return false;
        return true;
    }

    void Press(QPoint client, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const QPointF at = client + cal.contentsRect().topLeft();
        QMouseEvent press(QEvent::MouseButtonPress, at, cal.mapToGlobal(at), button, button, keys);
        QApplication::sendEvent(&cal, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, cal.mapToGlobal(at), button,
                            Qt::NoButton, keys);
        QApplication::sendEvent(&cal, &release);
    }

    void Key(int key, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, keys);
        QApplication::sendEvent(&cal, &event);
    }
};

// A near match, for antialiased text.
#define EXPECT_COLOUR_NEAR(actual, expected)                                                      \
    do {                                                                                          \
        const QColor a_ = (actual), e_ = (expected);                                              \
        EXPECT_TRUE(std::abs(a_.red() - e_.red()) <= 40 && std::abs(a_.green() - e_.green()) <= 40 \
                    && std::abs(a_.blue() - e_.blue()) <= 40)                                     \
            << Rgb(a_) << " is not near " << Rgb(e_);                                             \
    } while (0)

TEST_F(MonthlyCalendar, CreationValues)
{
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-15");
    EXPECT_EQ(cal.Year(), 2006);
    EXPECT_EQ(cal.Month(), 3);
    EXPECT_EQ(cal.Day(), 15);

    const std::pair<int, QColor> colours[] = {
        {cfWeekday, QColor(0, 0, 0)},       {cfSaturday, QColor(0, 0, 255)},
        {cfSunday, QColor(255, 0, 0)},      {cfDayOfWeek, QColor(255, 255, 255)},
        {cfHoliday, QColor(255, 0, 0)},     {cfSpecialDay, QColor(0, 128, 0)},
        {cfRokuyo, QColor(0, 0, 0)},
    };
    for (const auto& [index, colour] : colours) EXPECT_EQ(cal.Fonts().GetFont(index).Color(), colour);
    EXPECT_EQ(cal.Fonts().Rokuyo().Size(), 10);
    EXPECT_EQ(cal.Fonts().Rokuyo().Height(), 13);
    EXPECT_EQ(cal.Fonts().Weekday().Height(), 12);
    EXPECT_FALSE(cal.Fonts().Synchronize);

    EXPECT_EQ(cal.Color(), cal.palette().color(QPalette::Base));
    EXPECT_TRUE(cal.AutoEquinox());
    EXPECT_TRUE(cal.AutoFurikae());
    EXPECT_TRUE(cal.HolidayList().isEmpty());
    EXPECT_TRUE(cal.SpecialDayList().isEmpty());
    EXPECT_EQ(cal.FirstDayOfWeek(), dowSun);
    EXPECT_FALSE(cal.ShowNeighbor());
    EXPECT_EQ(cal.NeighborColor(), QColor(192, 192, 192));
    EXPECT_FALSE(cal.NeighborJump());
    EXPECT_TRUE(cal.AutoResize());
    EXPECT_FALSE(cal.FirstRowFirstDay());
    EXPECT_FALSE(cal.LastRowLastDay());
    EXPECT_EQ(cal.DayOfWeekBkColor(), QColor(0, 0, 128));
    EXPECT_FALSE(cal.ShowRokuyo());
    EXPECT_EQ(cal.focusPolicy(), Qt::StrongFocus);

    // No picture until the control has a size; then one the size of the client area.
    EXPECT_TRUE(cal.Bitmap().isNull());
    cal.SetColor(Qt::green);
    EXPECT_TRUE(cal.Bitmap().isNull());
    Show();
    EXPECT_EQ(cal.Bitmap().size(), QSize(216, 110));
    EXPECT_EQ(cal.contentsRect(), QRect(2, 2, 216, 110));
    cal.resize(150, 90);
    EXPECT_EQ(cal.Bitmap().size(), QSize(146, 86));
}

TEST_F(MonthlyCalendar, DayChangesRedrawFirstAndFireOnlyWhenTheDayChanges)
{
    Show();
    cal.SetJuliusDay(J(2006, 1, 31));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].y, 2006);
    EXPECT_EQ(changes[0].m, 1);
    EXPECT_EQ(changes[0].d, 31);
    EXPECT_GT(changes[0].updatesBefore, 0);  // redrawn before the event

    const int updates = cal.updates;
    cal.SetJuliusDay(J(2006, 1, 31));
    cal.SetMonth(2);   // 2006-02-31 does not exist
    cal.SetMonth(13);
    cal.SetDay(0);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(cal.updates, updates);
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-01-31");

    cal.SetDay(15);
    cal.SetMonth(2);
    cal.SetYear(2008);
    EXPECT_EQ(Date(cal.JuliusDay()), "2008-02-15");
    EXPECT_EQ(changes.size(), 4u);

    cal.SetDay(29);
    cal.SetYear(2009);  // 2009-02-29 does not exist
    EXPECT_EQ(Date(cal.JuliusDay()), "2008-02-29");

    cal.NextMonth();
    EXPECT_EQ(Date(cal.JuliusDay()), "2008-03-29");
    cal.SetDay(31);
    cal.PrevMonth();
    EXPECT_EQ(Date(cal.JuliusDay()), "2008-02-29");
    cal.NextDay();
    EXPECT_EQ(Date(cal.JuliusDay()), "2008-03-01");
    cal.PrevDay();
    EXPECT_EQ(Date(cal.JuliusDay()), "2008-02-29");
}

TEST_F(MonthlyCalendar, TheDaysDroppedIn1582ThrowAndChangeNothing)
{
    Show();
    cal.SetJuliusDay(J(1582, 9, 10));
    const QImage before = cal.Bitmap();
    const std::size_t events = changes.size();
    EXPECT_THROW(cal.NextMonth(), EJuliusError);
    cal.SetJuliusDay(J(1582, 11, 12));
    EXPECT_THROW(cal.PrevMonth(), EJuliusError);
    EXPECT_THROW(cal.SetMonth(10), EJuliusError);
    cal.SetJuliusDay(J(1583, 10, 12));
    EXPECT_THROW(cal.SetYear(1582), EJuliusError);
    cal.SetJuliusDay(J(1582, 10, 31));
    EXPECT_THROW(cal.SetDay(7), EJuliusError);
    EXPECT_EQ(Date(cal.JuliusDay()), "1582-10-31");
    EXPECT_EQ(changes.size(), events + 3);
    cal.SetJuliusDay(J(1582, 9, 10));
    EXPECT_EQ(cal.Bitmap(), before);
}

TEST_F(MonthlyCalendar, DrawsOnlyInUpdateCalendarAndOnlyForRealChanges)
{
    Show();
    int updates = cal.updates;
    (void)cal.grab();  // painting copies the picture
    EXPECT_EQ(cal.updates, updates);

    // Equal values change nothing.
    cal.SetColor(Qt::white);
    cal.SetAutoEquinox(true);
    cal.SetAutoFurikae(true);
    cal.SetShowNeighbor(false);
    cal.SetFirstDayOfWeek(dowSun);
    cal.SetDayOfWeekBkColor(QColor(0, 0, 128));
    cal.SetNeighborJump(true);  // only stored
    EXPECT_EQ(cal.updates, updates);

    const std::vector<std::function<void()>> changesThatRedraw = {
        [&] { cal.SetColor(Qt::yellow); },
        [&] { cal.SetAutoEquinox(false); },
        [&] { cal.SetAutoFurikae(false); },
        [&] { cal.SetShowNeighbor(true); },
        [&] { cal.SetNeighborColor(Qt::gray); },
        [&] { cal.SetAutoResize(false); },
        [&] { cal.SetFirstRowFirstDay(true); },
        [&] { cal.SetLastRowLastDay(true); },
        [&] { cal.SetFirstDayOfWeek(dowMon); },
        [&] { cal.SetDayOfWeekBkColor(Qt::gray); },
        [&] { cal.SetShowRokuyo(true); },
        [&] { cal.SetHolidayList({QStringLiteral("3,3,x")}); },
        [&] { cal.SetSpecialDayList({QStringLiteral("3,4,x")}); },
        [&] { cal.Fonts().Sunday().SetColor(Qt::magenta); },
        [&] { cal.Fonts().Weekday().SetSize(14); },
        [&] { cal.resize(200, 120); },
    };
    for (std::size_t i = 0; i < changesThatRedraw.size(); ++i) {
        updates = cal.updates;
        changesThatRedraw[i]();
        EXPECT_GT(cal.updates, updates) << "change " << i;
    }
}

TEST_F(MonthlyCalendar, FontsSynchronizeAndAssign)
{
    TCalExFont big;
    big.SetColor(Qt::darkCyan);
    big.SetSize(14);
    cal.Fonts().SetFont(cfSunday, big);
    EXPECT_EQ(cal.Fonts().Sunday().Color(), QColor(Qt::darkCyan));
    EXPECT_EQ(cal.Fonts().Sunday().Height(), 19);
    EXPECT_EQ(cal.Fonts().Saturday().Color(), QColor(0, 0, 255));

    cal.Fonts().Synchronize = true;
    cal.Fonts().SetFont(cfSaturday, cal.Fonts().Holiday());
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(cal.Fonts().GetFont(i).Color(), QColor(255, 0, 0)) << i;
        EXPECT_EQ(cal.Fonts().GetFont(i).Height(), 12) << i;
    }

    TMonthlyCalendar other;  // fresh fonts
    cal.SetFonts(other.Fonts());
    EXPECT_EQ(cal.Fonts().Saturday().Color(), QColor(0, 0, 255));
    EXPECT_EQ(cal.Fonts().Rokuyo().Height(), 13);
    EXPECT_TRUE(cal.Fonts().Synchronize);  // the flag is the set's own

    QFont pointFont(QStringLiteral("IPAGothic"));
    pointFont.setPointSize(9);
    cal.Fonts().Synchronize = false;
    cal.Fonts().Weekday().SetFont(pointFont);
    EXPECT_EQ(cal.Fonts().Weekday().Height(), 12);
    EXPECT_EQ(cal.Fonts().Weekday().Size(), 9);
}

TEST_F(MonthlyCalendar, ColoursOfTheMonth)
{
    cal.SetHolidayList(ProgramHolidays());
    Show();
    ASSERT_EQ(Date(cal.FirstCellJuliusDay()), "2006-02-26");
    ASSERT_EQ(cal.RowCount(), 6);

    // Header: navy cells with white names.
    for (int c = 0; c < 7; ++c) {
        const QRect header = cal.CellRect(c, 0);
        EXPECT_EQ(cal.Bitmap().pixelColor(header.topLeft()), QColor(0, 0, 128));
        EXPECT_EQ(cal.Bitmap().pixelColor(header.bottomRight()), QColor(0, 0, 128));
        EXPECT_COLOUR_NEAR(Ink(header), QColor(255, 255, 255));
    }

    struct Probe {
        int d;
        QColor ink;
    };
    const Probe probes[] = {
        {1, Qt::black},              // Wednesday
        {4, QColor(0, 0, 255)},      // Saturday
        {5, QColor(255, 0, 0)},      // Sunday
        {21, QColor(255, 0, 0)},     // the vernal equinox day, a Tuesday
        {22, Qt::black},
        {25, QColor(0, 0, 255)},
        {31, Qt::black},
    };
    for (const Probe& p : probes) {
        const QRect cell = CellOf(J(2006, 3, p.d));
        EXPECT_EQ(cal.Bitmap().pixelColor(cell.topLeft()), QColor(Qt::white)) << p.d;
        EXPECT_COLOUR_NEAR(Ink(cell), p.ink);
    }

    // The selected day is a block in its day colour with the number in the background colour.
    const QRect selected = CellOf(J(2006, 3, 15));
    EXPECT_EQ(cal.Bitmap().pixelColor(selected.topLeft()), QColor(Qt::black));
    EXPECT_EQ(cal.Bitmap().pixelColor(selected.bottomRight()), QColor(Qt::black));
    EXPECT_COLOUR_NEAR(Ink(selected), QColor(Qt::white));
    cal.SetDay(19);  // a Sunday
    EXPECT_EQ(cal.Bitmap().pixelColor(CellOf(J(2006, 3, 19)).topLeft()), QColor(255, 0, 0));
    EXPECT_COLOUR_NEAR(Ink(CellOf(J(2006, 3, 19))), QColor(Qt::white));
    EXPECT_EQ(cal.Bitmap().pixelColor(selected.topLeft()), QColor(Qt::white));
    EXPECT_COLOUR_NEAR(Ink(selected), QColor(Qt::black));

    // Days of the neighbouring months: background only, or ORed with the neighbour colour.
    EXPECT_TRUE(Plain(CellOf(J(2006, 2, 26)), Qt::white));
    EXPECT_TRUE(Plain(CellOf(J(2006, 4, 1)), Qt::white));
    cal.SetShowNeighbor(true);
    EXPECT_COLOUR_NEAR(Ink(CellOf(J(2006, 2, 26))), QColor(255, 192, 192));  // Sunday red
    EXPECT_COLOUR_NEAR(Ink(CellOf(J(2006, 2, 27))), QColor(192, 192, 192));  // black weekday
    EXPECT_COLOUR_NEAR(Ink(CellOf(J(2006, 4, 1))), QColor(192, 192, 255));   // Saturday blue
}

TEST_F(MonthlyCalendar, MondayFirstKeepsTheSundayFont)
{
    cal.SetFirstDayOfWeek(dowMon);
    Show();
    ASSERT_EQ(Date(cal.FirstCellJuliusDay()), "2006-02-27");
    EXPECT_EQ(CellOf(J(2006, 3, 5)).left(), cal.CellRect(6, 1).left());
    EXPECT_COLOUR_NEAR(Ink(cal.CellRect(6, 1)), QColor(255, 0, 0));
    EXPECT_COLOUR_NEAR(Ink(cal.CellRect(5, 1)), QColor(0, 0, 255));
    EXPECT_COLOUR_NEAR(Ink(cal.CellRect(0, 2)), QColor(0, 0, 0));
}

TEST_F(MonthlyCalendar, WeekdayNamesDoNotFollowTheLocale)
{
    Show();
    const QImage japanese = cal.Bitmap();
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    cal.UpdateCalendar();
    const QImage c = cal.Bitmap();
    QLocale::setDefault(saved);
    EXPECT_EQ(c, japanese);
}

TEST_F(MonthlyCalendar, RokuyoStripInsideTheTableOnly)
{
    // December 2010: the old-calendar table ends after the 5th.
    cal.SetJuliusDay(J(2010, 12, 1));
    Show(300, 260);
    const QImage without = cal.Bitmap();
    cal.SetShowRokuyo(true);
    const int h = cal.Fonts().Rokuyo().Height();

    auto strip = [&](const QRect& cell) { return QRect(cell.left(), cell.bottom() + 1 - h, cell.width(), h); };
    auto upper = [&](const QRect& cell) { return cell.adjusted(0, 0, 0, -h); };

    for (int d : {2, 3, 4, 5}) {
        const QRect cell = CellOf(J(2010, 12, d));
        EXPECT_FALSE(Plain(strip(cell), Qt::white)) << d;
        EXPECT_FALSE(Plain(upper(cell), Qt::white)) << d;
    }
    for (int d : {6, 7, 15, 31}) {
        const QRect cell = CellOf(J(2010, 12, d));
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ASSERT_EQ(cal.Bitmap().pixelColor(x, y), without.pixelColor(x, y)) << d;
    }

    // The selected day's strip is part of its block.
    const QRect selected = CellOf(J(2010, 12, 1));
    EXPECT_EQ(cal.Bitmap().pixelColor(strip(selected).bottomLeft()), QColor(Qt::black));
    EXPECT_EQ(cal.Bitmap().pixelColor(strip(selected).topRight()), QColor(Qt::black));
    EXPECT_COLOUR_NEAR(InkOn(strip(selected), Qt::black), QColor(Qt::white));

    // Other-month days get the neighbour colour in their strip too.
    cal.SetShowNeighbor(true);
    const QRect november = CellOf(J(2010, 11, 30));
    EXPECT_COLOUR_NEAR(Ink(strip(november)), QColor(192, 192, 192));

    // A month wholly outside the table draws as without rokuyō.
    cal.SetShowNeighbor(false);
    cal.SetJuliusDay(J(2011, 3, 1));
    const QImage on = cal.Bitmap();
    cal.SetShowRokuyo(false);
    EXPECT_EQ(cal.Bitmap(), on);
}

TEST_F(MonthlyCalendar, OwnerSeesThePressBeforeTheSelection)
{
    Show();
    std::vector<std::string> seen;
    cal.OnMouseDown = [&](QObject*, Qt::MouseButton, kd::TShiftState, int x, int y) {
        seen.push_back(Date(cal.JuliusDay()) + " at " + std::to_string(x) + "," + std::to_string(y));
    };
    const QRect cell = CellOf(J(2006, 3, 20));
    Press(cell.center());
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-20");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "2006-03-15 at " + std::to_string(cell.center().x()) + "," +
                           std::to_string(cell.center().y()));
    EXPECT_EQ(changes.size(), 1u);

    Press(CellOf(J(2006, 3, 8)).center(), Qt::RightButton);  // any button selects
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-08");

    Press(QPoint(100, 3));  // header
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-08");
    EXPECT_EQ(seen.size(), 3u);

    // The sunken edge is no part of the client area.
    QMouseEvent edge(QEvent::MouseButtonPress, QPointF(0, 60), cal.mapToGlobal(QPointF(0, 60)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cal, &edge);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-08");
}

TEST_F(MonthlyCalendar, DoubleClickTellsTheOwnerAndSelects)
{
    Show();
    std::vector<std::string> seen;
    cal.OnDblClick = [&](QObject* sender) {
        EXPECT_EQ(sender, &cal);
        seen.push_back(Date(cal.JuliusDay()));
    };
    const QPointF at = CellOf(J(2006, 3, 9)).center() + cal.contentsRect().topLeft();
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, cal.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cal, &twice);
    EXPECT_EQ(seen, std::vector<std::string>{"2006-03-15"});
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-09");
}

TEST_F(MonthlyCalendar, EventsNameTheControlAndTheKeysAndButtonsDown)
{
    Show();
    std::vector<std::pair<QObject*, kd::TShiftState>> seen;
    cal.OnMouseDown = [&](QObject* sender, Qt::MouseButton button, kd::TShiftState shift, int, int) {
        EXPECT_EQ(button, Qt::RightButton);
        seen.emplace_back(sender, shift);
    };
    cal.OnKeyDown = [&](QObject* sender, int&, kd::TShiftState shift) { seen.emplace_back(sender, shift); };
    Press(CellOf(J(2006, 3, 20)).center(), Qt::RightButton, Qt::ControlModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, &cal);
    EXPECT_TRUE(seen[0].second == (kd::TShiftState{Qt::ControlModifier, Qt::RightButton}));
    EXPECT_EQ(seen[1].first, &cal);
    EXPECT_TRUE(seen[1].second == (kd::TShiftState{Qt::ShiftModifier, Qt::NoButton}));
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-21");
}

struct ClickCase {
    const char* name;
    bool firstRowFirstDay, lastRowLastDay, autoResize, neighborJump;
    int x, y;  // client position
    const char* selected;
};

class ClickTable : public MonthlyCalendar, public testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTable, SelectsTheDayDrawnThere)
{
    const ClickCase& c = GetParam();
    cal.SetJuliusDay(J(2009, 2, 14));  // February 2009
    cal.SetFirstRowFirstDay(c.firstRowFirstDay);
    cal.SetLastRowLastDay(c.lastRowLastDay);
    cal.SetAutoResize(c.autoResize);
    cal.SetNeighborJump(c.neighborJump);
    Show();  // client 216 x 110
    Press(QPoint(c.x, c.y));
    EXPECT_EQ(Date(cal.JuliusDay()), c.selected);
}

// Column edges of a 216-pixel client: 0 30 61 92 123 154 185 216.
// Row edges of 110 pixels: 5 rows 0 22 44 66 88 110; 6 rows 0 18 36 55 73 91 110;
// 7 rows 0 15 31 47 62 78 94 110.
const ClickCase kClickCases[] = {
    {"Rows7FirstCellIsJanuary", false, false, true, true, 0, 15, "2009-01-25"},
    {"Rows7NeighbourNotJumped", false, false, true, false, 0, 15, "2009-02-14"},
    {"Rows7BottomRightIsMarch", false, false, true, true, 215, 109, "2009-03-07"},
    {"Rows7LastPixelOfRow5", false, false, true, false, 215, 93, "2009-02-28"},
    {"Rows6FirstCellIsJanuary", false, true, true, true, 0, 18, "2009-01-25"},
    {"Rows6BottomRight", false, true, true, false, 215, 109, "2009-02-28"},
    {"Rows6FirstRowFirstDay", true, false, true, false, 0, 18, "2009-02-01"},
    {"Rows6FirstRowFirstDayBottomRight", true, false, true, true, 215, 109, "2009-03-07"},
    {"Rows5BottomRight", true, true, true, false, 215, 109, "2009-02-28"},
    {"Rows5TopLeftOfDays", true, true, true, false, 0, 22, "2009-02-01"},
    {"Rows5LastHeaderPixel", true, true, true, false, 0, 21, "2009-02-14"},
    {"Rows5ColumnEdge", true, true, true, false, 30, 22, "2009-02-02"},
    {"Rows5BeforeColumnEdge", true, true, true, false, 29, 43, "2009-02-01"},
    {"Rows5RowEdge", true, true, true, false, 29, 44, "2009-02-08"},
    {"FixedRowsBottomRight", true, true, false, true, 215, 109, "2009-03-14"},
    {"FixedRowsRowEdge", true, true, false, false, 100, 78, "2009-02-14"},
    {"FixedRowsAboveRowEdge", true, true, false, false, 100, 77, "2009-02-25"},
};

INSTANTIATE_TEST_SUITE_P(CalEx, ClickTable, testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonthlyCalendar, NeighbourJumpShowsTheOtherMonth)
{
    cal.SetNeighborJump(true);
    Show();
    Press(CellOf(J(2006, 2, 26)).center());
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-02-26");
    EXPECT_EQ(Date(cal.FirstCellJuliusDay()), "2006-01-29");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].m, 2);
}

struct KeyCase {
    const char* name;
    int key;
    int y, m, d;
    const char* expected;
};

class KeyTable : public MonthlyCalendar, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, MovesThenTellsTheOwner)
{
    const KeyCase& c = GetParam();
    Show();
    cal.SetJuliusDay(J(c.y, c.m, c.d));
    std::vector<std::string> seen;
    cal.OnKeyDown = [&](QObject*, int& key, kd::TShiftState) {
        EXPECT_EQ(key, c.key);
        seen.push_back(Date(cal.JuliusDay()));
    };
    Key(c.key);
    EXPECT_EQ(Date(cal.JuliusDay()), c.expected);
    EXPECT_EQ(seen, std::vector<std::string>{c.expected});
}

const KeyCase kKeyCases[] = {
    {"Right", Qt::Key_Right, 2006, 3, 31, "2006-04-01"},
    {"Left", Qt::Key_Left, 2006, 3, 1, "2006-02-28"},
    {"Up", Qt::Key_Up, 2006, 3, 3, "2006-02-24"},
    {"Down", Qt::Key_Down, 2006, 1, 31, "2006-02-07"},
    {"PageDown", Qt::Key_PageDown, 2006, 1, 31, "2006-02-28"},
    {"PageUp", Qt::Key_PageUp, 2006, 1, 15, "2005-12-15"},
    {"RightOverTheReform", Qt::Key_Right, 1582, 10, 4, "1582-10-15"},
    {"LeftOverTheReform", Qt::Key_Left, 1582, 10, 15, "1582-10-04"},
    {"DownOverTheReform", Qt::Key_Down, 1582, 10, 1, "1582-10-18"},
    {"PageDownPastTheGap", Qt::Key_PageDown, 1582, 9, 30, "1582-10-30"},
    {"OtherKey", Qt::Key_Home, 2006, 3, 15, "2006-03-15"},
};

INSTANTIATE_TEST_SUITE_P(CalEx, KeyTable, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ErrorBoundary : public MonthlyCalendar {
protected:
    QString savedTitle = kd::Application::title();
    void SetUp() override
    {
        MonthlyCalendar::SetUp();
        kd::Application::setTitle(QString::fromUtf8("ポムニカレンダー"));
    }
    void TearDown() override { kd::Application::setTitle(savedTitle); }
};

TEST_F(ErrorBoundary, APageKeyIntoTheGapShowsTheErrorAndChangesNothing)
{
    Show();
    int ownerCalls = 0;
    cal.OnKeyDown = [&](QObject*, int&, kd::TShiftState) { ++ownerCalls; };
    for (const auto& [key, from] : {std::pair{int(Qt::Key_PageDown), J(1582, 9, 10)},
                                    std::pair{int(Qt::Key_PageUp), J(1582, 11, 14)}}) {
        cal.SetJuliusDay(from);
        const QImage before = cal.Bitmap();
        const std::size_t events = changes.size();
        const std::size_t shown = fakes.messages.shown.size();
        Key(key);
        ASSERT_EQ(fakes.messages.shown.size(), shown + 1);
        EXPECT_EQ(fakes.messages.shown.back().caption, QString::fromUtf8("ポムニカレンダー"));
        EXPECT_EQ(fakes.messages.shown.back().text, QString::fromUtf8("1582/10/5-10/14は存在しません。"));
        EXPECT_EQ(cal.JuliusDay(), from);
        EXPECT_EQ(changes.size(), events);
        EXPECT_EQ(cal.Bitmap(), before);
    }
    EXPECT_EQ(ownerCalls, 0);  // the rest of the handling is skipped

    Key(Qt::Key_Right);  // and the control goes on working
    EXPECT_EQ(Date(cal.JuliusDay()), "1582-11-15");
    EXPECT_EQ(ownerCalls, 1);
}

TEST_F(ErrorBoundary, AnErrorInTheOwnersMouseHandlerSelectsNothing)
{
    Show();
    cal.OnMouseDown = [](QObject*, Qt::MouseButton, kd::TShiftState, int, int) {
        throw EJuliusError();
    };
    Press(CellOf(J(2006, 3, 20)).center());
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, QString::fromUtf8("1582/10/5-10/14は存在しません。"));
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-15");
    EXPECT_TRUE(changes.empty());
}

TEST_F(ErrorBoundary, ABadListEntryIsReportedFromTheRedraw)
{
    Show();
    EXPECT_THROW(cal.SetHolidayList({QStringLiteral("3,x,y")}), EConvertError);
    EXPECT_EQ(cal.HolidayList(), QStringList{QStringLiteral("3,x,y")});
    Key(Qt::Key_Right);  // the redraw after the move fails; the user sees why
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, QString::fromUtf8("'x' は整数ではありません。"));
}

}  // namespace
