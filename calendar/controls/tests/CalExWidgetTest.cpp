// The month-calendar control as a widget: its properties and its off-screen picture. Runs on the
// offscreen platform with the suite's application object; the clock is the fake's 2006-03-15.

#include "MonthlyCalendarFixture.h"

using namespace kd::calendar;
using namespace kd::calendar::widget_test;

namespace {

// Checks the control through three kinds of evidence: property values, the count of calls to
// UpdateCalendar and the pixels of the off-screen picture. Cell rectangles and the picture share
// client coordinates, so a rectangle from CellRect can be probed in Bitmap directly. The control
// must be shown before pixels are read, because there is no picture until it has a size. Corner
// pixels give a cell's background, while the colour of its text is compared with a tolerance.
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
    // At 96 dpi a point is 96/72 pixels, so 10 points are 13.33 pixels, stored as 13.
    EXPECT_EQ(cal.Fonts().Rokuyo().Height(), 13);
    EXPECT_EQ(cal.Fonts().Weekday().Height(), 12);
    EXPECT_FALSE(cal.Fonts().Synchronize);

    EXPECT_EQ(cal.Color(), cal.palette().color(QPalette::Base));
    EXPECT_TRUE(cal.AutoEquinox());
    EXPECT_TRUE(cal.AutoFurikae());
    EXPECT_TRUE(cal.AutoKokumin());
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
    // A colour change asks for a redraw, which must do nothing while the control has no size.
    cal.SetColor(Qt::green);
    EXPECT_TRUE(cal.Bitmap().isNull());
    Show();
    EXPECT_EQ(cal.Bitmap().size(), QSize(216, 110));
    EXPECT_EQ(cal.contentsRect(), QRect(2, 2, 216, 110));
    cal.resize(150, 90);
    // The two-pixel edge takes 4 pixels from each dimension: 150 x 90 leaves 146 x 86.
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

    // The four calls that follow repeat the current day or form no valid date; they must neither
    // redraw nor fire the event.
    const int updates = cal.updates;
    cal.SetJuliusDay(J(2006, 1, 31));
    cal.SetMonth(2);   // 2006-02-31 does not exist
    cal.SetMonth(13);
    cal.SetDay(0);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(cal.updates, updates);
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-01-31");

    // The day goes first, since with the 31st still selected February would be ignored. The three
    // setters add three events to the one from the start, hence 4.
    cal.SetDay(15);
    cal.SetMonth(2);
    cal.SetYear(2008);
    EXPECT_EQ(Date(cal.JuliusDay()), "2008-02-15");
    EXPECT_EQ(changes.size(), 4u);

    cal.SetDay(29);
    cal.SetYear(2009);  // 2009-02-29 does not exist
    EXPECT_EQ(Date(cal.JuliusDay()), "2008-02-29");

    // Unlike the setters, which ignore an impossible date, a month step limits the day: 29
    // February goes to 29 March, and 31 March goes back to 29 February in the leap year 2008.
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

// Each throwing call aims at a date between 5 and 14 October 1582: 10 October by NextMonth, the
// 12th by PrevMonth, SetMonth and SetYear, and the 7th by SetDay.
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
    // The three events come from the three SetJuliusDay calls made since the count was taken; the
    // calls that threw added none.
    EXPECT_EQ(changes.size(), events + 3);
    // Returning to the first day must reproduce its picture exactly, so the failed calls left
    // nothing behind that affects drawing.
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
    cal.SetAutoKokumin(true);
    cal.SetShowNeighbor(false);
    cal.SetFirstDayOfWeek(dowSun);
    cal.SetDayOfWeekBkColor(QColor(0, 0, 128));
    cal.SetNeighborJump(true);  // only stored
    EXPECT_EQ(cal.updates, updates);

    // The entries run in order on the same control, so each must set a value that differs from the
    // one in force at that point; an equal value would not redraw and the check would fail.
    const std::vector<std::function<void()>> changesThatRedraw = {
        [&] { cal.SetColor(Qt::yellow); },
        [&] { cal.SetAutoEquinox(false); },
        [&] { cal.SetAutoFurikae(false); },
        [&] { cal.SetAutoKokumin(false); },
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
        // At least one redraw is required, not exactly one, so a setter may cause several.
        EXPECT_GT(cal.updates, updates) << "change " << i;
    }
}

TEST_F(MonthlyCalendar, FontsSynchronizeAndAssign)
{
    TCalExFont big;
    big.SetColor(Qt::darkCyan);
    big.SetSize(14);
    // With Synchronize off one font takes the copy: 14 points are 18.67 pixels, stored as 19, and
    // Saturday stays blue.
    cal.Fonts().SetFont(cfSunday, big);
    EXPECT_EQ(cal.Fonts().Sunday().Color(), QColor(Qt::darkCyan));
    EXPECT_EQ(cal.Fonts().Sunday().Height(), 19);
    EXPECT_EQ(cal.Fonts().Saturday().Color(), QColor(0, 0, 255));

    cal.Fonts().Synchronize = true;
    // The source is itself one of the seven fonts being overwritten. All of them must still end up
    // with its red and its 12 pixels, Rokuyo included, which had 13.
    cal.Fonts().SetFont(cfSaturday, cal.Fonts().Holiday());
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(cal.Fonts().GetFont(i).Color(), QColor(255, 0, 0)) << i;
        EXPECT_EQ(cal.Fonts().GetFont(i).Height(), 12) << i;
    }

    TMonthlyCalendar other;  // fresh fonts
    // Taking over a whole set copies font by index even while Synchronize is on. If the flag
    // applied here, each copy would overwrite the other six, and Saturday could not be blue while
    // Rokuyo has 13 pixels.
    cal.SetFonts(other.Fonts());
    EXPECT_EQ(cal.Fonts().Saturday().Color(), QColor(0, 0, 255));
    EXPECT_EQ(cal.Fonts().Rokuyo().Height(), 13);
    EXPECT_TRUE(cal.Fonts().Synchronize);  // the flag is the set's own

    QFont pointFont(QStringLiteral("IPAGothic"));
    pointFont.setPointSize(9);
    cal.Fonts().Synchronize = false;
    cal.Fonts().Weekday().SetFont(pointFont);
    // 9 points are exactly 12 pixels, so Size converts back to 9 without loss.
    EXPECT_EQ(cal.Fonts().Weekday().Height(), 12);
    EXPECT_EQ(cal.Fonts().Weekday().Size(), 9);
}

