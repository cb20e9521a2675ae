// Day attributes, list entries and stepping of the calendar control, without any widget.

#include "DateText.h"
#include "ProgramHolidays.h"
#include "CalExDays.h"
#include "Julius.h"

#include <QStringList>
#include <Qt>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace kd::calendar;

namespace {



// Writes the set flags as text so that a failed comparison can be read. A flag without an entry in
// the list below does not show up in the result.
std::string Attributes(TDayAttributes a)
{
    std::string s;
    // The order here is the order in the text, so the expected strings of the tables must follow
    // it: "Sat+Hol", not "Hol+Sat".
    const std::pair<TDayAttributes, const char*> names[] = {
        {daSunday, "Sun"}, {daSaturday, "Sat"},   {daHoliday, "Hol"},
        {daFurikae, "Furi"}, {daKokumin, "Koku"}, {daSpecial, "Spec"}};
    for (const auto& [flag, name] : names)
        if (a & flag) s += (s.empty() ? "" : "+") + std::string(name);
    return s.empty() ? "-" : s;
}


// One day with the settings it is asked under and the result wanted. The name becomes part of the
// test's name, so it must be unique within the table and hold only letters, digits and
// underscores.
struct AttributeCase {
    const char* name;
    bool equinox;
    bool furikae;
    const char* special;  // one special-day entry, or empty
    int y, m, d;
    const char* attributes;
    int font;
};

// Several rows come in pairs that differ in one setting or one year, so that a failure points at a
// single rule. 2006-01-01 is a Sunday, which makes the 2nd a substitute day and the 9th the second
// Monday. 2006-03-05 is a Sunday too, but a special day there must not free the Monday. 257 cut to
// 8 bits would be 1, so the last row asks for 1 March to show that the entry does not land there.
const AttributeCase kAttributeCases[] = {
    {"NewYearOnSunday", true, true, "", 2006, 1, 1, "Sun+Hol", cfHoliday},
    {"MondayAfterSundayHoliday", true, true, "", 2006, 1, 2, "Furi", cfHoliday},
    {"MondayAfterSundayHolidayWithoutFurikae", true, false, "", 2006, 1, 2, "-", cfWeekday},
    {"TuesdayAfterMonday", true, true, "", 2006, 1, 3, "-", cfWeekday},
    {"SecondMondayFrom2000", true, true, "", 2006, 1, 9, "Hol", cfHoliday},
    {"FifteenthUpTo1999", true, true, "", 1999, 1, 15, "Hol", cfHoliday},
    {"FifteenthNoLongerIn2000", true, true, "", 2000, 1, 15, "Sat", cfSaturday},
    {"SecondMondayIn2000", true, true, "", 2000, 1, 10, "Hol", cfHoliday},
    // 1997-05-04 and 2008-05-04 are Sunday holidays and the Monday after is itself a holiday:
    // before 2007 nothing moves on; from 2007 the Tuesday takes the Sunday's place.
    {"MondayHolidayGetsNoFurikae", true, true, "", 2008, 5, 5, "Hol", cfHoliday},
    {"TuesdayAfterMondayHolidayBefore2007", true, true, "", 1997, 5, 6, "-", cfWeekday},
    {"TuesdayAfterMondayHolidayFrom2007", true, true, "", 2008, 5, 6, "Furi", cfHoliday},
    {"VernalEquinox", true, true, "", 2006, 3, 21, "Hol", cfHoliday},
    {"VernalEquinoxOff", false, true, "", 2006, 3, 21, "-", cfWeekday},
    {"AutumnalEquinoxOnSaturday", true, true, "", 2006, 9, 23, "Sat+Hol", cfHoliday},
    {"EquinoxOnSundayMovesToMonday", true, true, "", 2010, 3, 22, "Furi", cfHoliday},
    {"EquinoxOffNothingMoves", false, true, "", 2010, 3, 22, "-", cfWeekday},
    {"PlainSaturday", true, true, "", 2006, 1, 7, "Sat", cfSaturday},
    {"PlainSunday", true, true, "", 2006, 1, 8, "Sun", cfSunday},
    {"SpecialOverHoliday", true, true, "1,1,誕生日", 2006, 1, 1, "Sun+Hol+Spec", cfSpecialDay},
    {"SpecialOnWeekday", true, true, "2006,0,3,15,記念日", 2006, 3, 15, "Spec", cfSpecialDay},
    {"SundaySpecialGivesNoFurikae", true, true, "3,5,誕生日", 2006, 3, 6, "-", cfWeekday},
    {"DayBeyond255DoesNotWrap", true, true, "3,257,誕生日", 2006, 3, 1, "-", cfWeekday},
};

class AttributeTable : public testing::TestWithParam<AttributeCase> {};

// Runs each row against the program's own holiday list, so a change to that list can break rows
// here as well as a change to the rules.
TEST_P(AttributeTable, AttributesAndFont)
{
    const AttributeCase& c = GetParam();
    TCalExDays days;
    days.HolidayList = ProgramHolidays();
    // An empty string in the table means no special day; adding it would put an empty entry into
    // the list.
    if (*c.special) days.SpecialDayList << QString::fromUtf8(c.special);
    days.AutoEquinox = c.equinox;
    days.AutoFurikae = c.furikae;
    const auto m = static_cast<std::uint8_t>(c.m);
    const auto d = static_cast<std::uint8_t>(c.d);
    EXPECT_EQ(Attributes(days.GetDayAttributes(c.y, m, d)), c.attributes);
    // Together the rows fix which font wins when several flags are set: special day before
    // holiday, and holiday before Saturday or Sunday. A substitute day uses the holiday font.
    EXPECT_EQ(days.GetDayFontIndex(c.y, m, d), c.font);
}

INSTANTIATE_TEST_SUITE_P(CalExDays, AttributeTable, testing::ValuesIn(kAttributeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One list entry parsed for one year. The field wanted goes in as the month looked for, with 0 for
// any month; month, day and dayName are what must come back.
struct EntryCase {
    const char* name;
    const char* entry;
    int year;
    int wanted;
    int month;  // 13 and 32 with an empty name: names nothing
    int day;
    const char* dayName;
};

// The number of fields selects the form. Three are month, day, name; four are month, week,
// weekday, name, with weekday 1 for Sunday. Five and six put a year and a condition in front: 1 up
// to that year, 2 from it on, 0 in that year only, and the 7 tried here applies in every year.
// Both limits include the year itself. The first Sunday of February 2006 is the 5th, so a fifth
// one is reported as day 5 + 28 = 33, not as an entry that names nothing.
const EntryCase kEntryCases[] = {
    {"ThreeFields", "1,1,元旦", 2006, 1, 1, 1, "元旦"},
    {"ThreeFieldsOtherMonth", "1,1,元旦", 2006, 2, 13, 32, ""},
    {"ThreeFieldsAnyMonth", "2,11,建国の日", 2006, 0, 2, 11, "建国の日"},
    {"FourFieldsSecondMonday", "1,2,2,成人の日", 2006, 1, 1, 9, "成人の日"},
    {"FourFieldsFifthSunday", "1,5,1,日", 2006, 1, 1, 29, "日"},
    {"FourFieldsFifthSundayMissing", "2,5,1,日", 2006, 2, 2, 33, "日"},
    {"UpToYearInside", "1999,1,1,15,成人の日", 1999, 1, 1, 15, "成人の日"},
    {"UpToYearBefore", "1999,1,1,15,成人の日", 1950, 1, 1, 15, "成人の日"},
    {"UpToYearAfter", "1999,1,1,15,成人の日", 2000, 1, 13, 32, ""},
    {"FromYearBefore", "2000,2,1,2,2,成人の日", 1999, 1, 13, 32, ""},
    {"FromYearInside", "2000,2,1,2,2,成人の日", 2000, 1, 1, 10, "成人の日"},
    {"FromYearAfter", "2000,2,1,2,2,成人の日", 2006, 1, 1, 9, "成人の日"},
    {"OnlyYearInside", "2006,0,5,3,x", 2006, 5, 5, 3, "x"},
    {"OnlyYearOther", "2006,0,5,3,x", 2007, 5, 13, 32, ""},
    {"OtherConditionEveryYear", "2006,7,5,3,x", 1900, 5, 5, 3, "x"},
    {"SixFieldsOnlyYear", "2009,0,2,4,7,x", 2009, 2, 2, 28, "x"},
    {"SixFieldsOtherMonth", "2009,0,2,4,7,x", 2009, 3, 13, 32, ""},
    {"TwoFields", "1,1", 2006, 1, 13, 32, ""},
    {"SevenFields", "2000,2,1,2,2,x,y", 2006, 1, 13, 32, ""},
    {"Empty", "", 2006, 0, 13, 32, ""},
    {"NameKeptUntrimmed", "1,1, 元旦 ", 2006, 1, 1, 1, " 元旦 "},
    {"LeadingBlanksInNumbers", " 1, 2,x", 2006, 1, 1, 2, "x"},
    // Only the month field is read when it is not the wanted month.
    {"OtherMonthSkippedUnread", "2,xx,x", 2006, 1, 13, 32, ""},
    {"OtherMonthSkippedUnreadLong", "yy,zz,2,1,x", 2006, 1, 13, 32, ""},
};

class EntryTable : public testing::TestWithParam<EntryCase> {};

// Checks all three outputs, for matching and for non-matching entries alike.
TEST_P(EntryTable, Parses)
{
    const EntryCase& c = GetParam();
    // A leftover value shows whether the parser clears the name when the entry names nothing.
    QString name = QStringLiteral("stale");
    int day = 0;
    // The parameter works both ways: it carries the wanted month in and the entry's month, or 13,
    // out.
    int month = c.wanted;
    TCalExDays::ParseDayEntry(QString::fromUtf8(c.entry), c.year, name, day, month);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(name, QString::fromUtf8(c.dayName));
}

INSTANTIATE_TEST_SUITE_P(CalExDays, EntryTable, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every entry has month 1 or an unreadable field ahead of the month, so none can be skipped as
// belonging to another month. A blank before a number is accepted in the entry table, while "1 "
// with a blank after it must fail here.
TEST(CalExDays, ANumericFieldThatIsNoIntegerIsAConversionError)
{
    for (const char* entry : {"1,x,y", "a,1,y", "1 ,1,y", "1,1.5,y", "1,,y", "1,99999999999,y",
                              "2006,0,1,2,x,y", "q,0,1,1,y"}) {
        QString name;
        int day = 0;
        int month = 1;
        EXPECT_THROW(TCalExDays::ParseDayEntry(QString::fromUtf8(entry), 2006, name, day, month),
                     EConvertError)
            << entry;
    }
    TCalExDays days;
    // The first entry already matches 1 January, yet the bad second one must still raise the
    // error: a match does not hide a faulty entry.
    days.HolidayList << QStringLiteral("1,1,x") << QStringLiteral("1,z,y");
    EXPECT_THROW(days.GetDayAttributes(2006, 1, 1), EConvertError);
    // Month 2 skips both before the day field (its 15th and the days around it are in February).
    EXPECT_NO_THROW(days.GetDayAttributes(2006, 2, 15));
}

// Follows the day 33 of the entry table through to the attributes, where it must match no real
// day.
TEST(CalExDays, AFifthWeekdayThatDoesNotExistNamesNoDay)
{
    TCalExDays days;
    days.AutoEquinox = false;
    days.HolidayList << QStringLiteral("2,5,1,x");  // February 2006 has four Sundays
    for (int d = 1; d <= 28; ++d)
        EXPECT_FALSE(days.GetDayAttributes(2006, 2, static_cast<std::uint8_t>(d)) & daHoliday) << d;
    // Day 33 of a February with 28 days would be 5 March if it were carried over, so that is the
    // day to check.
    EXPECT_FALSE(days.GetDayAttributes(2006, 3, 5) & daHoliday);  // nor the month after
}

// The days off the holidays bring, by the law of each year, from a small list of holidays.
struct DayOffCase {
    const char* name;
    // These two go into AutoFurikae and AutoKokumin. Switching one off must leave the other rule
    // working.
    bool furikae, kokumin;
    int y, m, d;
    const char* attributes;
};

// The dates are picked by weekday. 1973-02-11 and 1973-04-29 are both Sundays, one on each side of
// the law's start. In 2015 the holidays of 3 to 5 May begin on a Sunday, so the substitute falls
// on Wednesday the 6th and the 7th stays a plain day. In 2010 the 3rd of January is a Sunday and
// the 5th a holiday, so the 4th qualifies under both rules and shows which comes first.
const DayOffCase kDayOffCases[] = {
    // Substitute holidays begin on 1973-04-12.
    {"SundayHolidayBeforeTheLaw", true, true, 1973, 2, 12, "-"},
    {"FirstSubstituteAfterTheLaw", true, true, 1973, 4, 30, "Furi"},
    {"SubstituteSwitchedOff", false, true, 1973, 4, 30, "-"},
    // In-between holidays begin in 1986, and a Sunday between two holidays stays a Sunday.
    {"BetweenTwoHolidaysBefore1986", true, true, 1985, 5, 4, "Sat"},
    {"BetweenTwoHolidaysFrom1986", true, true, 1988, 5, 4, "Koku"},
    {"InBetweenSwitchedOff", true, false, 1988, 5, 4, "-"},
    {"SundayBetweenTwoHolidays", true, true, 1997, 5, 4, "Sun"},
    {"MondayAfterASundayBetweenHolidays", true, true, 1997, 5, 5, "Hol"},
    // From 2007 a run of holidays pushes the substitute to its first free day...
    {"SubstituteAfterARunOfHolidays", true, true, 2015, 5, 6, "Furi"},
    {"OnlyOneSubstitutePerSunday", true, true, 2015, 5, 7, "-"},
    // ... and a day both after a Sunday holiday and between two holidays is the substitute.
    {"SubstituteBeforeInBetween", true, true, 2010, 1, 4, "Furi"},
    {"InBetweenWhenSubstitutesAreOff", false, true, 2010, 1, 4, "Koku"},
    {"NeitherWhenBothAreOff", false, false, 2010, 1, 4, "-"},
};

class DayOffTable : public testing::TestWithParam<DayOffCase> {};

TEST_P(DayOffTable, Attributes)
{
    const DayOffCase& c = GetParam();
    TCalExDays days;
    // With the equinoxes off, the entries added below are the only source of holidays, and the
    // expected results do not depend on the program's list.
    days.AutoEquinox = false;
    days.AutoFurikae = c.furikae;
    days.AutoKokumin = c.kokumin;
    // 4 May is a holiday only from 2007 on, which leaves it free to be an in-between day in 1988.
    // The two January entries apply to 2010 alone and so cannot disturb the other years.
    for (const char* entry : {"2,11,建国の日", "4,29,天皇誕生日", "5,3,憲法記念日", "2007,2,5,4,みどりの日",
                              "5,5,こどもの日", "2010,0,1,3,x", "2010,0,1,5,y"})
        days.HolidayList << QString::fromUtf8(entry);
    const auto m = static_cast<std::uint8_t>(c.m);
    const auto d = static_cast<std::uint8_t>(c.d);
    EXPECT_EQ(Attributes(days.GetDayAttributes(c.y, m, d)), c.attributes);
    // Only a day that is purely a substitute or an in-between day has a name to check here. For
    // other results the string is empty and the checks below are skipped.
    const char* name = std::string(c.attributes) == "Furi" ? "振替休日" : std::string(c.attributes) == "Koku" ? "国民の休日" : "";
    if (*name) {
        EXPECT_EQ(days.GetDayNames(c.y, m, d), QString::fromUtf8(name));
        EXPECT_EQ(days.GetDayFontIndex(c.y, m, d), cfHoliday);
    }
}

INSTANTIATE_TEST_SUITE_P(CalExDays, DayOffTable, testing::ValuesIn(kDayOffCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A holiday an override adds counts for the days around it as one from the list does.
class FamilyDays : public TCalExDays {
public:
    // Counts every entry into the override, the test's own call included.
    int calls = 0;
    TDayAttributes GetDayAttributes(std::int32_t Y, std::uint8_t M, std::uint8_t D) const override
    {
        // The method is const, so the counter is reached through a cast. This is allowed as long
        // as the object itself is not declared const, as in the test below.
        ++const_cast<FamilyDays*>(this)->calls;
        TDayAttributes a = TCalExDays::GetDayAttributes(Y, M, D);
        // The flag is added after the inherited result is computed. The base class can therefore
        // see these holidays on neighbouring days only by asking through the virtual method.
        if (Y == 2011 && M == 6 && (D == 5 || D == 8 || D == 10)) a |= daHoliday;  // Sunday, Wednesday, Friday
        return a;
    }
};

// The holiday list stays empty, so each day off found here must come from the days the override
// adds.
TEST(CalExDays, HolidaysOfAnOverrideBringTheirDaysOff)
{
    FamilyDays days;
    days.AutoEquinox = false;
    EXPECT_EQ(Attributes(days.GetDayAttributes(2011, 6, 6)), "Furi");  // the Monday after the Sunday
    EXPECT_EQ(Attributes(days.GetDayAttributes(2011, 6, 9)), "Koku");  // between Wednesday and Friday
    EXPECT_EQ(Attributes(days.GetDayAttributes(2011, 6, 7)), "-");
    // Reset so that the limit below covers a single query.
    days.calls = 0;
    (void)days.GetDayAttributes(2011, 6, 7);
    // An upper limit, not an exact count. If each neighbour worked out its own days off in turn,
    // the calls would spread from day to day and exceed it.
    EXPECT_LE(days.calls, 4) << "a neighbour is asked for its own attributes only";
}

// The options and lists are changed between calls on one object, so each call must answer from
// their current state. The order of the steps matters, since later expectations build on earlier
// switches.
TEST(CalExDays, DayNames)
{
    TCalExDays days;
    days.HolidayList = ProgramHolidays();
    days.SpecialDayList << QString::fromUtf8("1,1,誕生日") << QString::fromUtf8("1,1,New Year");
    // Special days come before the holiday, in list order. "New Year" is quoted because of its
    // blank, the same form that CommaText gives.
    EXPECT_EQ(days.GetDayNames(2006, 1, 1), QString::fromUtf8("誕生日,\"New Year\",元旦"));
    EXPECT_EQ(days.GetDayNames(2006, 3, 21), QString::fromUtf8("春分の日"));
    EXPECT_EQ(days.GetDayNames(2006, 9, 23), QString::fromUtf8("秋分の日"));
    EXPECT_EQ(days.GetDayNames(2010, 3, 22), QString::fromUtf8("振替休日"));
    EXPECT_EQ(days.GetDayNames(2006, 1, 2), QString::fromUtf8("振替休日"));
    EXPECT_EQ(days.GetDayNames(2006, 1, 4), QString());
    days.AutoEquinox = false;
    EXPECT_EQ(days.GetDayNames(2006, 3, 21), QString());
    days.AutoFurikae = false;
    EXPECT_EQ(days.GetDayNames(2006, 1, 2), QString());
    days.SpecialDayList << QString::fromUtf8("2009,0,9,22,記念日");
    // 2009-09-22 is an in-between day only because the 23rd is the autumnal equinox, so the
    // equinoxes must be on again. AutoFurikae is still off, which shows that the in-between rule
    // does not need it.
    days.AutoEquinox = true;
    EXPECT_EQ(days.GetDayNames(2009, 9, 22), QString::fromUtf8("記念日,国民の休日"));
}

// Each separator ends a piece, so n separators give n + 1 pieces: ",," gives three empty ones and
// an empty text gives one. Blanks stay as they are.
TEST(CalExDays, SplitByChar)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"1,1,元旦", {"1", "1", QString::fromUtf8("元旦")}},
        {"a,", {"a", ""}},
        {"", {""}},
        {",,", {"", "", ""}},
        {" a , b", {" a ", " b"}},
    };
    for (const auto& [text, expected] : cases) {
        // The item already in the list shows that the pieces are appended and the list is not
        // cleared first.
        QStringList list{QStringLiteral("kept")};
        SplitByChar(QString::fromUtf8(text), list, QLatin1Char(','));
        EXPECT_EQ(list, QStringList{QStringLiteral("kept")} + expected) << text;
    }
}

// A list holding one empty string is written as a pair of quotes to tell it from an empty list.
// Among other items an empty one needs no quotes, as the commas already mark it. A blank, comma or
// quote in an item brings quotes around it, with inner quotes doubled.
TEST(CalExDays, CommaText)
{
    EXPECT_EQ(CommaText({}), QString());
    EXPECT_EQ(CommaText({QString()}), QStringLiteral("\"\""));
    EXPECT_EQ(CommaText({QStringLiteral("a"), QString(), QStringLiteral("b")}), QStringLiteral("a,,b"));
    EXPECT_EQ(CommaText({QStringLiteral("b c"), QStringLiteral("d\"e"), QStringLiteral("f,g"),
                         QString::fromUtf8("元旦")}),
              QString::fromUtf8("\"b c\",\"d\"\"e\",\"f,g\",元旦"));
}

// A key pressed on a start date and the date it must lead to.
struct StepCase {
    const char* name;
    int key;
    int y, m, d;
    const char* expected;  // "error" for EJuliusError
};

// Arrow keys move by days that exist: seven back from 1582-10-18 is three to the 15th, a fourth to
// the 4th and three more to the 1st. Page keys keep the day of the month and cut it to the month's
// length, so 31 January goes to 28 February. The dropped dates are not cut in this way: 10
// September leads to the missing 10 October and must raise the error, while 30 September passes to
// 30 October.
const StepCase kStepCases[] = {
    {"RightOverTheReform", Qt::Key_Right, 1582, 10, 4, "1582-10-15"},
    {"LeftOverTheReform", Qt::Key_Left, 1582, 10, 15, "1582-10-04"},
    {"DownIntoNextMonth", Qt::Key_Down, 2006, 1, 31, "2006-02-07"},
    {"UpIntoPreviousMonth", Qt::Key_Up, 2006, 3, 3, "2006-02-24"},
    {"UpOverTheReform", Qt::Key_Up, 1582, 10, 18, "1582-10-01"},
    {"PageDownClampsToFebruary", Qt::Key_PageDown, 2006, 1, 31, "2006-02-28"},
    {"PageDownIntoLeapFebruary", Qt::Key_PageDown, 2008, 1, 30, "2008-02-29"},
    {"PageUpClampsToFebruary", Qt::Key_PageUp, 2006, 3, 31, "2006-02-28"},
    {"PageDownOverTheYear", Qt::Key_PageDown, 2006, 12, 15, "2007-01-15"},
    {"PageUpOverTheYear", Qt::Key_PageUp, 2006, 1, 15, "2005-12-15"},
    {"PageDownIntoTheGap", Qt::Key_PageDown, 1582, 9, 10, "error"},
    {"PageUpIntoTheGap", Qt::Key_PageUp, 1582, 11, 14, "error"},
    {"PageDownPastTheGap", Qt::Key_PageDown, 1582, 9, 30, "1582-10-30"},
    {"PageUpBeforeTheGap", Qt::Key_PageUp, 1582, 11, 4, "1582-10-04"},
};

class StepTable : public testing::TestWithParam<StepCase> {};

TEST_P(StepTable, Steps)
{
    const StepCase& c = GetParam();
    const std::int32_t from = J(c.y, c.m, c.d);
    // An arbitrary start value that shows whether a step that throws leaves the output alone.
    std::int32_t to = 12345;
    if (std::string(c.expected) == "error") {
        EXPECT_THROW(KeyStepDay(c.key, from, to), EJuliusError);
        EXPECT_EQ(to, 12345);
    } else {
        // ASSERT rather than EXPECT, because the date below means nothing if no step was made.
        ASSERT_TRUE(KeyStepDay(c.key, from, to));
        EXPECT_EQ(Date(to), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(CalExDays, StepTable, testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A key that does not step is reported by the return value alone; the output must keep the 7 it
// had.
TEST(CalExDays, OtherKeysDoNotStep)
{
    std::int32_t to = 7;
    for (int key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Space, Qt::Key_A, Qt::Key_Return})
        EXPECT_FALSE(KeyStepDay(key, J(2006, 1, 1), to));
    EXPECT_EQ(to, 7);
}

}  // namespace
