#include "ProgramLaunch.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kd {
namespace {

ProcessEnd endOf(int status)
{
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WIFEXITED(status) ? WEXITSTATUS(status) : 0};
}

// Reaps pid if it has ended; true then, with how it ended.
bool reaped(pid_t pid, ProcessEnd* end)
{
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) {
        *end = endOf(status);
        return true;
    }
    if (r < 0 && errno != EINTR) {  // not ours to wait for any more (reaped elsewhere)
        *end = {};
        return true;
    }
    return false;
}

// Watches pid until it ends, then reaps it and tells ended. A pidfd becomes readable when the
// process ends; where the kernel has none, the process is asked about twice a second.
void watch(pid_t pid, std::function<void(ProcessEnd)> ended)
{
    QObject* app = QCoreApplication::instance();
    if (!app) return;  // no event loop to hear it on
    // Once the process is reaped the watcher goes, and ended runs once.
    const auto check = [pid, ended](QObject* watcher) {
        ProcessEnd end;
        if (!reaped(pid, &end)) return false;
        watcher->deleteLater();
        if (ended) ended(end);
        return true;
    };
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        auto* notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, app);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, check] {
            if (check(notifier)) notifier->setEnabled(false);
        });
        QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(int(fd)); });
        return;
    }
    auto* timer = new QTimer(app);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, check] {
        if (check(timer)) timer->stop();
    });
    timer->start(500);
}

}  // namespace

int launchProgram(const QString& program, const QString& workingFolder,
                  std::function<void(ProcessEnd)> ended)
{
    QByteArray path = QFile::encodeName(program);
    const QByteArray folder = QFile::encodeName(workingFolder);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attrs;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attrs);
    if (!folder.isEmpty()) ::posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    // Its own session: a signal to the launcher's terminal or process group leaves it alone.
    ::posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETSID);
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path.constData(), &actions, &attrs, argv, environ);
    ::posix_spawnattr_destroy(&attrs);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return error;
    watch(pid, std::move(ended));
    return 0;
}

}  // namespace kd
