#include "FileWrite.h"

#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Not QSaveFile: the temporary file it leaves when a save is killed ("<name>.XXXXXX") cannot be told
// from a file of the user's own named so, no other save takes it away, and it has no copy that
// keeps holes or writes in pieces.

namespace kd {
namespace {

// Saves into one folder running at once use at most this many temporary names.
constexpr int kTemporaryNames = 4;
// Links followed from a write's path to the file it replaces.
constexpr int kMaxLinks = 40;
// A copy by read and write moves at most this much at a time.
constexpr qint64 kCopyBuffer = 512 * 1024;
// copyFileAtomically takes its file in pieces of this size.
constexpr qint64 kCopyPiece = 64 * 1024 * 1024;

// The errno value of a call that failed; a fake that failed without setting one counts as EIO.
int lastError() { return errno != 0 ? errno : EIO; }

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The temporary names of a folder: the same few in every folder, so that what killed saves left
// is found by looking at a few names, never by reading the folder.
QByteArray temporaryName(int k) { return ".kd-new" + QByteArray::number(k); }

// The folder and the name a write of path replaces: path itself, or with followLinks the end of
// its links. 0, or the errno value of the failure.
int placeOf(const QString& path, bool followLinks, QByteArray* folder, QByteArray* name)
{
    QByteArray p = encodeFileName(path);
    for (int links = 0; followLinks; ++links) {
        struct stat st;
        if (::lstat(p.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (links == kMaxLinks) return ELOOP;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(p.constData(), target.data(), size_t(target.size()));
        if (n < 0) return errno;
        if (n >= target.size()) return ENAMETOOLONG;
        target.truncate(int(n));
        const int slash = p.lastIndexOf('/');
        if (!target.startsWith('/') && slash >= 0) target.prepend(p.left(slash + 1));
        p = target;
    }
    const int slash = p.lastIndexOf('/');
    *name = p.mid(slash + 1);
    *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : p.left(slash);
    if (name->isEmpty() || *name == "." || *name == "..") return EISDIR;
    return 0;
}

}  // namespace

// --- one file being written ------------------------------------------------------------------

struct FileWriter::State {
    QString path;
    WriteOptions options;
    int dirfd = -1;
    QByteArray folder;
    QByteArray name;      // the file's name in its folder
    int fd = -1;          // the new file
    int slot = -1;        // the number of its temporary name, while it has one
    qint64 length = 0;    // its bytes so far, holes included
    bool holes = false;   // holes were left out: its length is set at commit
    bool inKernel = true; // copy_file_range works for this copy
    bool existed = false; // something stood at the path when the file was opened
    bool inPlace = false; // made at its name (WriteOptions::newInPlace)
    struct stat made {};  // which file that is
    bool placed = false;  // the new file stands at its name for good
    bool swept = false;
    int sparse = -1;      // the source of a copy may have holes (1) or has none (0)
    bool opened = false;
    bool done = false;    // committed or dropped
    int error = 0;
    bool readFailed = false;
    QByteArray buffer;

    bool fail(int err, bool reading = false)
    {
        if (error == 0) {
            error = err;
            readFailed = reading;
        }
        return false;
    }

    // Removes the temporary file k that a save left, unless a save still holds it. True when
    // the name is free now.
    bool reclaim(int k) const
    {
        const QByteArray n = temporaryName(k);
        const int fd = ::openat(dirfd, n.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return errno == ENOENT;
        struct stat held, now;
        // Only a regular file that no one holds locked, still under that name, is a leftover.
        const bool stale = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                           ::fstatat(dirfd, n.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                           sameFile(held, now) && ::unlinkat(dirfd, n.constData(), 0) == 0;
        ::close(fd);
        return stale;
    }

    // Removes whatever temporary files killed saves left in the folder.
    void sweep()
    {
        if (swept) return;
        swept = true;
        struct stat st;
        for (int k = 0; k < kTemporaryNames; ++k)
            if (k != slot && ::fstatat(dirfd, temporaryName(k).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                reclaim(k);
    }

    // Locks the new file made under the temporary name k, which must still be its name (a
    // sweep of another save may have come between).
    bool lockAsNamed(int newFd, int k) const
    {
        if (::flock(newFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
        struct stat mine, now;
        return ::fstat(newFd, &mine) == 0 &&
               ::fstatat(dirfd, temporaryName(k).constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(mine, now);
    }

    // A new file under the first free temporary name, for file systems without unnamed files.
    bool openNamed(int mode)
    {
        sweep();
        for (int k = 0; k < kTemporaryNames; ++k) {
            const QByteArray n = temporaryName(k);
            const int newFd = ::openat(dirfd, n.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       mode_t(mode));
            if (newFd < 0) {
                if (errno != EEXIST) return fail(errno);
                continue;  // a save running elsewhere has it
            }
            if (!lockAsNamed(newFd, k)) {
                ::close(newFd);
                continue;
            }
            fd = newFd;
            slot = k;
            return true;
        }
        return fail(EBUSY);
    }

    // Gives the unnamed new file the name n in its folder; false with errno set (EEXIST when
    // the name is taken).
    bool linkAs(const QByteArray& n) const
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        return ::linkat(AT_FDCWD, self.constData(), dirfd, n.constData(), AT_SYMLINK_FOLLOW) == 0 ||
               // Without /proc, only a process that may look up any file can link a descriptor.
               (errno == ENOENT && ::linkat(fd, "", dirfd, n.constData(), AT_EMPTY_PATH) == 0);
    }

    // Gives the unnamed new file the first free temporary name.
    bool linkUnnamed()
    {
        ::flock(fd, LOCK_EX);  // held by the name too, until the save ends
        for (int k = 0, again = 1; k < kTemporaryNames; ++k) {
            if (linkAs(temporaryName(k))) {
                slot = k;
                return true;
            }
            if (errno != EEXIST) return fail(errno);
            // A leftover that appeared since the sweep: its name once more.
            if (again && reclaim(k)) {
                --k;
                again = 0;
            } else {
                again = 1;
            }
        }
        return fail(EBUSY);
    }

    // Moves the new file to where the copy stands now, past a hole.
    bool seekTo(int source, qint64 at)
    {
        if (::lseek(source, off_t(at), SEEK_SET) < 0) return fail(errno, true);
        if (::lseek(fd, off_t(at), SEEK_SET) < 0) return fail(errno);
        return true;
    }

    // Copies up to want bytes from source's offset: the bytes copied (fewer at its end), -1.
    qint64 copyData(int source, qint64 want)
    {
        FileCalls& calls = fileCalls();
        qint64 got = 0;
        while (inKernel && got < want) {
            const qint64 n = calls.copyRange(source, fd, want - got);
            if (n < 0) inKernel = false;  // read and write go on from the offsets it left
            if (n == 0) return got;
            if (n > 0) got += n;
        }
        while (got < want) {
            const qint64 piece = std::min(want - got, kCopyBuffer);
            if (buffer.size() < piece) buffer.resize(int(piece));
            qint64 filled = 0;
            while (filled < piece) {
                errno = 0;
                const qint64 n = calls.read(source, buffer.data() + filled, piece - filled);
                if (n < 0) return fail(lastError(), true), -1;
                if (n == 0) break;
                filled += n;
            }
            if (!writeBuffer(buffer.constData(), filled)) return -1;
            got += filled;
            if (filled < piece) break;  // the end of source
        }
        return got;
    }

    bool writeBuffer(const char* data, qint64 size)
    {
        FileCalls& calls = fileCalls();
        while (size > 0) {
            errno = 0;
            const qint64 n = calls.write(fd, data, size);
            if (n <= 0) return fail(n < 0 ? lastError() : EIO);
            data += n;
            size -= n;
        }
        return true;
    }

    // The folder, opened when a step needs it.
    bool openFolder()
    {
        if (dirfd >= 0) return true;
        dirfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirfd < 0 && errno == EACCES)  // a folder we may write in but not list
            dirfd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return dirfd >= 0 || fail(errno);
    }

    void drop()
    {
        if (inPlace && !placed) {
            // The file made at its name goes again, if it is still the one there.
            const QByteArray path = folder + '/' + name;
            struct stat now;
            if (::lstat(path.constData(), &now) == 0 && sameFile(made, now)) ::unlink(path.constData());
        } else if (fd >= 0 && slot >= 0) {
            // Ours while we hold the lock: no sweep takes a locked file.
            struct stat mine, now;
            const QByteArray n = temporaryName(slot);
            if (::fstat(fd, &mine) == 0 && ::fstatat(dirfd, n.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                sameFile(mine, now))
                ::unlinkat(dirfd, n.constData(), 0);
        }
        if (fd >= 0) ::close(fd);
        fd = -1;
        slot = -1;
        if (dirfd >= 0) ::close(dirfd);
        dirfd = -1;
        done = true;
    }
};

FileWriter::FileWriter(const QString& path, const WriteOptions& options) : d(new State)
{
    d->path = path;
    d->options = options;
}

FileWriter::~FileWriter()
{
    if (!d->done) d->drop();
}

bool FileWriter::open()
{
    if (d->opened || d->done) return d->fail(EBADF);
    d->opened = true;
    const WriteOptions& o = d->options;
    if (const int err = placeOf(d->path, o.atPath == AtPath::FollowLink, &d->folder, &d->name)) return d->fail(err);
    const int mode = o.mode >= 0 ? o.mode : o.access == FileAccess::Private ? 0600 : 0666;
    int keepMode = o.mode < 0 && o.access == FileAccess::Private ? 0600 : -1;

    if (o.newInPlace) {
        const QByteArray path = d->folder + '/' + d->name;
        d->fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
        if (d->fd >= 0) {
            d->inPlace = true;
            if (::fstat(d->fd, &d->made) != 0) return d->fail(errno);
            if (keepMode >= 0 && ::fchmod(d->fd, mode_t(keepMode)) != 0) return d->fail(errno);
            if (const int err = fileCalls().reach(d->path, WriteStep::Write)) return d->fail(err);
            return true;
        }
        if (errno != EEXIST) return d->fail(errno);
        // Something stands there: it is replaced as in any write.
    }
    if (!d->openFolder()) return false;

    // What stands at the path now decides whether it may be replaced and the new file's mode.
    struct stat st;
    d->existed = ::fstatat(d->dirfd, d->name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (d->existed) {
        if (S_ISDIR(st.st_mode)) return d->fail(EISDIR);
        if (S_ISREG(st.st_mode)) {
            // A file that may not be written (read-only, or on a read-only disk) is not replaced.
            if (::faccessat(d->dirfd, d->name.constData(), W_OK, 0) != 0) return d->fail(errno);
            if (o.mode < 0) keepMode = int(st.st_mode & 0777);
        } else if (o.atPath == AtPath::RegularOnly) {
            return d->fail(EEXIST);
        }
    }
    // A save that replaces a file can leave a temporary file when it is killed; so it looks for
    // what others left. (Looking costs on file systems that keep no memory of missing names,
    // such as tmpfs, which a save making many new files, an install, should not pay.)
    if (d->existed) d->sweep();

    // An unnamed file is seen by no one until it gets a name, and is locked then; a named one is
    // locked from the start.
    d->fd = fileCalls().openUnnamed(d->dirfd, O_WRONLY | O_CLOEXEC, mode);
    if (d->fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return d->fail(errno);
        if (!d->openNamed(mode)) return false;
    }
    if (keepMode >= 0 && ::fchmod(d->fd, mode_t(keepMode)) != 0) return d->fail(errno);
    if (const int err = fileCalls().reach(d->path, WriteStep::Write)) return d->fail(err);
    return true;
}

bool FileWriter::write(const char* data, qint64 size)
{
    if (d->fd < 0 || d->error) return d->fail(EBADF);
    if (!d->writeBuffer(data, size)) return false;
    d->length += size;
    return true;
}

qint64 FileWriter::copyFrom(int source, qint64 size)
{
    if (d->fd < 0 || d->error) return d->fail(EBADF), -1;
    if (d->sparse < 0) {
        // Looking for holes is for files that take less of the disk than their length, as cp does.
        struct stat st;
        if (::fstat(source, &st) != 0) return d->fail(errno, true), -1;
        d->sparse = qint64(st.st_blocks) * 512 < qint64(st.st_size) ? 1 : 0;
    }
    if (d->sparse == 0) {
        const qint64 n = d->copyData(source, size);
        if (n > 0) d->length += n;
        return n;
    }
    qint64 done = 0;
    while (done < size) {
        const qint64 at = d->length;
        // Where the next data lies, and where it ends; a file system that cannot tell says
        // "here" and "at the end".
        off_t data = ::lseek(source, off_t(at), SEEK_DATA);
        if (data < 0 && errno != ENXIO) data = off_t(at);
        if (data < 0) {
            // Nothing but a hole up to the end, or the end itself.
            struct stat st;
            if (::fstat(source, &st) != 0) return d->fail(errno, true), -1;
            if (st.st_size <= at) break;
            const qint64 skip = std::min<qint64>(st.st_size - at, size - done);
            d->length += skip;
            done += skip;
            d->holes = true;
            continue;
        }
        off_t hole = ::lseek(source, data, SEEK_HOLE);
        if (hole < 0) hole = off_t(qint64(data) + size - done);
        if (qint64(data) > at) {
            const qint64 skip = std::min<qint64>(qint64(data) - at, size - done);
            d->length += skip;
            done += skip;
            d->holes = true;
            if (done == size) break;
        }
        if (!d->seekTo(source, d->length)) return -1;
        const qint64 want = std::min<qint64>(qint64(hole) - d->length, size - done);
        if (want <= 0) break;  // the file shrank under the copy
        const qint64 n = d->copyData(source, want);
        if (n < 0) return -1;
        d->length += n;
        done += n;
        if (n < want) break;  // the file ended early
    }
    return done;
}

bool FileWriter::commit()
{
    if (d->fd < 0 || d->error) return d->fail(EBADF);
    // A hole at the end has no bytes to make the file its length.
    if (d->holes && ::ftruncate(d->fd, off_t(d->length)) != 0) return d->fail(errno);
    // A disk that takes the bytes but cannot keep them says so here.
    if (d->options.sync && ::fsync(d->fd) != 0 && errno != EINVAL) return d->fail(errno);

    if (d->inPlace) {
        if (const int err = fileCalls().reach(d->path, WriteStep::Publish)) return d->fail(err);
        errno = 0;
        const bool closed = fileCalls().close(d->fd);
        d->fd = -1;
        if (!closed) return d->fail(lastError());
        d->placed = true;
        if (d->options.sync && d->openFolder()) ::fsync(d->dirfd);
        d->drop();
        return true;
    }

    // The close reports what a network file system could not write; the lock and the unnamed
    // file live on in the copy of the descriptor.
    const int held = ::fcntl(d->fd, F_DUPFD_CLOEXEC, 0);
    if (held < 0) return d->fail(errno);
    errno = 0;
    const bool closed = fileCalls().close(d->fd);
    d->fd = held;
    if (!closed) return d->fail(lastError());

    bool reached = false, linked = false;
    if (d->slot < 0 && !d->existed) {
        // Nothing to replace: the unnamed file takes its name at once, unless something came.
        if (const int err = fileCalls().reach(d->path, WriteStep::Publish)) return d->fail(err);
        reached = true;
        linked = d->linkAs(d->name);
        if (!linked && errno != EEXIST) return d->fail(errno);
    }
    if (!linked) {
        if (d->slot < 0 && !d->linkUnnamed()) return false;
        if (!reached)
            if (const int err = fileCalls().reach(d->path, WriteStep::Publish)) return d->fail(err);
        if (::renameat(d->dirfd, temporaryName(d->slot).constData(), d->dirfd, d->name.constData()) != 0)
            return d->fail(errno);
        d->slot = -1;
    }
    d->placed = true;
    if (d->options.sync) ::fsync(d->dirfd);  // the new name on the disk too
    d->drop();
    return true;
}

void FileWriter::discard()
{
    if (!d->done) d->drop();
}

int FileWriter::error() const { return d->error; }

bool FileWriter::failedReading() const { return d->readFailed; }

QString FileWriter::errorString() const { return d->error ? fileErrorText(d->error) : QString(); }

// --- whole files -----------------------------------------------------------------------------

bool writeFileAtomically(const QString& path, const QByteArray& bytes, FileAccess access, QString* error)
{
    WriteOptions options;
    options.access = access;
    return writeFileAtomically(path, bytes, options, error);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, const WriteOptions& options,
                         QString* error)
{
    FileWriter file(path, options);
    if (file.open() && file.write(bytes) && file.commit()) return true;
    if (error) *error = file.errorString();
    return false;
}

bool copyFileAtomically(const QString& from, const QString& path, const WriteOptions& options, QString* error,
                        bool* readFailed)
{
    const auto failed = [&](int err, bool reading) {
        if (error) *error = fileErrorText(err);
        if (readFailed) *readFailed = reading;
        return false;
    };
    const int source = ::open(encodeFileName(from).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (source < 0) return failed(errno, true);
    struct stat st;
    const int err = ::fstat(source, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
    if (err != 0) {
        ::close(source);
        return failed(err, true);
    }
    const bool copied = copyFileAtomically(source, path, options, error, readFailed);
    ::close(source);
    return copied;
}

bool copyFileAtomically(int source, const QString& path, const WriteOptions& options, QString* error,
                        bool* readFailed)
{
    FileWriter file(path, options);
    bool ok = file.open();
    for (qint64 n = kCopyPiece; ok && n == kCopyPiece;) {
        n = file.copyFrom(source, kCopyPiece);
        ok = n >= 0;
    }
    if (ok && file.commit()) return true;
    if (error) *error = fileErrorText(file.error());
    if (readFailed) *readFailed = file.failedReading();
    return false;
}

// --- helpers ---------------------------------------------------------------------------------

int writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    for (qint64 left = bytes.size(); left > 0;) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        data += n;
        left -= n;
    }
    return 0;
}

bool makeFolders(const QString& folder, FileAccess access)
{
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir()) return true;
    if (access == FileAccess::Shared) return QDir().mkpath(clean);

    // The missing folders, from the top down.
    QStringList missing;
    for (QString p = clean; !QFileInfo::exists(p);) {
        missing.prepend(p);
        const QString parent = QFileInfo(p).path();
        if (parent == p) break;
        p = parent;
    }
    const QFile::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& p : std::as_const(missing))
        if (!QDir().mkdir(p, ownerOnly)) break;
    return QFileInfo(clean).isDir();
}

QString fileErrorText(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません。");
    case EDQUOT: return QStringLiteral("ディスクの使用量が上限に達しています。");
    case EROFS: return QStringLiteral("読み取り専用の場所なので書き込めません。");
    case EACCES: return QStringLiteral("アクセスする権限がありません。");
    case EPERM: return QStringLiteral("この操作は許可されていません。");
    case EFBIG: return QStringLiteral("ファイルの大きさの上限を超えます。");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました（入出力エラー）。");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case ENOTDIR: return QStringLiteral("フォルダがあるべき所にファイルがあります。");
    case EISDIR: return QStringLiteral("ファイルがあるべき所にフォルダがあります。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます。");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます。");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルが使用中です。");
    case EEXIST: return QStringLiteral("同じ名前のファイルがすでにあります。");
    case ELOOP: return QStringLiteral("シンボリックリンクの参照が多すぎます。");
    case ENOEXEC: return QStringLiteral("実行できる形式のプログラムではありません。");
    default: break;
    }
    return QStringLiteral("システムのエラーです（%1: %2）。")
        .arg(error)
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace kd
