#pragma once
// How much of what this process has mapped is in memory, from /proc/self/smaps.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <functional>

namespace kd::news::testing {

// The Rss, in kB, of the mappings for which which(permissions, path) holds ("r-xp",
// "/usr/lib/.../libQt6Network.so.6.4.2"; an empty path for anonymous memory); -1 when smaps
// cannot be read.
inline qint64 residentKb(const std::function<bool(const QByteArray& permissions, const QByteArray& path)>& which)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return -1;
    qint64 kb = 0;
    bool inside = false;
    for (QByteArray line; !(line = smaps.readLine()).isEmpty();) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 5 && words[0].contains('-') && !words[0].endsWith(':'))
            inside = which(words[1], words.size() > 5 ? words[5] : QByteArray());
        else if (inside && words[0] == "Rss:")
            kb += words.value(1).toLongLong();
    }
    return kb;
}

}  // namespace kd::news::testing
