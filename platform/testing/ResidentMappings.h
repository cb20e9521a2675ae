#pragma once
// For tests: how much of what a process has mapped is in its memory now, from /proc/<pid>/smaps.
// Read here on its own, not through FontPages.h, so that a fault in that reading shows.

#include "FontPages.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <functional>

namespace kd::testing {

struct SeenMapping {
    quintptr start = 0;
    QByteArray permissions;  // "r--p"
    QString path;            // empty for anonymous memory; without " (deleted)"
};

struct Resident {
    int mappings = 0;      // mappings counted (-1: smaps cannot be read, the process has ended)
    qint64 kilobytes = 0;  // of them in memory
};

// The mappings of process pid ("self" for this one) for which which() holds.
inline Resident residentMappings(const std::function<bool(const SeenMapping&)>& which,
                                 const QString& pid = QStringLiteral("self"))
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly)) return {-1, 0};
    Resident r;
    bool inside = false;
    for (QByteArray line; !(line = smaps.readLine()).isEmpty();) {
        // A mapping's first line ("start-end perms offset dev inode path"), then its figures
        // ("Rss:   12 kB").
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 5 && words[0].contains('-') && !words[0].endsWith(':')) {
            SeenMapping m;
            m.start = quintptr(words[0].left(words[0].indexOf('-')).toULongLong(nullptr, 16));
            m.permissions = words[1];
            m.path = QString::fromUtf8(words.mid(5).join(' '));
            if (m.path.endsWith(QLatin1String(" (deleted)"))) m.path.chop(10);
            inside = which(m);
            if (inside) ++r.mappings;
        } else if (inside && words[0] == "Rss:") {
            r.kilobytes += words.value(1).toLongLong();
        }
    }
    return r;
}

// The mappings of font files (and fontconfig's caches) that cannot be written.
inline Resident residentFonts(const QString& pid = QStringLiteral("self"))
{
    return residentMappings(
        [](const SeenMapping& m) { return !m.permissions.contains('w') && isFontFile(m.path); }, pid);
}

// The mapping that starts at address (-1 kB: there is none).
inline qint64 residentKbAt(const void* address)
{
    const Resident r = residentMappings([&](const SeenMapping& m) { return m.start == quintptr(address); });
    return r.mappings > 0 ? r.kilobytes : -1;
}

}  // namespace kd::testing
