/*
 * Turns a time of day into hand tips, a chime file name and the tray text. Only HourChime keeps
 * state between calls; the rest depends on its arguments alone.
 */
#include "ClockTick.h"

#include <cmath>

namespace kd::clock {

int roundHalfEven(double value)
{
    // The hands' values are small; the default rounding mode rounds halves to even.
    return int(std::nearbyint(value));
}

int HandX(int length, int cx, double angle) { return cx + roundHalfEven(length * std::sin(angle)); }

// Screen y grows downwards, hence the minus: length 40 at angle 0 gives 73 - 40 = 33.
int HandY(int length, int cy, double angle) { return cy + roundHalfEven(-length * std::cos(angle)); }

HandAngles handAngles(int hour, int minute, int second)
{
    const double r = M_PI / 180;
    // 9:05:30 gives 272.5, 33 and 180 degrees. Hours past 12 need no reduction, since sine and
    // cosine repeat.
    return {(hour * 30 + minute * 0.5) * r, (minute * 6 + second * 0.1) * r, (second * 6) * r};
}

HandTips handTips(const QTime& time, int handLength, int cx, int cy)
{
    const HandAngles a = handAngles(time.hour(), time.minute(), time.second());
    const double angle[3] = {a.hour, a.minute, a.second};
    HandTips tips;
    for (int i = 0; i < 3; ++i) {
        const int length = handLength + 10 * i;
        tips.tip[i] = QPoint(HandX(length, cx, angle[i]), HandY(length, cy, angle[i]));
    }
    return tips;
}

QString HourChime::tick(const QTime& time, bool chimeOn)
{
    if (time.minute() != 0 || time.second() != 0) {
        // Leaving the full-hour second arms the chime for the next one.
        ChimeCount = 0;
        return {};
    }
    QString wave;
    if (ChimeCount == 0 && chimeOn) wave = waveFor(time.hour());
    // Counts with the chime off too, so only the first tick can sound.
    ++ChimeCount;
    return wave;
}

QString HourChime::waveFor(int hour)
{
    const int h = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1.wav").arg(h, 2, 10, QLatin1Char('0'));
}

QString trayTip(const QTime& time)
{
    return QStringLiteral("現在 ") + time.toString(QStringLiteral("HH")) + QStringLiteral("：")
           + time.toString(QStringLiteral("mm")) + QStringLiteral("\r\nポムニクロック");
}

}  // namespace kd::clock
