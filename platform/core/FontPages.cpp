#include "FontPages.h"

#include <QFile>
#include <QIODevice>
#include <QFileInfo>
#include <QList>

#include <sys/mman.h>

namespace kd {
namespace {

struct Mapping {
    quintptr start = 0;
    quintptr end = 0;
    bool writable = true;
    QString path;
    qint64 rssKb = -1;
    qint64 anonymousKb = -1;  // unknown counts as "has pages of its own"
    qint64 swapKb = -1;       // pages of its own that were swapped out
};

// "7f69..-7f69.. r--p 00000000 fe:00 1057177    /usr/share/fonts/.../ipagp.ttf"
bool readHeader(const QByteArray& line, Mapping& m)
{
    const int dash = line.indexOf('-');
    const int space = line.indexOf(' ');
    if (dash <= 0 || space <= dash) return false;
    bool okStart = false, okEnd = false;
    m.start = quintptr(line.left(dash).toULongLong(&okStart, 16));
    m.end = quintptr(line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16));
    if (!okStart || !okEnd || m.end <= m.start) return false;
    // The permissions, offset, device and inode, then the path (which may hold blanks).
    int at = space;
    QByteArray perms;
    for (int field = 0; field < 4; ++field) {
        while (at < line.size() && line[at] == ' ') ++at;
        const int next = line.indexOf(' ', at);
        const int stop = next < 0 ? line.size() : next;
        if (field == 0) perms = line.mid(at, stop - at);
        at = stop;
    }
    if (perms.size() < 4) return false;
    m.writable = perms.contains('w');
    while (at < line.size() && line[at] == ' ') ++at;
    m.path = QString::fromUtf8(line.mid(at)).trimmed();
    return true;
}

// "Rss:                2380 kB"
bool readField(const QByteArray& line, const char* name, qint64& value)
{
    if (!line.startsWith(name)) return false;
    const QList<QByteArray> words = line.mid(int(qstrlen(name))).simplified().split(' ');
    bool ok = false;
    const qint64 v = words.value(0).toLongLong(&ok);
    if (ok) value = v;
    return ok;
}

// The path as which() sees it: a file deleted or replaced since it was mapped is still the same
// clean pages.
QString filePath(const Mapping& m)
{
    QString path = m.path;
    if (path.endsWith(QLatin1String(" (deleted)"))) path.chop(10);
    return path;
}

bool releasable(const Mapping& m, const std::function<bool(const QString&)>& which)
{
    return !m.writable && m.anonymousKb == 0 && m.swapKb == 0 && m.rssKb > 0 && m.path.startsWith(QLatin1Char('/'))
           && which(filePath(m));
}

}  // namespace

QList<MappedRange> releasableMappings(QIODevice& smaps, const std::function<bool(const QString& path)>& which)
{
    QList<MappedRange> found;
    Mapping m;
    bool have = false;
    auto finish = [&] {
        if (have && releasable(m, which)) found.append({m.start, m.end, m.rssKb});
        have = false;
    };
    // Line by line: the whole text is some hundreds of kilobytes, more than is worth holding.
    char buffer[8192];
    for (qint64 n; (n = smaps.readLine(buffer, sizeof buffer)) > 0;) {
        const QByteArray line = QByteArray::fromRawData(buffer, int(n)).trimmed();
        if (line.isEmpty()) continue;
        qint64 value = 0;
        if (readField(line, "Rss:", value)) {
            m.rssKb = value;
        } else if (readField(line, "Anonymous:", value)) {
            m.anonymousKb = value;
        } else if (readField(line, "Swap:", value)) {
            m.swapKb = value;
        } else if (!line.contains(':') || line.indexOf(' ') < line.indexOf(':')) {
            // Not a "Name: value" line: the next mapping begins.
            finish();
            m = Mapping();
            have = readHeader(line, m);
        }
    }
    finish();
    return found;
}

MappingRelease releaseMappedFiles(QIODevice& smaps, const std::function<bool(const QString& path)>& which)
{
    MappingRelease released;
    for (const MappedRange& r : releasableMappings(smaps, which)) {
        if (::madvise(reinterpret_cast<void*>(r.start), r.end - r.start, MADV_DONTNEED) != 0) continue;
        ++released.mappings;
        released.residentKb += r.residentKb;
    }
    return released;
}

bool isFontFile(const QString& path)
{
    // Plain string tests: a regular expression would bring its library's pages in with it.
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char* font : {"ttf", "otf", "ttc", "otc", "pfb", "pfa", "pcf"})
        if (suffix == QLatin1String(font)) return true;
    // fontconfig's caches: <folder>/fontconfig/<hash>-le64.cache-<version>
    const int cache = suffix.indexOf(QLatin1String("cache-"));
    if (cache != 0 || suffix.size() == 6 || !path.contains(QLatin1String("/fontconfig/"))) return false;
    for (int i = 6; i < suffix.size(); ++i)
        if (!suffix[i].isDigit()) return false;
    return true;
}

MappingRelease releaseFontPages()
{
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return releaseMappedFiles(file, isFontFile);
}

}  // namespace kd
