#pragma once
// What the X11 tests share: waiting while this process's events flow, running the command-line
// tools that play the user (xdotool, xwininfo, xprop), and a window that counts the clicks that
// reach it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <functional>

namespace kd::fakes {

// Serves events until done() holds or ms have passed; false on time-out.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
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

// Serves events for ms.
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

// Runs a tool to its end, serving events meanwhile, and returns what it printed, trimmed.
inline QString runTool(const QString& program, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    waitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Runs xdotool with the given arguments; true when it succeeded.
inline bool xdotool(const QStringList& args)
{
    int code = -1;
    runTool(QStringLiteral("xdotool"), args, &code);
    return code == 0;
}

// A plain window that counts the presses reaching it: put it under a character window to see
// which clicks fall through.
class PressCounter : public QWidget {
public:
    PressCounter() = default;
    // A frameless window at the given place, all of one colour: the colour shows where a
    // screenshot sees through the window above it.
    PressCounter(const QRect& at, const QColor& colour)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colour);
        setPalette(p);
        setGeometry(at);
    }

    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

}  // namespace kd::fakes
