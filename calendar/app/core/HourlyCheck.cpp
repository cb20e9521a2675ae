/*
 * Decides on a timer tick whether a new hour or a new day has begun and builds what the window is
 * to show. tick compares the time with the hour and date kept from earlier ticks and hands check
 * the first hour not yet dealt with. check reads the entries from that hour up to now out of the
 * month plan files, joins them into one notice and plays at most one sound. Hours are plain
 * running numbers, so a gap over midnight or the end of a month needs no special case.
 */
#include "HourlyCheck.h"

#include "CalendarTexts.h"
#include "Error.h"
#include "IniFile.h"
#include "PlanFile.h"
#include "Services.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <map>

namespace kd::calapp {
namespace {

const QDate kEpoch(1970, 1, 1);

// The hour of a local time as one number that grows by one each hour (negative before 1970).
qint64 hourNumber(const QDateTime& t) { return kEpoch.daysTo(t.date()) * 24 + t.time().hour(); }

// Rounds down below zero too, where plain division would round towards zero: hour -1 gives -((1 +
// 23) / 24) = day -1, and hourOfDay then gives 23.
qint64 dayOfHour(qint64 h) { return h >= 0 ? h / 24 : -((-h + 23) / 24); }
QDate dateOfHour(qint64 h) { return kEpoch.addDays(dayOfHour(h)); }
int hourOfDay(qint64 h) { return int(h - dayOfHour(h) * 24); }

// "2006年3月3日 14:00"
QString whenText(const QDate& d, int hour)
{
    return QStringLiteral("%1年%2月%3日 %4").arg(d.year()).arg(d.month()).arg(d.day()).arg(hourKey(hour));
}
QString whenText(qint64 h) { return whenText(dateOfHour(h), hourOfDay(h)); }

}  // namespace

HourlyOutcome HourlyCheck::tick(const QDateTime& now, bool scheduleNotice, bool timeSignal)
{
    const qint64 hour = hourNumber(now);
    HourlyOutcome out;
    if (!lastHour_) {
        if (now.time().minute() == 0 && now.time().second() == 0) out = check(now, hour, scheduleNotice, timeSignal);
        lastHour_ = hour;
        lastDate_ = now.date();
        return out;
    }
    if (hour > *lastHour_) {
        // Starts after the last hour dealt with: with 10 noted and 12 now, check looks at 11 and
        // 12. lastHour_ may move on only after this call, which still needs the old value.
        out = check(now, *lastHour_ + 1, scheduleNotice, timeSignal);
        lastHour_ = hour;
    } else if (hour < *lastHour_ - 1) {
        lastHour_ = hour;  // the clock was set back: go on from here
    }
    // Asked apart from the hour, so a clock set back to another day moves the calendar too.
    if (now.date() != lastDate_) {
        out.NewDay = true;
        out.DateLabel = longDate(now.date());
        out.TrayTip = trayTip(now.date(), kTipRunning);
        lastDate_ = now.date();
    }
    return out;
}

HourlyOutcome HourlyCheck::check(const QDateTime& now, qint64 firstHour, bool scheduleNotice, bool timeSignal)
{
    const QDate today = now.date();
    const qint64 hour = hourNumber(now);
    HourlyOutcome out;
    out.Checked = true;
    out.DateLabel = longDate(today);
    if (!scheduleNotice) return out;

    // Each month's plan file is read once for this check.
    std::map<QString, IniFile> files;
    auto entryAt = [&](qint64 h) {
        const QDate d = dateOfHour(h);
        const QString path = planFilePath(programPath_, d.year(), d.month());
        auto file = files.find(path);
        if (file == files.end()) {
            try {
                file = files.emplace(path, openPlanFile(path)).first;
            } catch (const Error& e) {
                if (!toldProblems_.contains(path)) out.Problem = e.message();
                toldProblems_.insert(path);
                // An empty plan takes the file's place, so the other hours of this check find no
                // entry and do not open the file again.
                file = files.emplace(path, IniFile(QString())).first;
            }
        }
        return file->second.readString(dayCaption(d.year(), d.month(), d.day()), hourKey(hourOfDay(h)));
    };

    // The hours passed without a tick, as far back as is looked; then this hour.
    const qint64 from = std::max(firstHour, hour - kCatchUpHours);
    QStringList passed;
    for (qint64 h = from; h < hour; ++h) {
        const QString entry = entryAt(h);
        if (!entry.isEmpty()) passed << noticeText(dateOfHour(h), hourOfDay(h), entry);
    }
    const QString entry = entryAt(hour);

    // Hours further back than that, in months that have a plan file, are said not to be looked at.
    bool notLookedAt = false;
    // True only when the gap was longer than kCatchUpHours. With firstHour 100 and hour 300, from
    // is 300 - 168 = 132, and hours 100 to 131 are the ones not looked at.
    if (from > firstHour) {
        const QDate last = dateOfHour(from - 1);
        for (QDate m(dateOfHour(firstHour).year(), dateOfHour(firstHour).month(), 1); m <= last && !notLookedAt;
             m = m.addMonths(1))
            notLookedAt = QFileInfo::exists(planFilePath(programPath_, m.year(), m.month()));
    }

    QStringList parts;
    if (notLookedAt)
        parts << QStringLiteral("%1 から %2 までの予定は確かめていません。").arg(whenText(firstHour), whenText(from - 1));
    if (!passed.isEmpty()) parts << QStringLiteral("お知らせの時刻を過ぎた予定があります。") << passed;
    if (!entry.isEmpty()) parts << noticeText(today, now.time().hour(), entry);
    out.Notice = parts.join(QStringLiteral("\r\n\r\n"));

    if (!passed.isEmpty() || !entry.isEmpty())
        out.Sound = kNoticeSound;
    else if (timeSignal)
        out.Sound = kTimeSignalSound;
    if (!out.Sound.isEmpty()) services().sound->play(out.Sound, Sound::Mode::Async);
    return out;
}

QString HourlyCheck::noticeText(const QDate& date, int hour, const QString& entry)
{
    return whenText(date, hour) + QStringLiteral("からの予定\r\n\r\n●") + entry;
}

}  // namespace kd::calapp
