/*
 * Works out how much room a destination has and whether its path is acceptable, for a folder that
 * may not exist yet. UpdateSpaceLabels gets the free bytes through the diskFree function it is
 * given, DiskFree by default, so the comparison and the texts can be run without a real disk.
 * IsValidFolderPath looks at the text alone and never asks the file system. Nothing is kept
 * between calls.
 */
#include "Destination.h"

#include "Helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/statvfs.h>

namespace kd::setup {

qint64 DiskFree(const QString& path)
{
    if (!QDir::isAbsolutePath(path)) return -1;
    QString folder = QDir::cleanPath(path);
    // For "/opt/a/b" with only "/opt" present this climbs to "/opt/a", then "/opt". The root is
    // its own parent, so the comparison below ends the loop.
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder) return -1;
        folder = parent;
    }
    struct statvfs fs;
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0) return -1;
    // f_bavail leaves out blocks reserved for the superuser, and it counts in units of f_frsize,
    // not f_bsize.
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

SpaceLabels UpdateSpaceLabels(const QString& path, quint64 need, qint64 uninstallerBytes,
                              const DiskFreeFunction& diskFree)
{
    SpaceLabels labels;
    const qint64 free = QDir::isAbsolutePath(path) ? diskFree(path) : 0;
    // Clamped before the cast, as a larger need would turn negative and seem to fit on any disk.
    const qint64 needed = qint64(std::min<quint64>(need, quint64(INT64_MAX)));
    if (free < needed) {
        labels.red = true;
        // Only an exact 0, which a relative path also gives, counts as no space. A failed query
        // gives -1 and so SpaceShort, even when need is 0.
        labels.state = free == 0 ? SpaceNone : SpaceShort;
    } else {
        labels.state = SpaceEnough;
    }
    const auto kb = [](qint64 kilobytes) {
        return FormatNumber(quint64(std::max<qint64>(0, kilobytes)), 21, QLatin1Char(' '), true);
    };
    // Rounds up, so 1 byte shows as 1 KB and 1025 bytes as 2 KB; the other two figures round down.
    const qint64 uninstallerKB = (std::max<qint64>(0, uninstallerBytes) + 1023) / 1024;
    labels.freeText = QStringLiteral("空き容量：  %1 KB").arg(kb(free / 1024));
    labels.needText = QStringLiteral("必要容量：  %1 KB").arg(kb(needed / 1024 + uninstallerKB));
    return labels;
}

bool IsValidFolderPath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/'))) return false;
    static const QString forbidden = QStringLiteral("*?\"<>|:\\");
    for (int i = 0; i < path.size(); ++i) {
        const QChar ch = path[i];
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F || forbidden.contains(ch)) return false;
        // A single "/" at the end passes, and so does "/" alone.
        if (ch == QLatin1Char('/') && i + 1 < path.size() && path[i + 1] == QLatin1Char('/'))
            return false;
    }
    // Compares whole names, so "/a/..b" passes and "/a/../b" does not. The empty parts from the
    // first and last "/" match neither.
    for (const QString& name : path.split(QLatin1Char('/')))
        if (name == QLatin1String(".") || name == QLatin1String("..")) return false;
    return true;
}

}  // namespace kd::setup
