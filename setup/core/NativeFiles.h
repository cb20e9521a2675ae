#pragma once
// The file operations of the install and the uninstallers on paths held as text with their bytes
// kept (kd::encodeFileName): the tree an install copies, and so the paths its record names, may
// hold names that are no UTF-8, which Qt's own file classes would take for other names.

#include <QString>

namespace kd::setup {

// Whether something stands at path; a link counts as itself, whether its target exists or not.
bool PathExists(const QString& path);
// Whether path is a folder, or a link to one.
bool IsFolder(const QString& path);
// Whether path is a regular file, or a link to one.
bool IsRegularFile(const QString& path);
// Makes the folder path (its parent must exist), with the mode the umask gives. False when it
// could not be made, or something stood there already.
bool MakeFolder(const QString& path);
// Deletes the file (or link) path; removes the folder path when it is empty. False when nothing
// was deleted.
bool RemoveFile(const QString& path);
bool RemoveFolder(const QString& path);
// path with every link and "." or ".." resolved, as the system finds it; empty when it cannot be
// resolved (a part of it missing).
QString RealPath(const QString& path);
// The length of path as the system takes it, in bytes.
int NativeLength(const QString& path);

}  // namespace kd::setup
