/*
 * Sets the computer's clock to a given moment, first directly with clock_settime and, only where
 * that is refused with EPERM, through timedated on the system bus. Any other errno ends the
 * attempt at once. A failure comes back as a text for the user, chosen by errno for the direct way
 * and by the D-Bus error name for the service. setUtc returns only when the outcome is known,
 * although the bus call itself is asynchronous.
 */
#include "RealSystemClock.h"

#include "FileWrite.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QTimer>

#include <cerrno>
#include <ctime>

namespace kd {
namespace {

// The system's refusal in the user's words.
QString refusalText(int error)
{
    if (error == EINVAL) return QStringLiteral("コンピューターの時計をこの時刻には合わせられません。");
    return fileErrorText(error);
}

// The time service's refusals that a user meets, by their D-Bus error names.
QString timeServiceText(const QDBusError& error)
{
    const QString name = error.name();
    if (name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied")
        || name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"))
        return QStringLiteral("時刻を変更する権限がありません。");
    if (name == QLatin1String("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"))
        return QStringLiteral("時刻の自動調整が有効になっているため、時刻を変更できません。");
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return QStringLiteral("時刻を設定するサービスが応答しません。");
    return QStringLiteral("時刻を設定するサービスに断られました（%1）。").arg(error.message());
}

}  // namespace

SetTimeResult RealSystemClock::setUtc(const QDateTime& utc)
{
    const qint64 ms = utc.toMSecsSinceEpoch();
    timespec ts;
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    // Division rounds toward zero, so a moment before 1970 can leave negative nanoseconds, which
    // timespec does not allow: -1500 ms gives -1 s and -500000000 ns, turned here into -2 s and
    // 500000000 ns.
    if (ts.tv_nsec < 0) {
        ts.tv_sec -= 1;
        ts.tv_nsec += 1000000000L;
    }
    if (clock_settime(CLOCK_REALTIME, &ts) == 0) return {true, {}};
    const int directError = errno;
    if (directError != EPERM) return {false, refusalText(directError)};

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
        // Clicks and keys are held back, but timers, repaints and other slots still run in here,
        // so the program's own code can be entered again before setUtc returns.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const QDBusPendingReply<> reply = watcher;
    if (reply.isError()) return {false, timeServiceText(reply.error())};
    return {true, {}};
}

}  // namespace kd
