#include "HourlyCheck.h"

#include "CalendarTexts.h"
#include "IniFile.h"
#include "PlanFile.h"
#include "Services.h"

namespace kd::calapp {
namespace {

// The hour of a local time as one number that grows by one each hour.
qint64 hourNumber(const QDateTime& t)
{
    return QDate(1970, 1, 1).daysTo(t.date()) * 24 + t.time().hour();
}

}  // namespace

HourlyOutcome HourlyCheck::tick(const QDateTime& now, bool scheduleNotice, bool timeSignal)
{
    const qint64 hour = hourNumber(now);
    bool due = false;
    if (!lastHour_) {
        due = now.time().minute() == 0 && now.time().second() == 0;
        lastHour_ = hour;
    } else if (hour > *lastHour_) {
        due = true;
        lastHour_ = hour;
    } else if (hour < *lastHour_ - 1) {
        lastHour_ = hour;  // the clock was set back: go on from here
    }
    return due ? check(now, scheduleNotice, timeSignal) : HourlyOutcome{};
}

HourlyOutcome HourlyCheck::check(const QDateTime& now, bool scheduleNotice, bool timeSignal) const
{
    const QDate today = now.date();
    const int hour = now.time().hour();
    HourlyOutcome out;
    out.Checked = true;
    out.DateLabel = longDate(today);
    if (!scheduleNotice) return out;

    const IniFile plan(planFilePath(programPath_, today.year(), today.month()));
    const QString entry =
        plan.readString(dayCaption(today.year(), today.month(), today.day()), hourKey(hour));

    if (hour == 0) {
        out.Midnight = true;
        out.TrayTip = trayTip(today, kTipRunning);
    }
    if (!entry.isEmpty()) {
        out.Sound = kNoticeSound;
        out.Notice = noticeText(today, hour, entry);
    } else if (timeSignal) {
        out.Sound = kTimeSignalSound;
    }
    if (!out.Sound.isEmpty()) services().sound->play(out.Sound, Sound::Mode::Async);
    return out;
}

QString HourlyCheck::noticeText(const QDate& date, int hour, const QString& entry)
{
    return QStringLiteral("%1年%2月%3日 %4からの予定\r\n\r\n●%5")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(hourKey(hour), entry);
}

}  // namespace kd::calapp
