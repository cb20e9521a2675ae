/*
 * Finds a user's trash folders, lists what they hold and deletes chosen items. A trash is checked
 * and opened once per operation, and its entries are then named relative to the open descriptor,
 * so renaming a parent folder meanwhile does not redirect the work. Finding the folders records
 * only their paths; listing and emptying each open and check them again. An item refers to its
 * trash by index, so it must be given back to a Trash with the same locations. Emptying deletes
 * the file first, then its .trashinfo, and prunes directorysizes at the end.
 */
#include "Trash.h"

#include "FileWrite.h"
#include "ShellFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <vector>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kd::shell {
namespace {

// An open file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    // Moving leaves -1 in the source, so only one Fd closes the descriptor.
    Fd(Fd&& o) noexcept : fd_(o.release()) {}
    Fd& operator=(Fd&& o) noexcept
    {
        if (this != &o) {
            reset();
            fd_ = o.release();
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// With O_NOFOLLOW the open fails when the last part of the path is a link, with O_DIRECTORY when
// it is not a folder. O_CLOEXEC keeps the descriptor out of programs started later.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A directorysizes file above this limit is not read, and updateDirectorySizes then leaves it as
// it is.
constexpr qint64 kMaxDirectorySizesBytes = 16 * 1024 * 1024;

// Gives a path that leads through an open descriptor, for calls that take only paths: descriptor 7
// and "directorysizes" give /proc/self/fd/7/directorysizes. The path holds only while fd stays
// open.
QString fdPath(int fd, const QByteArray& name = {})
{
    QString p = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (!name.isEmpty()) p += QLatin1Char('/') + QFile::decodeName(name);
    return p;
}

// Opens the folder of a trash with the checks its kind asks for. The home trash may itself be a
// link the user made; the trashes on volumes, where others can write the top folder, may not.
Fd openTrashFolder(const TrashFolder& f, uint uid, TrashRefusal* refusal, bool* missing)
{
    *missing = false;
    const QByteArray path = QFile::encodeName(f.path);
    // An invalid result explains itself in one of two ways: *missing is set and the trash is
    // passed over silently, or *refusal gives the reason that findTrashFolders lists.
    auto refuse = [&](TrashRefusal r) {
        *refusal = r;
        return Fd();
    };
    auto openChecked = [&](int dirfd, const char* name, bool follow) -> Fd {
        struct stat st {};
        if (::fstatat(dirfd, name, &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
            *missing = true;
            return Fd();
        }
        if (S_ISLNK(st.st_mode)) return refuse(TrashRefusal::SymbolicLink);
        if (!S_ISDIR(st.st_mode)) return refuse(TrashRefusal::NotAFolder);
        Fd fd(::openat(dirfd, name, follow ? (kDirFlags & ~O_NOFOLLOW) : kDirFlags));
        if (!fd.valid()) {
            // The entry can change between fstatat and openat, so the errors of the open itself
            // are mapped to the same refusals as the checks above.
            if (errno == ELOOP) return refuse(TrashRefusal::SymbolicLink);
            if (errno == ENOTDIR) return refuse(TrashRefusal::NotAFolder);
            *missing = true;
        }
        return fd;
    };
    // Reads the owner from the open descriptor, not from the path, so the answer concerns the very
    // folder that will be used. An invalid Fd passes through unchanged, which keeps the reason
    // already set.
    auto owned = [&](Fd fd) -> Fd {
        struct stat st {};
        if (!fd.valid()) return fd;
        if (::fstat(fd.get(), &st) != 0 || st.st_uid != uid) return refuse(TrashRefusal::NotOwned);
        return fd;
    };

    switch (f.kind) {
    case TrashFolder::Kind::Home:
        return openChecked(AT_FDCWD, path.constData(), true);
    case TrashFolder::Kind::VolumeOwn:
        return owned(openChecked(AT_FDCWD, path.constData(), false));
    case TrashFolder::Kind::VolumeShared: {
        const QByteArray shared = QFile::encodeName(f.topDir + QStringLiteral("/.Trash"));
        Fd top = openChecked(AT_FDCWD, shared.constData(), false);
        if (!top.valid()) return top;
        const QByteArray uidName = QByteArray::number(uid);
        struct stat st {};
        // This test comes before the sticky check, so a shared .Trash that holds nothing for this
        // user counts as missing and is not reported as refused.
        if (::fstatat(top.get(), uidName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            *missing = true;  // a shared .Trash without a folder of this user's
            return Fd();
        }
        // Without the sticky bit, other users who can write to .Trash could rename or replace this
        // user's folder in it.
        if (::fstat(top.get(), &st) != 0 || !(st.st_mode & S_ISVTX)) return refuse(TrashRefusal::NotSticky);
        return owned(openChecked(top.get(), uidName.constData(), false));
    }
    }
    return Fd();
}

// The names in a folder, without "." and "..".
QList<QByteArray> entries(int dirfd)
{
    // The whole list is gathered before the caller acts on it, so deleting entries does not
    // disturb readdir. A folder that cannot be opened gives an empty list.
    QList<QByteArray> names;
    // Opening "." gives a descriptor with a read position of its own. A duplicate of dirfd would
    // share its position, and a second listing would start where the first ended.
    Fd copy(::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!copy.valid()) return names;
    DIR* d = ::fdopendir(copy.get());
    if (!d) return names;
    // closedir closes the descriptor from here on. Releasing it only after fdopendir has succeeded
    // lets Fd close it when that call fails.
    copy.release();
    while (dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..") names << name;
    }
    ::closedir(d);
    return names;
}

Fd openSub(int dirfd, const char* name) { return Fd(::openat(dirfd, name, kDirFlags)); }

// Reads a regular file of at most limit bytes. *ok tells an empty file from a failure, as both
// return no bytes.
QByteArray readSmallFile(int dirfd, const QByteArray& name, qint64 limit, bool* ok)
{
    *ok = false;
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the S_ISREG test below
    // then turns it away.
    Fd fd(::openat(dirfd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit)
        return {};
    QByteArray bytes;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;
        bytes.append(buf, int(n));
        // The file may grow after fstat, so the limit is checked again as the bytes arrive.
        if (bytes.size() > limit) return {};
    }
    *ok = true;
    return bytes;
}

// Deletes name below dirfd: a folder with everything in it, anything else as itself.
class Remover {
public:
    Remover(dev_t device, TrashProgress& progress) : device_(device), progress_(progress) {}

    // Returns true when the name is gone afterwards, also when it had already vanished. Folders
    // are handled by recursion, children first. shownPath serves only the failure messages; the
    // work goes through dirfd and name.
    bool remove(int dirfd, const QByteArray& name, const QString& shownPath)
    {
        struct stat st {};
        if (::fstatat(dirfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT || fail(shownPath, errno);
        if (!S_ISDIR(st.st_mode)) return unlink(dirfd, name, 0, shownPath);
        // A folder on another device is a mount point inside the trash. It is left alone, and the
        // false result keeps the folders above it too.
        if (st.st_dev != device_) {
            failures << QStringLiteral("%1: 別のファイルシステムなので削除しません").arg(shownPath);
            return false;
        }
        // A path-only descriptor: made without reading the folder, checked to be the folder
        // looked at above, then the folder is opened through it.
        Fd path(::openat(dirfd, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat now {};
        // Device and inode must match the first look. When the descriptor is valid but leads to a
        // different folder, no call has set errno, so ESTALE is reported.
        if (!path.valid() || ::fstat(path.get(), &now) != 0 || now.st_ino != st.st_ino ||
            now.st_dev != st.st_dev)
            return fail(shownPath, path.valid() ? ESTALE : errno);
        // Listing a folder and deleting its children takes read, write and search permission, so
        // mode 0555 becomes 0755. The change goes through /proc/self/fd because fchmod does not
        // accept an O_PATH descriptor. If it fails, the steps below report what they could not do.
        if (now.st_uid == ::geteuid() && (now.st_mode & S_IRWXU) != S_IRWXU) {
            const QByteArray self = QFile::encodeName(fdPath(path.get()));
            ::chmod(self.constData(), (now.st_mode & 07777) | S_IRWXU);
        }
        Fd dir(::openat(path.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dir.valid()) return fail(shownPath, errno);
        // Closed before the recursion, so each level of depth holds one descriptor, not two.
        path.reset();
        bool all = true;
        // remove() stands before "&& all" so that it runs for every child even after one has
        // failed. The folder itself is tried only when all children are gone, as it could not be
        // removed otherwise.
        for (const QByteArray& child : entries(dir.get()))
            all = remove(dir.get(), child, shownPath + QLatin1Char('/') + QFile::decodeName(child)) && all;
        dir.reset();
        return all && unlink(dirfd, name, AT_REMOVEDIR, shownPath);
    }

    QStringList failures;

private:
    bool unlink(int dirfd, const QByteArray& name, int flags, const QString& shownPath)
    {
        // The count starts anew with each Remover, and so with each item: 600 calls for one item
        // report progress twice, at 256 and 512.
        if (++count_ % 256 == 0) progress_.working();
        if (::unlinkat(dirfd, name.constData(), flags) == 0 || errno == ENOENT) return true;
        return fail(shownPath, errno);
    }
    bool fail(const QString& shownPath, int error)
    {
        failures << QStringLiteral("%1: %2").arg(shownPath, fileErrorText(error));
        return false;
    }

    dev_t device_;
    TrashProgress& progress_;
    int count_ = 0;
};

// Keeps the lines of directorysizes whose folder is still in files/. Written through the open
// trash folder, so the file lands in the folder that was checked.
void updateDirectorySizes(int trashFd, int filesFd, QStringList* failures)
{
    struct stat st {};
    if (::fstatat(trashFd, "directorysizes", &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return;
    bool ok = false;
    const QByteArray old = readSmallFile(trashFd, "directorysizes", kMaxDirectorySizesBytes, &ok);
    if (!ok) return;
    const QList<DirectorySize> before = parseDirectorySizes(old);
    QList<DirectorySize> kept;
    for (const DirectorySize& e : before) {
        struct stat d {};
        // When files/ could not be opened, filesFd is -1 and no line is kept.
        if (filesFd >= 0 && ::fstatat(filesFd, e.name.constData(), &d, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(d.st_mode))
            kept << e;
    }
    const QByteArray bytes = formatDirectorySizes(kept);
    // Nothing is written when the text would stay the same.
    if (bytes == old) return;
    WriteOptions options;
    options.atPath = AtPath::ReplaceLink;
    QString why;
    if (!writeFileAtomically(fdPath(trashFd, "directorysizes"), bytes, options, &why))
        *failures << QStringLiteral("directorysizes: %1").arg(why);
}

}  // namespace

QString homeTrashFolder() { return userDataFolder() + QStringLiteral("/Trash"); }

TrashLocations findTrashFolders(const QString& homeTrash, const QStringList& volumeTops, uint uid)
{
    TrashLocations where;
    QList<TrashFolder> candidates;
    // The home trash comes first, so if a volume's trash proves to be the same folder, the Home
    // entry is the one kept.
    candidates << TrashFolder{TrashFolder::Kind::Home, homeTrash, QString()};
    for (const QString& top : volumeTops) {
        // For the root volume the base is empty, which gives /.Trash-1000 and not //.Trash-1000
        // for user 1000.
        const QString base = top == QLatin1String("/") ? QString() : top;
        candidates << TrashFolder{TrashFolder::Kind::VolumeShared,
                                  base + QStringLiteral("/.Trash/") + QString::number(uid), top};
        candidates << TrashFolder{TrashFolder::Kind::VolumeOwn,
                                  base + QStringLiteral("/.Trash-") + QString::number(uid), top};
    }
    QSet<QPair<quint64, quint64>> seen;
    for (const TrashFolder& f : candidates) {
        TrashRefusal refusal{};
        bool missing = false;
        const Fd fd = openTrashFolder(f, uid, &refusal, &missing);
        if (!fd.valid()) {
            if (!missing) where.refused << RefusedTrash{f.path, refusal};
            continue;
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) continue;
        // Device and inode together identify a folder whatever path led to it.
        const QPair<quint64, quint64> id(quint64(st.st_dev), quint64(st.st_ino));
        if (seen.contains(id)) continue;  // a volume mounted twice, or the home trash again
        seen.insert(id);
        where.folders << f;
    }
    return where;
}

TrashLocations userTrashFolders()
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    QByteArray table;
    if (mounts.open(QIODevice::ReadOnly)) table = mounts.readAll();
    return findTrashFolders(homeTrashFolder(), parseMountPoints(table), ::geteuid());
}

QString TrashItem::displayName() const
{
    if (originalPath.isEmpty()) return QFile::decodeName(name);
    // "/home/u/a.txt" gives "a.txt". A path that ends in "/" has no last part, so the whole path
    // is shown.
    const QByteArray last = originalPath.mid(originalPath.lastIndexOf('/') + 1);
    return QFile::decodeName(last.isEmpty() ? originalPath : last);
}

QList<TrashItem> Trash::items() const
{
    QList<TrashItem> all;
    static const QByteArray kInfo = ".trashinfo";
    for (int i = 0; i < where_.folders.size(); ++i) {
        const TrashFolder& f = where_.folders[i];
        TrashRefusal refusal{};
        bool missing = false;
        const Fd trash = openTrashFolder(f, ::geteuid(), &refusal, &missing);
        if (!trash.valid()) continue;
        const Fd files = openSub(trash.get(), "files");
        const Fd info = openSub(trash.get(), "info");
        // Joins the two folders by name: files/a and info/a.trashinfo become one item with both
        // flags set, while an orphan has just one. The map also puts the items of a trash in order
        // of their names' bytes.
        QMap<QByteArray, TrashItem> byName;
        if (files.valid()) {
            for (const QByteArray& name : entries(files.get())) {
                TrashItem& item = byName[name];
                item.folder = i;
                item.name = name;
                item.hasFile = true;
            }
        }
        if (info.valid()) {
            for (const QByteArray& entry : entries(info.get())) {
                // An entry called just ".trashinfo" has no name before the suffix and belongs to
                // no item.
                if (!entry.endsWith(kInfo) || entry.size() == kInfo.size()) continue;
                const QByteArray name = entry.left(entry.size() - kInfo.size());
                TrashItem& item = byName[name];
                item.folder = i;
                item.name = name;
                item.hasInfo = true;
                bool ok = false;
                const QByteArray bytes = readSmallFile(info.get(), entry, kMaxTrashInfoBytes, &ok);
                // If the file cannot be read or parsed, the item keeps hasInfo without an original
                // path, so empty() still deletes the .trashinfo.
                if (const auto parsed = ok ? parseTrashInfo(bytes) : std::nullopt) {
                    item.originalPath = parsed->path;
                    // A relative path on a volume counts from its top folder: docs/a.txt under
                    // /mnt/usb becomes /mnt/usb/docs/a.txt.
                    if (!item.originalPath.startsWith('/') && !f.topDir.isEmpty())
                        item.originalPath = QFile::encodeName(f.topDir) + '/' + item.originalPath;
                }
            }
        }
        for (const TrashItem& item : std::as_const(byName)) all << item;
    }
    return all;
}

EmptyResult Trash::empty(const QList<TrashItem>& items, TrashProgress& progress) const
{
    EmptyResult result;
    static const QByteArray kInfo = ".trashinfo";
    // One slot per trash, filled when its first item comes up and kept open to the end. tried
    // stops a trash that failed to open from being tried again for each of its items.
    struct Open {
        Fd trash, files, info;
        dev_t device = 0;
        bool tried = false;
        bool touched = false;
    };
    // Sized once and never grown, so the references that folder() hands out stay valid.
    std::vector<Open> open(std::size_t(where_.folders.size()));
    auto folder = [&](int i) -> Open& {
        Open& o = open[std::size_t(i)];
        if (o.tried) return o;
        o.tried = true;
        TrashRefusal refusal{};
        bool missing = false;
        o.trash = openTrashFolder(where_.folders[i], ::geteuid(), &refusal, &missing);
        if (!o.trash.valid()) return o;
        o.files = openSub(o.trash.get(), "files");
        o.info = openSub(o.trash.get(), "info");
        struct stat st {};
        // The device of files/ is the one the Remover may not leave.
        if (o.files.valid() && ::fstat(o.files.get(), &st) == 0) o.device = st.st_dev;
        return o;
    };

    for (int n = 0; n < items.size(); ++n) {
        const TrashItem& item = items[n];
        if (!progress.item(n, items.size(), item)) {
            result.stopped = true;
            break;
        }
        // The items come from the caller, so index and name are checked before they choose a
        // folder or reach a deleting call. An item that fails is skipped without a failure line.
        if (item.folder < 0 || item.folder >= where_.folders.size() || !isTrashEntryName(item.name)) continue;
        Open& o = folder(item.folder);
        const QString shown = where_.folders[item.folder].path + QStringLiteral("/files/") +
                              QFile::decodeName(item.name);
        if (!o.trash.valid()) {
            result.failures << QStringLiteral("%1: ごみ箱を開けません").arg(shown);
            continue;
        }
        // Set before the deletion, because even one that fails halfway may have changed what
        // directorysizes should list.
        o.touched = true;
        // Starts as true so that an item with only a .trashinfo goes straight on to deleting that.
        bool gone = true;
        if (item.hasFile) {
            if (!o.files.valid()) {
                result.failures << QStringLiteral("%1: %2").arg(shown, fileErrorText(ENOTDIR));
                continue;
            }
            Remover remover(o.device, progress);
            gone = remover.remove(o.files.get(), item.name, shown);
            result.failures << remover.failures;
        }
        // The .trashinfo goes only with its file, so a failure leaves a whole entry behind.
        if (gone && item.hasInfo && o.info.valid()) {
            const QByteArray info = item.name + kInfo;
            // A .trashinfo that has already vanished is no failure.
            if (::unlinkat(o.info.get(), info.constData(), 0) != 0 && errno != ENOENT) {
                result.failures << QStringLiteral("%1: %2").arg(
                    where_.folders[item.folder].path + QStringLiteral("/info/") + QFile::decodeName(info),
                    fileErrorText(errno));
                gone = false;
            }
        }
        // Counts the item once, when none of its steps failed.
        if (gone) ++result.removed;
    }
    // Also runs after the progress asked to stop, so folders deleted until then lose their lines.
    // A trash that could not be opened was never marked as touched and is passed over.
    for (Open& o : open)
        if (o.touched) updateDirectorySizes(o.trash.get(), o.files.get(), &result.failures);
    return result;
}

}  // namespace kd::shell
