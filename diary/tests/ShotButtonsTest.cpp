// Shot-button registration outcomes, captions and hints, and the date stamp.
#include "DateStamp.h"
#include "ShotButtons.h"

#include <gtest/gtest.h>

using namespace kd::diary;

// The text is cut at its first line end before it is checked for blanks, so "\nlater" counts as
// blank although a later line holds text. Blanks at both ends are then dropped, and characters
// that cannot be stored refuse the whole text.
TEST(ShotButtons, RegistrationOutcomes)
{
    using O = ShotOutcome;
    struct Case {
        QString typed;
        O outcome;
        QString text;
    } cases[] = {
        {QStringLiteral("おはよう"), O::Registered, QStringLiteral("おはよう")},
        {"", O::Blank, ""},
        {"    ", O::Blank, ""},
        {QStringLiteral("　\t"), O::Blank, ""},                       // ideographic space and tab
        {"  hello  ", O::Registered, "hello"},                        // as the settings file keeps it
        {"first\r\nsecond", O::Registered, "first"},                  // a pasted text: its first line
        {"one\ntwo", O::Registered, "one"},
        {"\nlater", O::Blank, ""},
        {"a=b;c", O::Registered, "a=b;c"},                            // stored behind its key
        {QStringLiteral("〜です"), O::Registered, QStringLiteral("～です")},  // as it reads back
        {QStringLiteral("😀"), O::Unstorable, ""},
        {QStringLiteral("caf\u00e9"), O::Unstorable, ""},
    };
    for (const Case& c : cases) {
        const ShotRegistration r = shotRegistration(c.typed);
        // Compared as int so that a failure prints plain numbers.
        EXPECT_EQ(int(r.outcome), int(c.outcome)) << c.typed.toStdString();
        EXPECT_EQ(r.text, c.text) << c.typed.toStdString();
        EXPECT_EQ(r.message.isEmpty(), c.outcome == O::Registered) << c.typed.toStdString();
    }
    EXPECT_EQ(shotRegistration(" ").message, QStringLiteral("空白は登録できません"));
    // The message has to show the character that was refused, not just say that there was one.
    EXPECT_TRUE(shotRegistration(QStringLiteral("x😀")).message.contains(QStringLiteral("😀")));
}

// The button's number shows up in the hint just when the caption is empty; otherwise the caption
// alone is quoted.
TEST(ShotButtons, Hints)
{
    EXPECT_EQ(shotHint(1, QStringLiteral("おはよう")), QStringLiteral("[おはよう]を挿入します"));
    EXPECT_EQ(shotHint(3, ""), "ShotButton3");
    EXPECT_EQ(shotHint(1, "SB-1"), QStringLiteral("[SB-1]を挿入します"));
}

// Month, day and minute are padded to two digits, but the hour is not. Seconds are dropped without
// rounding, so 9:05:59 stays 9:05.
TEST(DateStamp, YearMonthDayAndShortTime)
{
    EXPECT_EQ(dateStamp(QDateTime(QDate(2006, 3, 15), QTime(9, 5, 59))), "2006/03/15 9:05");
    EXPECT_EQ(dateStamp(QDateTime(QDate(2006, 12, 1), QTime(23, 0))), "2006/12/01 23:00");
    EXPECT_EQ(dateStamp(QDateTime(QDate(2006, 1, 2), QTime(0, 0))), "2006/01/02 0:00");
}
