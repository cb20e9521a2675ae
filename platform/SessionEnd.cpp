// The application object's watch over the session's end: signals, the session manager and the
// X server (see Application.h).

#include "Application.h"

#include "x11/X11.h"

#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kd {
namespace {

Application::SessionEnd g_handlers;
int g_signalPipe[2] = {-1, -1};

void runClose()
{
    if (g_handlers.close) g_handlers.close();
}

void runSave()
{
    if (g_handlers.save) g_handlers.save();
}

// Async-signal-safe: one byte into the pipe, errno as it was.
void onEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void watchSignals()
{
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[64];
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        runClose();
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

void Application::watchSessionEnd(SessionEnd handlers)
{
    g_handlers = std::move(handlers);
    static bool watching = false;
    if (watching || !qApp) return;
    watching = true;
    watchSignals();
    // The manager waits for the answer: the save runs inside the request.
    connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) { runSave(); },
            Qt::DirectConnection);
    connect(qApp, &QGuiApplication::saveStateRequest, qApp, [](QSessionManager&) { runSave(); },
            Qt::DirectConnection);
    x11::onConnectionLost(runSave);
}

bool Application::event(QEvent* e)
{
    // A Quit event comes from the session manager's Die (or QCoreApplication::quit()): the
    // program ends through its own close, not by Qt closing its windows in any order.
    if (e->type() == QEvent::Quit && g_handlers.close) {
        runClose();
        return true;
    }
    return QApplication::event(e);
}

}  // namespace kd
