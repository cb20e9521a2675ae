#pragma once
// Writing a file whole, as every save of the suite does, and making folders.
//
// writeFileAtomically puts the bytes into a temporary file in the file's folder, which then
// replaces the file (QSaveFile): a failed write leaves the old file as it was and no temporary
// file behind. A failure comes back with its cause as the system gave it (no space, read-only,
// no permission, the file-size limit...), in Japanese, for the user to read.
//
// Private files and folders are the user's alone: a file the write creates gets mode 0600 and a
// folder makeFolders creates 0700, whatever the umask. An existing file keeps its mode.

#include <QByteArray>
#include <QString>

#include <functional>

namespace kd {

enum class FileAccess {
    Shared,   // new files and folders as the umask makes them (usually readable by everyone)
    Private,  // new files 0600, new folders 0700
};

// Replaces the file at path with bytes. Returns true, or false with *error (when given) saying
// why; the old file is then untouched.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access,
                         QString* error = nullptr);

// Creates folder and every missing folder above it; the folders it creates get access's mode,
// the existing ones keep theirs. True when folder exists afterwards.
bool makeFolders(const QString& folder, FileAccess access);

// The cause of a failed file operation, by its errno value, as the user reads it.
QString fileErrorText(int error);

// Writes bytes whole through the descriptor fd, so that the cause of a short write (a full disk,
// the file-size limit) is the system's own. 0, or the errno value of the failure (EIO for a write
// that took nothing).
int writeAll(int fd, const QByteArray& bytes);

// For tests of what root, who runs them, never meets otherwise (a read-only file, a full disk):
// while a fault is set, every writeFileAtomically for which it returns an errno value other than
// 0 fails with that cause before touching the disk. An empty function removes the fault.
using WriteFault = std::function<int(const QString& path)>;
void setWriteFault(WriteFault fault);

}  // namespace kd
