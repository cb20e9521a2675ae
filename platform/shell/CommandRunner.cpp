/*
 * Starts a program as a child process and blocks the caller until it has ended or been killed,
 * through one shared runner that keeps no state between calls.
 */
#include "CommandRunner.h"

#include <QProcess>

namespace kd::shell {
namespace {

class SystemCommands : public CommandRunner {
public:
    CommandResult run(const QString& program, const QStringList& arguments, int timeoutMs) override
    {
        CommandResult r;
        QProcess p;
        p.setProgram(program);
        p.setArguments(arguments);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start();
        if (!p.waitForStarted(timeoutMs)) return r;
        r.started = true;
        // The full timeoutMs applies again here, so the default 5000 can block for about 11
        // seconds: starting, running, then the wait after kill().
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished(1000);
        } else if (p.exitStatus() == QProcess::NormalExit) {
            r.exitCode = p.exitCode();
        }
        r.output = p.readAllStandardOutput();
        r.errors = p.readAllStandardError();
        return r;
    }
};

}  // namespace

CommandRunner& systemCommands()
{
    static SystemCommands commands;
    return commands;
}

}  // namespace kd::shell
