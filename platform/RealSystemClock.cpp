#include "RealSystemClock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace kd {

SetTimeResult RealSystemClock::setUtc(const QDateTime& utc)
{
    const qint64 ms = utc.toMSecsSinceEpoch();
    timespec ts;
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    if (ts.tv_nsec < 0) {
        ts.tv_sec -= 1;
        ts.tv_nsec += 1000000000L;
    }
    if (clock_settime(CLOCK_REALTIME, &ts) == 0) return {true, {}};
    const int directError = errno;
    if (directError != EPERM) return {false, QString::fromLocal8Bit(std::strerror(directError))};

    // Not permitted here: ask the time service, which may ask the user. The GUI keeps running
    // while it answers.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return {false, QStringLiteral("時刻を変更する権限がありません。")};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    call << qlonglong(ms * 1000) << false << true;  // microseconds, absolute, may ask the user
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, dbusTimeoutMs_));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QDBusPendingReply<> reply = watcher;
    if (reply.isError()) return {false, reply.error().message()};
    return {true, {}};
}

}  // namespace kd
