#pragma once
// The small files of a freedesktop trash, read and written as bytes:
//
//   info/NAME.trashinfo   "[Trash Info]", then "Path=" the original place (percent-encoded; for a
//                         volume's trash relative to the volume's top folder) and
//                         "DeletionDate=" YYYY-MM-DDThh:mm:ss in local time
//   directorysizes        one line per trashed folder: its size in bytes, the modification time
//                         of its .trashinfo in seconds, and its name in files/ (percent-encoded)
//
// and the table of mounted file systems (/proc/self/mounts), whose top folders may each hold a
// trash of their own. The readers accept any bytes: what is not a valid entry is left out.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kd::shell {

// Larger .trashinfo files are not read: no valid one comes near it.
constexpr qint64 kMaxTrashInfoBytes = 64 * 1024;

struct TrashInfo {
    QByteArray path;        // the original place, decoded bytes
    QDateTime deletionDate; // invalid when missing or malformed
};

// The entry, or nothing when the bytes are not a trash info (no "[Trash Info]" group first, no
// Path, or a Path holding a NUL byte).
std::optional<TrashInfo> parseTrashInfo(const QByteArray& bytes);

struct DirectorySize {
    qint64 size = 0;
    qint64 mtime = 0;
    QByteArray name;  // a name in files/: never empty, ".", ".." or holding "/" or NUL

    bool operator==(const DirectorySize& o) const
    {
        return size == o.size && mtime == o.mtime && name == o.name;
    }
};

// The valid lines, in order; a malformed line is skipped.
QList<DirectorySize> parseDirectorySizes(const QByteArray& bytes);
QByteArray formatDirectorySizes(const QList<DirectorySize>& entries);

// True for a name that may stand for an entry of files/ or info/.
bool isTrashEntryName(const QByteArray& name);

// The mount points listed in the bytes of /proc/self/mounts, in order and without repeats,
// leaving out the kernel's own file systems (proc, sysfs, cgroups...), where no user trashes
// anything.
QStringList parseMountPoints(const QByteArray& mounts);

}  // namespace kd::shell
