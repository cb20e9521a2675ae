/*
 * Passes file operations to the Linux calls through one object that can be swapped at run time.
 * Callers reach it by fileCalls(); setFileCalls() points it elsewhere, and setWriteFault()
 * installs an object that differs only in what reach() answers. The pointer is shared by the whole
 * process and has no lock, so swap it while no write is running.
 */
#include "FileCalls.h"

#include "FileNames.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kd {
namespace {

FileCalls& systemCalls()
{
    static FileCalls system;
    return system;
}

FileCalls*& currentCalls()
{
    // Built at first use, so a call made during another file's static initialization finds it
    // ready.
    static FileCalls* current = &systemCalls();
    return current;
}

// The calls of the system, with a fault at one step.
class FaultCalls : public FileCalls {
public:
    WriteFault fault;
    WriteStep step = WriteStep::Write;
    int reach(const QString& path, WriteStep at) override { return at == step ? fault(path) : 0; }
};

}  // namespace

int FileCalls::reach(const QString&, WriteStep) { return 0; }

int FileCalls::openUnnamed(int dirfd, int flags, int mode)
{
    return ::openat(dirfd, ".", flags | O_TMPFILE, mode_t(mode));
}

qint64 FileCalls::copyRange(int from, int to, qint64 size)
{
    ssize_t n;
    do {
        n = ::copy_file_range(from, nullptr, to, nullptr, size_t(size), 0);
    } while (n < 0 && errno == EINTR);
    return n;
}

qint64 FileCalls::read(int fd, char* buffer, qint64 size)
{
    ssize_t n;
    do {
        n = ::read(fd, buffer, size_t(size));
    } while (n < 0 && errno == EINTR);
    return n;
}

qint64 FileCalls::write(int fd, const char* buffer, qint64 size)
{
    ssize_t n;
    do {
        n = ::write(fd, buffer, size_t(size));
    } while (n < 0 && errno == EINTR);
    return n;
}

// Not retried on EINTR as read and write are: Linux has released the number by then, and a second
// close could hit another thread's file.
bool FileCalls::close(int fd) { return ::close(fd) == 0; }

int FileCalls::openFolder(const QString& path)
{
    const QByteArray name = encodeFileName(path);
    int fd;
    do {
        fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

FileCalls& fileCalls() { return *currentCalls(); }

// The object is not owned and must outlive its use here.
void setFileCalls(FileCalls* calls) { currentCalls() = calls ? calls : &systemCalls(); }

void setWriteFault(WriteFault fault, WriteStep step)
{
    static FaultCalls faults;
    if (!fault) return setFileCalls(nullptr);
    faults.fault = std::move(fault);
    faults.step = step;
    setFileCalls(&faults);
}

}  // namespace kd
