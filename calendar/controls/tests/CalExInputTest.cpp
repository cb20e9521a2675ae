// The month-calendar control driven by the mouse and the keys, and errors inside its handlers.
// Runs on the offscreen platform with the suite's application object.

#include "MonthlyCalendarFixture.h"

using namespace kd::calendar;
using namespace kd::calendar::widget_test;

namespace {

// Sends synthetic presses, double clicks and keys to the control, then compares the selected day,
// the recorded day changes and the messages shown. A press is aimed either at the cell of a given
// date or, in the table-driven cases, at a fixed client pixel. Callbacks note the selected day at
// the moment they run, which pins the order: a mouse handler still sees the old day, a key handler
// already sees the new one. An exception on the way skips the rest of that handling and ends as a
// shown message.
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

    // Row 0 holds the weekday names and no date, so the owner is told of the press (the third one
    // seen) but the 8th stays selected.
    Press(QPoint(100, 3));  // header
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-08");
    EXPECT_EQ(seen.size(), 3u);

    // The sunken edge is no part of the client area.
    QMouseEvent edge(QEvent::MouseButtonPress, QPointF(0, 60), cal.mapToGlobal(QPointF(0, 60)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Widget x = 0 lies left of the client area, which starts at 2, so this event must reach
    // neither OnMouseDown nor the selection; the count stays at 3.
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
    // Cell rectangles are in client coordinates while a raw event carries widget coordinates;
    // adding the top left of contentsRect, (2, 2), converts between them.
    const QPointF at = CellOf(J(2006, 3, 9)).center() + cal.contentsRect().topLeft();
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, cal.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The double click is sent without a preceding press, so the move to the 9th can come only
    // from the handling of the double click itself. The handler runs before it and still notes the
    // 15th.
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
    // For a press the shift state combines the modifiers with the button; for a key it holds the
    // modifiers and no button.
    EXPECT_TRUE(seen[0].second == (kd::TShiftState{Qt::ControlModifier, Qt::RightButton}));
    EXPECT_EQ(seen[1].first, &cal);
    EXPECT_TRUE(seen[1].second == (kd::TShiftState{Qt::ShiftModifier, Qt::NoButton}));
    // The right-button press selected the 20th and the arrow key then added one day; Shift does
    // not alter the step.
    EXPECT_EQ(Date(cal.JuliusDay()), "2006-03-21");
}

// One press on February 2009: four layout switches, the pixel pressed and the day that must be
// selected afterwards.
struct ClickCase {
    const char* name;
    bool firstRowFirstDay, lastRowLastDay, autoResize, neighborJump;
    int x, y;  // client position
    const char* selected;
};

class ClickTable : public MonthlyCalendar, public testing::WithParamInterface<ClickCase> {};

// February 2009 starts on a Sunday and ends on a Saturday, so its days fill exactly four week
// rows. With both row switches off there is a January row above and a March row below, 7 rows with
// the header; each switch turned on removes one of them. Without AutoResize the grid keeps 7 rows
// whatever the switches say.
TEST_P(ClickTable, SelectsTheDayDrawnThere)
{
    const ClickCase& c = GetParam();
    // The 14th doubles as the expected result of the presses that must select nothing: the header,
    // and neighbouring days while jumping is off.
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

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(CalEx, ClickTable, testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The press hits a day of February in the first row of March. Jumping works although ShowNeighbor
// is off and that cell is blank. The grid then belongs to February 2006, whose 1st is a Wednesday,
// so its first cell is Sunday 29 January.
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

// A key, the day it starts from and the day that must be selected afterwards.
struct KeyCase {
    const char* name;
    int key;
    int y, m, d;
    const char* expected;
};

class KeyTable : public MonthlyCalendar, public testing::WithParamInterface<KeyCase> {};

// The handler must find the day already moved and the key value unaltered. It is also called for a
// key that moves nothing, as the Home case shows.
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

// Left and Right step one day number, Up and Down seven, so the dropped dates take no steps: from
// 1 October 1582 seven steps give 2, 3, 4, 15, 16, 17, 18. The page keys keep the day of the month
// and shorten it if needed, 31 January becoming 28 February; 30 September passes over the gap
// because 30 October exists.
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

// Gives the application a known title, which the message boxes are expected to carry as their
// caption. The old title is read when the fixture is constructed, before SetUp replaces it, and is
// put back in TearDown.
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

// Both starts land in the dropped range 5 to 14 October 1582: 10 September plus a month gives the
// 10th, 14 November less a month gives the 14th, its last day. OnKeyDown follows the control's own
// handling, so the exception keeps it from running.
TEST_F(ErrorBoundary, APageKeyIntoTheGapShowsTheErrorAndChangesNothing)
{
    Show();
    int ownerCalls = 0;
    cal.OnKeyDown = [&](QObject*, int&, kd::TShiftState) { ++ownerCalls; };
    for (const auto& [key, from] : {std::pair{int(Qt::Key_PageDown), J(1582, 9, 10)},
                                    std::pair{int(Qt::Key_PageUp), J(1582, 11, 14)}}) {
        cal.SetJuliusDay(from);
        // The picture and both counts are taken after SetJuliusDay, which itself redraws and fires
        // a change event.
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

// The owner's handler runs before the selection, so its exception leaves the 15th selected and no
// change event fires. EJuliusError serves here as an exception with a known text.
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
    // The new list is stored before the redraw that throws and it stays stored, so the next redraw
    // meets the bad entry again.
    EXPECT_EQ(cal.HolidayList(), QStringList{QStringLiteral("3,x,y")});
    Key(Qt::Key_Right);  // the redraw after the move fails; the user sees why
    // The setter's exception went straight to its caller and showed nothing; the one message comes
    // from the key.
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, QString::fromUtf8("'x' は整数ではありません。"));
}

}  // namespace
