#pragma once
// The calendar's check on the hour: once each hour it announces today's plan for that hour, or
// sounds the time signal when nothing is planned; and whenever the date is not the one of the
// tick before (midnight passed, the computer woke from a sleep, the clock was set) the calendar
// moves to the new day.
//
//   every timer tick ──> HourlyCheck::tick(now, flags)
//       another date than the last tick's ──> NewDay: the calendar selects today, the tray tip
//                                              reads today and "Kd Calendar 起動中", whatever the
//                                              flags
//       first tick of a new hour           ──> Checked: Label1 gets today's long date, whatever
//                                              the flags
//         notice off                       ──> nothing more
//         entries under "hh:00" of this    ──> "sound.wav", and one notice with them all, in
//           hour and of the hours passed       order; the hours passed without a tick (the
//           without a tick                     computer slept) under a heading that says so
//         else, time signal on             ──> "ring.wav"
//
// The check runs on the first tick of each new hour, not on the tick that reads hh:00:00, so a
// tick just before and one just after the full hour can neither skip nor repeat it. The first
// tick after start only notes its hour (unless it falls on hh:00:00 itself); a clock set back by
// more than an hour starts afresh from the hour it shows, while one set back across a single
// full hour (a time correction) does not announce that hour again. Hours passed without a tick
// are looked at for kCatchUpHours back; when the gap was longer and a plan file of the months
// before exists, the notice says from when on the plans were not looked at.
//
// Sounds are played through services().sound, at once and without waiting. The notice text is
// handed back: the window shows it without holding up its timer. A plan file that cannot be
// read is told once (Problem), and reads as no entry.

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace kd::calapp {

inline const QString kNoticeSound = QStringLiteral("sound.wav");
inline const QString kTimeSignalSound = QStringLiteral("ring.wav");

// A week: a computer asleep over a long weekend still hears of every plan it slept through.
constexpr int kCatchUpHours = 7 * 24;

struct HourlyOutcome {
    bool Checked = false;  // a new hour began on this tick
    bool NewDay = false;   // the date is another than on the tick before: select today, tip below
    QString DateLabel;     // Label1: today as a long date (when checked or on a new day)
    QString TrayTip;       // the new tray tip (on a new day)
    QString Sound;         // the wave played, if any
    QString Notice;        // the notice to show, if any
    QString Problem;       // a plan file that could not be read, told once
};

class HourlyCheck {
public:
    // programPath: the program's executable; its plan files lie beside it (PlanFile.h).
    explicit HourlyCheck(const QString& programPath) : programPath_(programPath) {}

    HourlyOutcome tick(const QDateTime& now, bool scheduleNotice, bool timeSignal);

    // The notice of one entry: "2006年3月3日 14:00からの予定", CR LF twice, "●" and the entry.
    static QString noticeText(const QDate& date, int hour, const QString& entry);

private:
    // firstHour: the first hour (as hourNumber counts) whose entries are announced; the hour of
    // now is the last.
    HourlyOutcome check(const QDateTime& now, qint64 firstHour, bool scheduleNotice, bool timeSignal);

    QString programPath_;
    std::optional<qint64> lastHour_;  // hours since 1970 (local time) of the last tick
    QDate lastDate_;
    QSet<QString> toldProblems_;      // plan files already said to be unreadable
};

}  // namespace kd::calapp
