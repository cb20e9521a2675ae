// The check on the hour: what it shows and sounds for each combination of the notice, an entry,
// the time signal and the midnight hour; and that it runs exactly once per hour whichever ticks
// the timer happens to deliver.

#include "HourlyCheck.h"
#include "IniFile.h"
#include "PlanFile.h"
#include "Fakes.h"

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
    // Ticks at the given times (one check object, as the window has) and answers the checks.
    std::vector<HourlyOutcome> ticks(HourlyCheck& check, std::initializer_list<QDateTime> times,
                                     bool notice = true, bool signal = true)
    {
        std::vector<HourlyOutcome> checked;
        for (const QDateTime& t : times) {
            fakes.clock.time = t;
            const HourlyOutcome out = check.tick(fakes.clock.now(), notice, signal);
            if (out.Checked) checked.push_back(out);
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
        ticks(check, {at(day - 1, 23, 0, 5)});  // the check knows an earlier hour
        const std::vector<HourlyOutcome> out =
            ticks(check, {at(day, hour, 0, 0)}, c.notice, c.signal);
        ASSERT_EQ(out.size(), 1u);
        const HourlyOutcome& o = out[0];
        EXPECT_EQ(o.DateLabel, c.entry ? "2006年03月03日（金）" : "2006年03月04日（土）");  // whatever the flags
        EXPECT_EQ(o.Midnight, c.notice && c.midnight);
        EXPECT_EQ(o.TrayTip, !(c.notice && c.midnight) ? ""
                             : c.entry                 ? "2006年3月3日（金）\r\nKd Calendar 起動中"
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
    EXPECT_FALSE(out[0].Midnight);
    EXPECT_TRUE(out[1].Midnight);
}

TEST_F(HourlyCheckTest, AStartOnTheFullHourChecksAtOnce)
{
    HourlyCheck check(program());
    EXPECT_EQ(ticks(check, {at(3, 14, 0, 0), at(3, 14, 0, 1)}).size(), 1u);
}

}  // namespace
