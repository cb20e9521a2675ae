#pragma once
// Setting the computer's clock. The real setter tries clock_settime() first (it works where the
// program may set the time) and otherwise asks systemd-timedated over D-Bus, which may ask the
// user's permission. Either way a refusal is an answer with the reason, never a silent success.
// Programs get the setter passed in (RealSystemClock.h has the desktop's); tests pass
// FakeSystemClock (testing/Fakes.h), so no test ever sets the machine's clock.

#include <QDateTime>
#include <QString>

namespace kd {

struct SetTimeResult {
    bool ok = false;
    QString error;  // why not, when !ok
};

class SystemClock {
public:
    virtual ~SystemClock() = default;
    // Sets the clock to utc (millisecond precision).
    virtual SetTimeResult setUtc(const QDateTime& utc) = 0;
};

}  // namespace kd
