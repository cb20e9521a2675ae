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



std::string Attributes(TDayAttributes a)
{
    std::string s;
    const std::pair<TDayAttributes, const char*> names[] = {
        {daSunday, "Sun"}, {daSaturday, "Sat"}, {daHoliday, "Hol"}, {daFurikae, "Furi"}, {daSpecial, "Spec"}};
    for (const auto& [flag, name] : names)
        if (a & flag) s += (s.empty() ? "" : "+") + std::string(name);
    return s.empty() ? "-" : s;
}


struct AttributeCase {
    const char* name;
    bool equinox;
    bool furikae;
    const char* special;  // one special-day entry, or empty
    int y, m, d;
    const char* attributes;
    int font;
};

const AttributeCase kAttributeCases[] = {
    {"NewYearOnSunday", true, true, "", 2006, 1, 1, "Sun+Hol", cfHoliday},
    {"MondayAfterSundayHoliday", true, true, "", 2006, 1, 2, "Furi", cfHoliday},
    {"MondayAfterSundayHolidayWithoutFurikae", true, false, "", 2006, 1, 2, "-", cfWeekday},
    {"TuesdayAfterMonday", true, true, "", 2006, 1, 3, "-", cfWeekday},
    {"SecondMondayFrom2000", true, true, "", 2006, 1, 9, "Hol", cfHoliday},
    {"FifteenthUpTo1999", true, true, "", 1999, 1, 15, "Hol", cfHoliday},
    {"FifteenthNoLongerIn2000", true, true, "", 2000, 1, 15, "Sat", cfSaturday},
    {"SecondMondayIn2000", true, true, "", 2000, 1, 10, "Hol", cfHoliday},
    // 2008-05-04 is a Sunday holiday and the Monday after is itself a holiday: nothing moves on.
    {"MondayHolidayGetsNoFurikae", true, true, "", 2008, 5, 5, "Hol", cfHoliday},
    {"TuesdayAfterMondayHoliday", true, true, "", 2008, 5, 6, "-", cfWeekday},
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

TEST_P(AttributeTable, AttributesAndFont)
{
    const AttributeCase& c = GetParam();
    TCalExDays days;
    days.HolidayList = ProgramHolidays();
    if (*c.special) days.SpecialDayList << QString::fromUtf8(c.special);
    days.AutoEquinox = c.equinox;
    days.AutoFurikae = c.furikae;
    const auto m = static_cast<std::uint8_t>(c.m);
    const auto d = static_cast<std::uint8_t>(c.d);
    EXPECT_EQ(Attributes(days.GetDayAttributes(c.y, m, d)), c.attributes);
    EXPECT_EQ(days.GetDayFontIndex(c.y, m, d), c.font);
}

INSTANTIATE_TEST_SUITE_P(CalExDays, AttributeTable, testing::ValuesIn(kAttributeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
    const char* name;
    const char* entry;
    int year;
    int wanted;
    int month;  // 13 and 32 with an empty name: names nothing
    int day;
    const char* dayName;
};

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

TEST_P(EntryTable, Parses)
{
    const EntryCase& c = GetParam();
    QString name = QStringLiteral("stale");
    int day = 0;
    int month = c.wanted;
    TCalExDays::ParseDayEntry(QString::fromUtf8(c.entry), c.year, name, day, month);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
    EXPECT_EQ(name, QString::fromUtf8(c.dayName));
}

INSTANTIATE_TEST_SUITE_P(CalExDays, EntryTable, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
    days.HolidayList << QStringLiteral("1,1,x") << QStringLiteral("1,z,y");
    EXPECT_THROW(days.GetDayAttributes(2006, 1, 1), EConvertError);
    EXPECT_NO_THROW(days.GetDayAttributes(2006, 2, 1));  // month 2 skips both before the day field
}

TEST(CalExDays, AFifthWeekdayThatDoesNotExistNamesNoDay)
{
    TCalExDays days;
    days.AutoEquinox = false;
    days.HolidayList << QStringLiteral("2,5,1,x");  // February 2006 has four Sundays
    for (int d = 1; d <= 28; ++d)
        EXPECT_FALSE(days.GetDayAttributes(2006, 2, static_cast<std::uint8_t>(d)) & daHoliday) << d;
    EXPECT_FALSE(days.GetDayAttributes(2006, 3, 5) & daHoliday);  // nor the month after
}

TEST(CalExDays, DayNames)
{
    TCalExDays days;
    days.HolidayList = ProgramHolidays();
    days.SpecialDayList << QString::fromUtf8("1,1,誕生日") << QString::fromUtf8("1,1,New Year");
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
}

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
        QStringList list{QStringLiteral("kept")};
        SplitByChar(QString::fromUtf8(text), list, QLatin1Char(','));
        EXPECT_EQ(list, QStringList{QStringLiteral("kept")} + expected) << text;
    }
}

TEST(CalExDays, CommaText)
{
    EXPECT_EQ(CommaText({}), QString());
    EXPECT_EQ(CommaText({QString()}), QStringLiteral("\"\""));
    EXPECT_EQ(CommaText({QStringLiteral("a"), QString(), QStringLiteral("b")}), QStringLiteral("a,,b"));
    EXPECT_EQ(CommaText({QStringLiteral("b c"), QStringLiteral("d\"e"), QStringLiteral("f,g"),
                         QString::fromUtf8("元旦")}),
              QString::fromUtf8("\"b c\",\"d\"\"e\",\"f,g\",元旦"));
}

struct StepCase {
    const char* name;
    int key;
    int y, m, d;
    const char* expected;  // "error" for EJuliusError
};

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
    std::int32_t to = 12345;
    if (std::string(c.expected) == "error") {
        EXPECT_THROW(KeyStepDay(c.key, from, to), EJuliusError);
        EXPECT_EQ(to, 12345);
    } else {
        ASSERT_TRUE(KeyStepDay(c.key, from, to));
        EXPECT_EQ(Date(to), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(CalExDays, StepTable, testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalExDays, OtherKeysDoNotStep)
{
    std::int32_t to = 7;
    for (int key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Space, Qt::Key_A, Qt::Key_Return})
        EXPECT_FALSE(KeyStepDay(key, J(2006, 1, 1), to));
    EXPECT_EQ(to, 7);
}

}  // namespace
