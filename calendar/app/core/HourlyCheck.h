#pragma once
// The calendar's check on the hour: once each hour it announces today's plan for that hour, or
// sounds the time signal when nothing is planned; at midnight it also moves the calendar on.
//
//   every timer tick ──> HourlyCheck::tick(now, flags)
//       same hour as the last tick?     ──> nothing (Checked false)
//       first tick of a new hour        ──> Label1 gets today's long date, whatever the flags;
//         notice off                    ──> nothing more
//         hour 00                       ──> Midnight: the tray tip's second line becomes
//                                           "Kd Calendar 起動中", the calendar selects today
//         an entry under "hh:00" today  ──> "sound.wav", and the notice text to show
//         else, time signal on          ──> "ring.wav"
//
// The check runs on the first tick of each new hour, not on the tick that reads hh:00:00, so a
// tick just before and one just after the full hour can neither skip nor repeat it. The first
// tick after start only notes its hour (unless it falls on hh:00:00 itself); a clock set back by
// more than an hour starts afresh from the hour it shows, while one set back across a single
// full hour (a time correction) does not announce that hour again.
//
// Sounds are played through services().sound, at once and without waiting. The notice text is
// handed back: the window shows it without holding up its timer.

#include <QDateTime>
#include <QString>

#include <optional>

namespace kd::calapp {

inline const QString kNoticeSound = QStringLiteral("sound.wav");
inline const QString kTimeSignalSound = QStringLiteral("ring.wav");

struct HourlyOutcome {
    bool Checked = false;   // the hourly check ran on this tick
    QString DateLabel;      // Label1: today as a long date (when checked)
    bool Midnight = false;  // hour 00 with the notice on: select today, tip below
    QString TrayTip;        // the new tray tip (at midnight)
    QString Sound;          // the wave played, if any
    QString Notice;         // the notice to show, if any
};

class HourlyCheck {
public:
    // programPath: the program's executable; its plan files lie beside it (PlanFile.h).
    explicit HourlyCheck(const QString& programPath) : programPath_(programPath) {}

    HourlyOutcome tick(const QDateTime& now, bool scheduleNotice, bool timeSignal);

    // The notice text: "2006年3月3日 14:00からの予定", CR LF twice, "●" and the entry.
    static QString noticeText(const QDate& date, int hour, const QString& entry);

private:
    HourlyOutcome check(const QDateTime& now, bool scheduleNotice, bool timeSignal) const;

    QString programPath_;
    std::optional<qint64> lastHour_;  // hours since 1970 (local time) of the last tick
};

}  // namespace kd::calapp
