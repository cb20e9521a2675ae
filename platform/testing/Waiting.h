#pragma once
// The tests' one event pump, with Qt Core alone: a test waits for a condition while this process's
// events flow, up to a deadline; it never sleeps a fixed time and hopes. X11TestTools.h builds the
// waits for what the X display shows on it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <functional>

namespace kd::fakes {

// How long a test waits, at the most, for what it acts on next: a window, a menu, a place, a
// file, a program's answer. It costs nothing when things go well and leaves room on a loaded
// machine.
constexpr int kLongWait = 20000;

// Serves events until done() holds or ms have passed; false on time-out.
inline bool waitFor(const std::function<bool()>& done, int ms = kLongWait)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// Serves events for ms. For time that must pass (a timer's period, a double click's interval, a
// stretch in which something must not happen), never in place of waiting for a condition.
inline void serve(int ms)
{
    waitFor([] { return false; }, ms);
}

// True when p has ended, or ends within ms (events are served meanwhile). Unlike
// QProcess::waitForFinished, a process that ended while events were served counts as ended.
inline bool processEnds(QProcess& p, int ms)
{
    return waitFor([&] { return p.state() == QProcess::NotRunning; }, ms);
}

}  // namespace kd::fakes
