#include "StartUp.h"

#include "x11/X11.h"

#include <QDBusConnection>
#include <QThreadPool>

namespace kd {
namespace {

// Qt's accessibility bridge connects to the session bus when the program's first widget shows,
// and waits for the connection (on a desktop without a session bus, for a failed attempt to
// start one). Opened on a worker thread while the program makes its windows, the connection is
// ready, or its attempt over, when the bridge asks for it. The application object waits for the
// worker when it goes.
void openSessionBusAhead()
{
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

}  // namespace

bool claimInstance(const QString& className)
{
    if (!x11::claimClass(className)) return false;
    // The program goes on to show its windows.
    if (x11::available()) openSessionBusAhead();
    return true;
}

void registerWindowClass(QWidget* w, const QString& className) { x11::attachClass(w, className); }

}  // namespace kd
