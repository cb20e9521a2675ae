// The check on the hour: what it shows and sounds for each combination of the notice, an entry,
// the time signal and the midnight hour; that it runs exactly once per hour whichever ticks the
// timer happens to deliver; and what a computer that slept finds when it wakes: the new day, and
// the plans of the hours it slept through.

#include "CalendarTexts.h"
#include "HourlyCheck.h"
#include "IniFile.h"
#include "PlanFile.h"
#include "Fakes.h"

#include <QFile>
#include <QTemporaryDir>

#include "QtPrint.h"

#include <gtest/gtest.h>

using namespace kd::calapp;

namespace {

class HourlyCheckTest : public ::testing::Test {
protected:
    kd::fakes::ScopedServices fakes;
    QTemporaryDir dir;
    QString program() const { return dir.filePath("KdCalendar"); }

    void plan(const QDate& day, int hour, const QString& entry)
    {
        kd::IniFile file(planFilePath(program(), day.year(), day.month()));
        file.writeString(dayCaption(day.year(), day.month(), day.day()), hourKey(hour), entry);
        ASSERT_TRUE(file.updateFile());
    }
    QStringList played() const
    {
        QStringList names;
        for (const auto& p : fakes.sound.played) {
            names << p.name;
            EXPECT_EQ(p.mode, kd::Sound::Mode::Async);
        }
        return names;
    }
    // Ticks at the given times (one check object, as the window has) and answers the checks, and
    // the ticks that found a new day.
    std::vector<HourlyOutcome> ticks(HourlyCheck& check, std::initializer_list<QDateTime> times,
                                     bool notice = true, bool signal = true, bool newDays = false)
    {
        std::vector<HourlyOutcome> checked;
        for (const QDateTime& t : times) {
            fakes.clock.time = t;
            const HourlyOutcome out = check.tick(fakes.clock.now(), notice, signal);
            if (out.Checked || (newDays && out.NewDay)) checked.push_back(out);
        }
        return checked;
    }
};

QDateTime at(int d, int h, int m, int s) { return QDateTime(QDate(2006, 3, d), QTime(h, m, s)); }

TEST_F(HourlyCheckTest, WhatEachCombinationShowsAndSounds)
{
    const QDate day(2006, 3, 3);
    plan(day, 14, "歯医者");
    plan(day, 0, "夜なべ");
    plan(day, 9, "");  // an empty value is no entry
    plan(day.addDays(1), 9, "");
    {
        kd::IniFile file(planFilePath(program(), 2006, 3));
        file.writeString(dayCaption(2006, 3, 3), planKey(0), "メモは告げない");
        ASSERT_TRUE(file.updateFile());
    }

    struct Case {
        bool notice, entry, signal, midnight;
        const char* sound;
    } cases[] = {
        // notice off: nothing at all, at midnight too
        {false, false, false, false, ""}, {false, false, true, false, ""},
        {false, true, false, false, ""},  {false, true, true, false, ""},
        {false, false, true, true, ""},   {false, true, true, true, ""},
        // notice on
        {true, true, true, false, "sound.wav"},  {true, true, false, false, "sound.wav"},
        {true, false, true, false, "ring.wav"},  {true, false, false, false, ""},
        {true, true, true, true, "sound.wav"},   {true, true, false, true, "sound.wav"},
        {true, false, true, true, "ring.wav"},   {true, false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "notice " << c.notice << " entry " << c.entry << " signal "
                                        << c.signal << " midnight " << c.midnight);
        fakes.sound.played.clear();
        // The 3rd has entries at 00:00 and 14:00, the 4th none.
        const int day = c.entry ? 3 : 4;
        const int hour = c.midnight ? 0 : (c.entry ? 14 : 9);
        HourlyCheck check(program());
        const QDateTime when = at(day, hour, 0, 0);
        ticks(check, {when.addSecs(-3600 + 5)});  // the check knows the hour before
        const std::vector<HourlyOutcome> out = ticks(check, {when}, c.notice, c.signal);
        ASSERT_EQ(out.size(), 1u);
        const HourlyOutcome& o = out[0];
        EXPECT_TRUE(o.Checked);
        EXPECT_EQ(o.DateLabel, c.entry ? "2006年03月03日（金）" : "2006年03月04日（土）");  // whatever the flags
        EXPECT_EQ(o.NewDay, c.midnight);  // whatever the flags
        EXPECT_EQ(o.TrayTip, !c.midnight ? ""
                             : c.entry   ? "2006年3月3日（金）\r\nKd Calendar 起動中"
                                         : "2006年3月4日（土）\r\nKd Calendar 起動中");
        EXPECT_EQ(played(), c.sound[0] ? QStringList{c.sound} : QStringList{});
        EXPECT_EQ(o.Sound, c.sound);
        if (c.notice && c.entry)
            EXPECT_EQ(o.Notice, c.midnight ? "2006年3月3日 00:00からの予定\r\n\r\n●夜なべ"
                                           : "2006年3月3日 14:00からの予定\r\n\r\n●歯医者");
        else
            EXPECT_EQ(o.Notice, "");
    }
}

TEST_F(HourlyCheckTest, OncePerHourWhateverTheTicks)
{
    HourlyCheck check(program());
    // Started at 13:59:58: the first tick only notes its hour. The ticks then straddle 14:00:00
    // (13:59:59, 14:00:01): 14 o'clock is checked once, on its first tick.
    auto out = ticks(check, {at(3, 13, 59, 58), at(3, 13, 59, 59), at(3, 14, 0, 1), at(3, 14, 0, 1),
                             at(3, 14, 0, 2), at(3, 14, 59, 59)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(played(), QStringList{"ring.wav"});

    // Two ticks in the same second hh:00:00 give one check; so does a clock set back by a few
    // seconds across the full hour (a time correction).
    out = ticks(check, {at(3, 15, 0, 0), at(3, 15, 0, 0), at(3, 14, 59, 58), at(3, 15, 0, 0)});
    EXPECT_EQ(out.size(), 1u);

    // A late first tick of an hour (the computer slept) still checks that hour.
    out = ticks(check, {at(3, 17, 37, 12), at(3, 17, 37, 13)});
    EXPECT_EQ(out.size(), 1u);

    // A clock set back by a day goes on from there: its next full hour is checked.
    out = ticks(check, {at(2, 17, 40, 0), at(2, 18, 0, 0)});
    EXPECT_EQ(out.size(), 1u);

    // Midnight is a new hour too.
    out = ticks(check, {at(2, 23, 59, 58), at(2, 23, 59, 59), at(3, 0, 0, 0)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FALSE(out[0].NewDay);
    EXPECT_TRUE(out[1].NewDay);
    EXPECT_TRUE(out[1].Checked);
}

TEST_F(HourlyCheckTest, AStartOnTheFullHourChecksAtOnce)
{
    HourlyCheck check(program());
    EXPECT_EQ(ticks(check, {at(3, 14, 0, 0), at(3, 14, 0, 1)}).size(), 1u);
}

TEST_F(HourlyCheckTest, AfterANightAsleepTheDayMovesOnAndTheHoursSleptThroughAreToldTogether)
{
    const QDate night(2006, 3, 4);
    plan(night, 0, "夜なべ");
    plan(night, 1, "ゴミ出し");
    plan(night, 3, "出発");
    plan(night, 5, "朝ごはん");
    {
        kd::IniFile file(planFilePath(program(), 2006, 3));
        file.writeString(dayCaption(2006, 3, 4), planKey(1), "メモは告げない");
        ASSERT_TRUE(file.updateFile());
    }
    const char* const told = "お知らせの時刻を過ぎた予定があります。\r\n\r\n"
                             "2006年3月4日 00:00からの予定\r\n\r\n●夜なべ\r\n\r\n"
                             "2006年3月4日 01:00からの予定\r\n\r\n●ゴミ出し\r\n\r\n"
                             "2006年3月4日 03:00からの予定\r\n\r\n●出発";
    struct Case {
        const char* name;
        QDateTime asleep, wake;
        bool notice, signal;
        const char* notice_;
        const char* sound;
    } cases[] = {
        {"WokenOnTheHour", at(3, 23, 59, 40), at(4, 3, 0, 0), true, true, told, "sound.wav"},
        {"WokenLate", at(3, 23, 59, 40), at(4, 3, 41, 7), true, false, told, "sound.wav"},
        {"NoticeOff", at(3, 23, 59, 40), at(4, 3, 0, 0), false, true, "", ""},
        // Nothing planned in the hours slept through: the notice of the hour as ever, or its signal.
        {"NothingMissed", at(3, 23, 59, 40), at(4, 0, 30, 0), true, true, "2006年3月4日 00:00からの予定\r\n\r\n●夜なべ",
         "sound.wav"},
        {"NothingPlanned", at(5, 22, 10, 0), at(6, 7, 0, 0), true, true, "", "ring.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.sound.played.clear();
        HourlyCheck check(program());
        ticks(check, {c.asleep});
        const std::vector<HourlyOutcome> out = ticks(check, {c.wake, c.wake.addSecs(1)}, c.notice, c.signal);
        ASSERT_EQ(out.size(), 1u) << "one check on waking, none on the tick after";
        const HourlyOutcome& o = out[0];
        EXPECT_TRUE(o.Checked);
        EXPECT_TRUE(o.NewDay);
        EXPECT_EQ(o.TrayTip, trayTip(c.wake.date(), kTipRunning));
        EXPECT_EQ(o.DateLabel, longDate(c.wake.date()));
        EXPECT_EQ(o.Notice, c.notice_);
        EXPECT_EQ(played(), c.sound[0] ? QStringList{c.sound} : QStringList{});
    }
}

TEST_F(HourlyCheckTest, TheDayFollowsTheClockBackAcrossMidnightWithoutRepeatingTheHour)
{
    plan(QDate(2006, 3, 4), 0, "夜なべ");
    HourlyCheck check(program());
    auto out = ticks(check, {at(3, 23, 59, 59), at(4, 0, 0, 1)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Notice, "2006年3月4日 00:00からの予定\r\n\r\n●夜なべ");

    // Set back by a few seconds: the date goes back with it, and forward again; the hour is not
    // announced twice.
    out = ticks(check, {at(3, 23, 59, 58), at(4, 0, 0, 0)}, true, true, true);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].NewDay);
    EXPECT_FALSE(out[0].Checked);
    EXPECT_EQ(out[0].TrayTip, "2006年3月3日（金）\r\nKd Calendar 起動中");
    EXPECT_TRUE(out[1].NewDay);
    EXPECT_FALSE(out[1].Checked);
    EXPECT_EQ(out[1].DateLabel, "2006年03月04日（土）");
    EXPECT_EQ(played(), QStringList{"sound.wav"});
}

TEST_F(HourlyCheckTest, AfterMoreThanAWeekTheNoticeSaysWhatWasNotLookedAt)
{
    plan(QDate(2006, 2, 22), 9, "二月の予定");  // twelve days before waking: not looked at
    plan(QDate(2006, 2, 28), 23, "月末");       // within the week, in February's file
    plan(QDate(2006, 3, 1), 9, "三月の予定");
    HourlyCheck check(program());
    ticks(check, {at(3, 10, 0, 0).addDays(-11)});  // 2006-02-20 10:00
    const auto out = ticks(check, {at(4, 3, 0, 0)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Notice, "2006年2月20日 11:00 から 2006年2月25日 02:00 までの予定は確かめていません。\r\n\r\n"
                             "お知らせの時刻を過ぎた予定があります。\r\n\r\n"
                             "2006年2月28日 23:00からの予定\r\n\r\n●月末\r\n\r\n"
                             "2006年3月1日 09:00からの予定\r\n\r\n●三月の予定");

    // With no plan file for the months not looked at, nothing is said of them.
    QFile::remove(planFilePath(program(), 2006, 2));
    HourlyCheck again(program());
    ticks(again, {at(3, 10, 0, 0).addDays(-11)});
    EXPECT_EQ(ticks(again, {at(4, 3, 0, 0)})[0].Notice,
              "お知らせの時刻を過ぎた予定があります。\r\n\r\n2006年3月1日 09:00からの予定\r\n\r\n●三月の予定");
}

TEST_F(HourlyCheckTest, APlanFileThatCannotBeReadIsToldOnceAndReadsAsNoEntry)
{
    ASSERT_TRUE(QFile::link("/dev/zero", planFilePath(program(), 2006, 3)));
    HourlyCheck check(program());
    auto out = ticks(check, {at(3, 12, 59, 59), at(3, 13, 0, 0), at(3, 14, 0, 0)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].Problem.contains(planFilePath(program(), 2006, 3))) << out[0].Problem.toStdString();
    EXPECT_TRUE(out[0].Problem.contains("普通のファイルではない")) << out[0].Problem.toStdString();
    EXPECT_EQ(out[1].Problem, "");
    EXPECT_EQ(played(), (QStringList{"ring.wav", "ring.wav"}));
}

}  // namespace
