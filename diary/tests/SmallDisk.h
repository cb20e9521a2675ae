#pragma once
// A small disk of the test's own: a tmpfs of the given size mounted on a new temporary folder, to
// fill up and to find full as a real disk is (statvfs, ENOSPC), and unmounted when it goes. It
// needs the right to mount file systems (root, as the tests run); without it the test is skipped.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kd::diary::testing {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes)
    {
        QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/kd-small-disk-XXXXXX";
        if (!::mkdtemp(folder.data())) return;
        folder_ = folder;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
        if (!mounted_) error_ = errno;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
        if (!folder_.isEmpty()) ::rmdir(folder_.constData());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return mounted_; }
    QString why() const { return QStringLiteral("cannot mount a tmpfs (%1)").arg(QString::fromLocal8Bit(strerror(error_))); }
    QString path() const { return QFile::decodeName(folder_); }

    // The bytes a user may still write there.
    qint64 freeBytes() const
    {
        struct statvfs v {};
        return ::statvfs(folder_.constData(), &v) == 0 ? qint64(v.f_bavail) * qint64(v.f_frsize) : -1;
    }

    // Writes a file of zeros at name until no more than leave bytes are free (a full disk for 0).
    void fill(const QString& name, qint64 leave = 0)
    {
        const int fd = ::open(QFile::encodeName(path() + QLatin1Char('/') + name).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const QByteArray block(4096, '\0');
        while (freeBytes() > leave)
            if (::write(fd, block.constData(), size_t(block.size())) <= 0) break;
        ::close(fd);
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
    int error_ = 0;
};

}  // namespace kd::diary::testing
