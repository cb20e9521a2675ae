#pragma once
// The destination page's arithmetic: the free and needed space labels and the folder check.
//
// Free space is what the file system holding the destination offers the user; the destination
// need not exist yet, so its nearest existing folder is asked. The needed space is the source
// tree's bytes plus, in the label only, the uninstaller file's.

#include <QString>
#include <functional>

namespace kd::setup {

// Bytes available to the user on the file system that holds path (its nearest existing folder);
// -1 when path is not absolute or cannot be asked.
qint64 DiskFree(const QString& path);
using DiskFreeFunction = std::function<qint64(const QString&)>;

enum SpaceState { SpaceEnough = 0, SpaceShort = 1, SpaceNone = 2 };

struct SpaceLabels {
    int state = SpaceShort;
    bool red = false;   // both labels in red (short of space)
    QString freeText;   // "空き容量：  %s KB"
    QString needText;   // "必要容量：  %s KB"
};

// free := 0, or diskFree(path) for an absolute path; short when free < need (signed), with no
// space at all when free = 0. Both numbers in KB, right-aligned in 25 characters with separators;
// uninstallerBytes (rounded up to KB) is added to the needed label only.
SpaceLabels UpdateSpaceLabels(const QString& path, quint64 need, qint64 uninstallerBytes,
                              const DiskFreeFunction& diskFree = DiskFree);

// The folder check: an absolute path; no doubled "/"; no "." or ".." as a whole folder name; no
// control character and none of * ? " < > | : \. A folder name may hold a full stop, and any
// character (the install log writes what code page 932 lacks in its own form).
bool IsValidFolderPath(const QString& path);

}  // namespace kd::setup
