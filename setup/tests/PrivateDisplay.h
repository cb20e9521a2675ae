#pragma once
// An X display of the test's own: an Xvfb server that chooses a free display number itself
// (-displayfd), started before the test's application object so that the test and every program
// it starts use it (DISPLAY), and ended by its process id; and a window manager on it, started
// and ended the same way.

#include "X11TestTools.h"

#include <QProcess>
#include <QString>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace kd::setup::testing {

class PrivateDisplay {
public:
    // Starts the server and points DISPLAY at it.
    PrivateDisplay()
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipeFds[1], 3);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        std::string number;
        char c;
        while (pid_ > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipeFds[0]);
        if (number.empty()) return;
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
    }
    ~PrivateDisplay()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool isValid() const { return !display_.empty(); }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Debian's openbox on the display, for as long as it lives.
class Openbox {
public:
    Openbox()
    {
        // The property outlives the window manager that set it: one ended before would answer for
        // this one before it has taken over the display.
        kd::fakes::runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-remove"),
                                                      QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // It manages the screen once it has set the root's _NET_SUPPORTING_WM_CHECK.
        running_ = process_.waitForStarted(kd::fakes::kLongWait) && kd::fakes::waitFor([] {
            return kd::fakes::runTool(QStringLiteral("xprop"), {QStringLiteral("-root"),
                                                                 QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id"));
        });
    }
    ~Openbox()
    {
        process_.terminate();
        if (!kd::fakes::processEnds(process_, kd::fakes::kLongWait)) process_.kill();
        process_.waitForFinished(kd::fakes::kLongWait);
    }
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    bool isRunning() const { return running_; }

private:
    QProcess process_;
    bool running_ = false;
};

}  // namespace kd::setup::testing
