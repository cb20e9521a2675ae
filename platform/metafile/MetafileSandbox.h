#pragma once
// The metafile helper's restriction of itself before it draws (Metafile.h): no new privileges,
// and a system-call allow-list (libseccomp) of what drawing into memory and writing the answer to
// the already open standard output need. Any other call -- opening a file, making a socket,
// starting a program, changing the filter -- ends the helper at once with SIGSYS, which its
// caller reports as a picture it could not draw. Threads may still be made (Qt's image code
// uses them), processes not.

#include <QString>

namespace kd {

// Installs the restriction for the whole process. False, with *error saying why, when the system
// does not allow it; the helper then draws nothing.
bool restrictToDrawing(QString* error);

}  // namespace kd
