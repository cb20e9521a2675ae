#pragma once
// What one tick of the clock decides, apart from any widget: where the hands point, whether the
// hour chime sounds and what the tray tip says. The window draws and plays what these answer.

#include <QPoint>
#include <QString>
#include <QTime>

namespace kd::clock {

// The centre of the hands in the 150 x 150 face: (150 div 2) - 2.
constexpr int kCentre = 73;
// The hour hand's length unless the settings say otherwise; the minute hand is 10 longer, the
// second hand 20 longer.
constexpr int kDefaultHandLength = 40;

// Nearest integer, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int roundHalfEven(double value);

// The tip of a hand of the given length turned by angle (radians, clockwise from twelve).
int HandX(int length, int cx, double angle);
int HandY(int length, int cy, double angle);

struct HandAngles {
    double hour;
    double minute;
    double second;
};
// The hour hand moves on with the minutes, the minute hand with the seconds, the second hand in
// whole seconds.
HandAngles handAngles(int hour, int minute, int second);

struct HandTips {
    QPoint tip[3];  // hour, minute, second
    bool operator==(const HandTips& o) const
    {
        return tip[0] == o.tip[0] && tip[1] == o.tip[1] && tip[2] == o.tip[2];
    }
    bool operator!=(const HandTips& o) const { return !(*this == o); }
};
HandTips handTips(const QTime& time, int handLength, int cx = kCentre, int cy = kCentre);

// The chime on the full hour. Fed every tick; answers the wave to play on the first tick of the
// second hh:00:00 when the chime is on, and nothing on the other ticks of that second or on any
// other second.
class HourChime {
public:
    QString tick(const QTime& time, bool chimeOn);
    int count() const { return ChimeCount; }

    // "01.wav" for 1 and 13 o'clock ... "12.wav" for 12 and 0 o'clock.
    static QString waveFor(int hour);

private:
    int ChimeCount = 0;  // ticks seen in the current full-hour second
};

// The tray tip: "現在 09：05", CR LF, "ポムニクロック".
QString trayTip(const QTime& time);

}  // namespace kd::clock