TEST_F(MonthlyCalendar, ColoursOfTheMonth)
{
    cal.SetHolidayList(ProgramHolidays());
    Show();
    // The probes below rely on this layout: 1 March 2006 is a Wednesday, so the grid starts on
    // Sunday 26 February and needs five week rows plus the header.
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
    // The top left corner shows the cell's background and the ink its font colour. None of the
    // probed days is the selected one, which is drawn inverted.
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
    // The month stays the same, so the rectangle of the 15th remains valid and can be checked for
    // its return to black on white.
    cal.SetDay(19);  // a Sunday
    EXPECT_EQ(cal.Bitmap().pixelColor(CellOf(J(2006, 3, 19)).topLeft()), QColor(255, 0, 0));
    EXPECT_COLOUR_NEAR(Ink(CellOf(J(2006, 3, 19))), QColor(Qt::white));
    EXPECT_EQ(cal.Bitmap().pixelColor(selected.topLeft()), QColor(Qt::white));
    EXPECT_COLOUR_NEAR(Ink(selected), QColor(Qt::black));

    // Days of the neighbouring months: background only, or ORed with the neighbour colour.
    EXPECT_TRUE(Plain(CellOf(J(2006, 2, 26)), Qt::white));
    EXPECT_TRUE(Plain(CellOf(J(2006, 4, 1)), Qt::white));
    // The neighbour colour is ORed in channel by channel: Sunday's (255, 0, 0) with (192, 192,
    // 192) gives (255, 192, 192), and black gives the neighbour colour itself.
    cal.SetShowNeighbor(true);
    EXPECT_COLOUR_NEAR(Ink(CellOf(J(2006, 2, 26))), QColor(255, 192, 192));  // Sunday red
    EXPECT_COLOUR_NEAR(Ink(CellOf(J(2006, 2, 27))), QColor(192, 192, 192));  // black weekday
    EXPECT_COLOUR_NEAR(Ink(CellOf(J(2006, 4, 1))), QColor(192, 192, 255));   // Saturday blue
}

// Fonts follow the date and not the column. With Monday first, row 1 runs from 27 February to 5
// March, so Saturday's blue is in column 5 and Sunday's red in column 6, while column 0 of row 2
// is Monday the 6th in black.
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
    // A default-constructed QLocale takes the default in force now, so it must be created before
    // setDefault. It is put back before the comparison so that later tests run under the original
    // locale.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // Changing the default locale does not redraw the control, so the redraw is requested here;
    // without it the old picture would be compared with itself.
    cal.UpdateCalendar();
    const QImage c = cal.Bitmap();
    QLocale::setDefault(saved);
    EXPECT_EQ(c, japanese);
}

TEST_F(MonthlyCalendar, RokuyoStripInsideTheTableOnly)
{
    // December 2010: the old-calendar table ends after the 5th.
    cal.SetJuliusDay(J(2010, 12, 1));
    // A larger control than in the other tests gives the cells room for the number and the strip
    // below it.
    Show(300, 260);
    const QImage without = cal.Bitmap();
    cal.SetShowRokuyo(true);
    const int h = cal.Fonts().Rokuyo().Height();

    auto strip = [&](const QRect& cell) { return QRect(cell.left(), cell.bottom() + 1 - h, cell.width(), h); };
    auto upper = [&](const QRect& cell) { return cell.adjusted(0, 0, 0, -h); };

    // The 1st is left out because it is selected and drawn as a block, where white is no longer
    // the background.
    for (int d : {2, 3, 4, 5}) {
        const QRect cell = CellOf(J(2010, 12, d));
        EXPECT_FALSE(Plain(strip(cell), Qt::white)) << d;
        EXPECT_FALSE(Plain(upper(cell), Qt::white)) << d;
    }
    // Past the end of the table a cell must match, pixel by pixel, the picture taken before the
    // strip was switched on, so the number does not move to make room for a strip that stays
    // empty.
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
    // 30 November 2010 is a Tuesday in the first row of December; its black text ORed with the
    // neighbour colour gives that colour.
    const QRect november = CellOf(J(2010, 11, 30));
    EXPECT_COLOUR_NEAR(Ink(strip(november)), QColor(192, 192, 192));

    // A month wholly outside the table draws as without rokuyō.
    cal.SetShowNeighbor(false);
    cal.SetJuliusDay(J(2011, 3, 1));
    const QImage on = cal.Bitmap();
    cal.SetShowRokuyo(false);
    EXPECT_EQ(cal.Bitmap(), on);
}

}  // namespace
