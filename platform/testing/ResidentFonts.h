#pragma once
// For tests: how much of the font files mapped into a process is in its memory now.

#include "FontMappings.h"

#include <QFile>
#include <QString>

namespace kd::testing {

struct ResidentFonts {
    int mappings = 0;          // font files mapped
    qint64 kilobytes = 0;      // of them in memory
};

// Of process pid ("self" for this one); mappings -1 when its maps cannot be read (it has ended).
inline ResidentFonts residentFonts(const QString& pid = QStringLiteral("self"))
{
    QFile mapsFile(QStringLiteral("/proc/%1/maps").arg(pid));
    QFile smapsFile(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!mapsFile.open(QIODevice::ReadOnly) || !smapsFile.open(QIODevice::ReadOnly)) return {-1, 0};
    const QList<MappedRange> fonts = fontFileMappings(mapsFile.readAll());
    ResidentFonts r;
    r.mappings = int(fonts.size());
    bool inFont = false;
    for (const QByteArray& line : smapsFile.readAll().split('\n')) {
        // A mapping's first line ("start-end perms ..."), then its figures ("Rss:   12 kB").
        if (!line.isEmpty() && !line.endsWith(" kB") && line.contains('-')) {
            const QList<MappedRange> mapping = fontFileMappings(line);
            inFont = !mapping.isEmpty() && fonts.contains(mapping.first());
        }
        if (inFont && line.startsWith("Rss:")) r.kilobytes += line.mid(4).trimmed().split(' ').first().toLongLong();
    }
    return r;
}

}  // namespace kd::testing
