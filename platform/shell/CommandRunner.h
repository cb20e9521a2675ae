#pragma once
// Running the desktop's own command-line tools (gsettings, xfconf-query) and waiting for their
// answer. A program is always started with an argument list, never through a shell, so no value
// can change what runs. Tests put a recording fake in place (platform/testing/ShellFakes.h).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kd::shell {

struct CommandResult {
    bool started = false;  // the program could be started at all
    int exitCode = -1;     // its exit code; -1 when it crashed or did not end in time
    QByteArray output;     // what it wrote to standard output
    QByteArray errors;     // and to standard error

    bool ok() const { return started && exitCode == 0; }
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // Runs program with arguments and waits up to timeoutMs for it to end; a program that does
    // not end in time is killed.
    virtual CommandResult run(const QString& program, const QStringList& arguments,
                              int timeoutMs = 5000) = 0;
};

// The runner that starts real processes.
CommandRunner& systemCommands();

}  // namespace kd::shell
