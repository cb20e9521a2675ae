#pragma once
// Opening a file as the desktop does, through the process service (Services.h): a program is
// started with its parameters (an argument list, never a shell command line), any other file is
// handed to the desktop's opener (xdg-open), which shows it in the program the user chose for its
// type.

#include <QString>
#include <QStringList>

namespace kd::shell {

// False when the file does not exist or nothing could be started.
bool openWithDesktop(const QString& file, const QStringList& parameters, const QString& workingFolder);

}  // namespace kd::shell
