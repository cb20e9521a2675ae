#pragma once
// The computer's own clock setter (see SystemClock.h).

#include "SystemClock.h"

namespace kd {

class RealSystemClock : public SystemClock {
public:
    // How long timedated may take, a permission prompt included.
    explicit RealSystemClock(int dbusTimeoutMs = 120000) : dbusTimeoutMs_(dbusTimeoutMs) {}
    SetTimeResult setUtc(const QDateTime& utc) override;

private:
    int dbusTimeoutMs_;
};

}  // namespace kd
