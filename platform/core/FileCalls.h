#pragma once
// The seam under every write of the suite (FileWrite.h): the system calls a write makes, and the
// steps at which a test may make it fail or stop.

#include <QString>

#include <functional>

namespace kd {

// Where a save stands when it asks FileCalls::reach.
enum class WriteStep {
    Write,    // the new file is open, its bytes about to go in
    Publish,  // the new file is whole, about to take its name (under ".kd-new<k>" when it replaces
              // an old one)
};

// The system calls of every write, so that tests meet what root, who runs them, never meets
// otherwise: a full disk, a failing device, a file system without unnamed files, a save that
// stops (or is killed) on its way.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    // A write of path reaches step: an errno value other than 0 makes it fail there.
    virtual int reach(const QString& path, WriteStep step);
    // As openat(2) with O_TMPFILE in the folder dirfd (flags hold the access mode): the
    // descriptor, or -1 with errno set.
    virtual int openUnnamed(int dirfd, int flags, int mode);
    // As copy_file_range(2) at both files' offsets: the bytes copied inside the kernel (0 at the
    // end of the source), or -1 when the system does not copy these files this way or fails; the
    // copy then goes on by read and write, which tell a failed read from a failed write.
    virtual qint64 copyRange(int from, int to, qint64 size);
    // As read(2) and write(2): the bytes moved, or -1 with errno set.
    virtual qint64 read(int fd, char* buffer, qint64 size);
    virtual qint64 write(int fd, const char* buffer, qint64 size);
    // As close(2) of a new file: false on failure (the descriptor is gone either way).
    virtual bool close(int fd);
    // As open(2) of a folder, not through a link, to read its entries (the tree a copy takes its
    // files from): the descriptor, or -1 with errno set.
    virtual int openFolder(const QString& path);
};
// The calls in use; setFileCalls(nullptr) puts the system's back.
FileCalls& fileCalls();
void setFileCalls(FileCalls* calls);

// A fault at one step of every write: while it is set, a write for whose path it returns an
// errno value other than 0 fails there with that cause. An empty function puts the system's calls
// back (as setFileCalls(nullptr)).
using WriteFault = std::function<int(const QString& path)>;
void setWriteFault(WriteFault fault, WriteStep step = WriteStep::Write);

}  // namespace kd
