#pragma once
// Writing a file whole, as every save of the suite does, and making folders. Every file the suite
// writes goes through FileWriter below, whether from bytes in memory or copied from another file.
//
//   open     a new file in the file's folder: an unnamed one (O_TMPFILE) where the file system
//            has them, else one named ".kd-new<k>" (k from 0 to 3), locked (flock) at once; or,
//            when asked (newInPlace), the file itself when nothing stands at its name yet
//   write    the bytes, or a copy of another file in pieces (its holes stay holes)
//   commit   (sync) the bytes wait for the disk; the file is closed; an unnamed file takes the
//            file's name at once when there was none, else it is linked in as ".kd-new<k>" and
//            locked; that name is renamed over the old file; (sync) the folder waits for the disk
//
// A write that fails or is dropped leaves the old file as it was and nothing beside it. A failure
// comes back with its cause as the system gave it (no space, read-only, no permission, the
// file-size limit...), in Japanese, for the user to read.
//
// A save killed on its way leaves at most one ".kd-new<k>" beside its file (an unnamed file leaves
// nothing, unless the kill falls between its link and its rename, which only a save that replaces
// a file has). Each save that replaces a file, and each save that cannot make unnamed files,
// removes what such saves left in its folder: only those names, and only a file that no process
// holds locked, so that the new file of a save still running elsewhere (setup and the
// uninstaller both write the registry store) is never taken away. Unnamed files need a local file
// system of the usual kinds (ext4, XFS, Btrfs, tmpfs); on others (NFS, CIFS, FAT, many FUSE file
// systems) the named file stands from the start of the save, and its lock is only as good as the
// file system's locks (a file system without them keeps its leftovers).
//
// Private files and folders are the user's alone: a file the write creates gets mode 0600 and a
// folder makeFolders creates 0700, whatever the umask. An existing file keeps its mode, unless the
// write gives its own (an installed program's).

#include "FileCalls.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace kd {

enum class FileAccess {
    Shared,   // new files and folders as the umask makes them (usually readable by everyone)
    Private,  // new files 0600, new folders 0700
};

// What a write does with something other than a regular file standing at its path.
enum class AtPath {
    FollowLink,   // a link is followed and its target replaced; anything else is replaced
    ReplaceLink,  // a link is replaced by the file, its target left alone
    RegularOnly,  // only a regular file is replaced: a link or a special file fails (EEXIST)
};

struct WriteOptions {
    FileAccess access = FileAccess::Shared;
    // The permission bits of the file, through the umask as open(2) takes them (0777 for a
    // program, 0666 for data), for a new file and for one that existed alike. -1: a new file by
    // access, an existing one keeps its own.
    int mode = -1;
    // Waits for the disk before the file replaces the old one, and after. Writers of many files
    // (a copy of a tree) leave it off and wait once at their end.
    bool sync = true;
    AtPath atPath = AtPath::FollowLink;
    // A file that does not exist yet is made at its name at once, and removed again when the
    // write fails or is dropped; a kill on the way leaves it partly written there, as cp and
    // install(1) leave theirs. For writers of many new files (an install), to whom an unnamed
    // file and its link cost more than the copy of a small file. An existing file is replaced
    // as always.
    bool newInPlace = false;
};

// Replaces the file at path with bytes. Returns true, or false with *error (when given) saying
// why; the old file is then untouched.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access,
                         QString* error = nullptr);
bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteOptions& options,
                         QString* error = nullptr);

// Replaces the file at path with a copy of the regular file from, read piece by piece. The same
// answer; *readFailed (when given) tells a failure of from from one of path.
bool copyFileAtomically(const QString& from, const QString& path, const WriteOptions& options,
                        QString* error = nullptr, bool* readFailed = nullptr);
// The same from the regular file open at source, read from its offset on; source stays open.
bool copyFileAtomically(int source, const QString& path, const WriteOptions& options,
                        QString* error = nullptr, bool* readFailed = nullptr);

// One file being written: nothing of it is seen at path before commit(), and a writer that goes
// without a commit (or whose commit fails) leaves the old file as it was.
class FileWriter {
public:
    FileWriter(const QString& path, const WriteOptions& options);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Makes the new file. False on failure, as every step below.
    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Copies the next size bytes of the regular file open at source (from its offset, which must
    // match what this file holds so far) inside the kernel where it can, leaving holes out. The
    // bytes taken: fewer than size at the end of source (0 there), -1 on failure.
    qint64 copyFrom(int source, qint64 size);
    // Puts the new file in place of the old one.
    bool commit();
    // Drops the new file; the old one stays.
    void discard();

    // The cause of the failure (an errno value), whether it was source's (copyFrom), and the
    // cause for the user.
    int error() const;
    bool failedReading() const;
    QString errorString() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// Creates folder and every missing folder above it; the folders it creates get access's mode,
// the existing ones keep theirs. True when folder exists afterwards.
bool makeFolders(const QString& folder, FileAccess access);

// The cause of a failed file operation, by its errno value, as the user reads it.
QString fileErrorText(int error);

// Writes bytes whole through the descriptor fd, so that the cause of a short write (a full disk,
// the file-size limit) is the system's own. 0, or the errno value of the failure (EIO for a write
// that took nothing). For a descriptor of the caller's own; files go through FileWriter.
int writeAll(int fd, const QByteArray& bytes);

}  // namespace kd
