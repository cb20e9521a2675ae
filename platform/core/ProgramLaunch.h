#pragma once
// Starting a program the user asked for, and hearing how it ends (the real side of
// ProcessStarter::launch).
//
//   launchProgram(path, folder, ended)
//     posix_spawn in a session of its own ──> fails: the system's cause (errno), nothing runs
//                                         └─> runs: watched through a pidfd on the event loop
//     the program ends ──> reaped at once (no zombie is left), ended(how) runs from the event loop
//
// The program stays a child of this process while both run; when this process ends first the
// program goes on, as one started from the desktop does.

#include "Services.h"

#include <QString>

#include <functional>

namespace kd {

// 0 once program runs, or the errno value of why it cannot (known before this returns: the
// spawn waits for the program to be loaded).
int launchProgram(const QString& program, const QString& workingFolder,
                  std::function<void(ProcessEnd)> ended);

}  // namespace kd
