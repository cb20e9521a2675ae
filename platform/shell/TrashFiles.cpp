/*
 * Turns the raw bytes of a trash info, a folder size list and a mount table into checked values,
 * and writes the size list back. The readers share one line splitter. A bad line in the size list
 * or the mount table is skipped, while a trash info without its group or a usable path gives
 * nothing at all. Escapes are decoded before a name or path is checked, so the checks see the
 * final bytes.
 */
#include "TrashFiles.h"

#include <QSet>

namespace kd::shell {
namespace {

QList<QByteArray> lines(const QByteArray& bytes)
{
    // A closing newline leaves an empty last item, and so does empty input; the callers drop such
    // lines themselves.
    QList<QByteArray> out = bytes.split('\n');
    for (QByteArray& l : out)
        if (l.endsWith('\r')) l.chop(1);
    return out;
}

bool parseCount(const QByteArray& text, qint64* value)
{
    // Eighteen digits reach at most 999999999999999999, which fits a qint64, so the conversion
    // cannot overflow. On failure the value is left untouched.
    if (text.isEmpty() || text.size() > 18) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    *value = text.toLongLong();
    return true;
}

// "\040" and the like: the octal escapes of /proc/self/mounts.
QByteArray unescapeOctal(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool octal = digits.size() == 3;
            for (char d : digits) octal = octal && d >= '0' && d <= '7';
            if (octal) {
                // Three octal digits can reach 777, which is 511, so the mask keeps one byte. For
                // "\040" the byte is 32, a blank.
                out.append(char(digits.toInt(nullptr, 8) & 0xFF));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

}  // namespace

std::optional<TrashInfo> parseTrashInfo(const QByteArray& bytes)
{
    if (bytes.size() > kMaxTrashInfoBytes) return std::nullopt;
    bool header = false;
    bool inGroup = false;
    std::optional<QByteArray> path;
    QDateTime date;
    for (const QByteArray& raw : lines(bytes)) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            // A second "[Trash Info]" finds the header already seen, so its keys are passed over
            // like those of a foreign group.
            inGroup = line == "[Trash Info]" && !header;
            if (!header && !inGroup) return std::nullopt;  // the group comes first
            header = true;
            continue;
        }
        if (!header) return std::nullopt;
        if (!inGroup) continue;
        const int eq = line.indexOf('=');
        if (eq <= 0) continue;
        const QByteArray key = line.left(eq).trimmed();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key == "Path" && !path) {
            path = QByteArray::fromPercentEncoding(value);
        } else if (key == "DeletionDate" && !date.isValid()) {
            date = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
            // Changes only how the time is read, not its clock digits.
            date.setTimeSpec(Qt::LocalTime);
        }
    }
    if (!path || path->isEmpty() || path->contains('\0')) return std::nullopt;
    return TrashInfo{*path, date};
}

bool isTrashEntryName(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

QList<DirectorySize> parseDirectorySizes(const QByteArray& bytes)
{
    QList<DirectorySize> out;
    for (const QByteArray& line : lines(bytes)) {
        const int a = line.indexOf(' ');
        const int b = a < 0 ? -1 : line.indexOf(' ', a + 1);
        if (b < 0) continue;
        DirectorySize e;
        // In "4096 1700000000 a%20b" the blanks are at 4 and 15, which gives 4096, the ten digits
        // between them, and the rest as the name.
        if (!parseCount(line.left(a), &e.size) || !parseCount(line.mid(a + 1, b - a - 1), &e.mtime))
            continue;
        e.name = QByteArray::fromPercentEncoding(line.mid(b + 1));
        // Checked after decoding, since "a%2Fb" holds no slash until then.
        if (!isTrashEntryName(e.name)) continue;
        out.append(e);
    }
    return out;
}

QByteArray formatDirectorySizes(const QList<DirectorySize>& entries)
{
    QByteArray out;
    for (const DirectorySize& e : entries) {
        if (!isTrashEntryName(e.name) || e.size < 0 || e.mtime < 0) continue;
        // Percent-encoding turns a newline in a name into "%0A", so one entry stays one line.
        out += QByteArray::number(e.size) + ' ' + QByteArray::number(e.mtime) + ' ' +
               e.name.toPercentEncoding() + '\n';
    }
    return out;
}

QStringList parseMountPoints(const QByteArray& mounts)
{
    static const QSet<QByteArray> kernelOwn = {
        "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore",
        "debugfs", "tracefs", "configfs", "fusectl", "mqueue", "hugetlbfs", "binfmt_misc",
        "autofs", "bpf", "efivarfs", "rpc_pipefs", "nsfs", "selinuxfs", "ramfs", "nfsd"};
    QStringList out;
    for (const QByteArray& line : lines(mounts)) {
        // The fields are device, mount point and type. Blanks inside a mount point come as "\040",
        // so they survive this split and are decoded only afterwards.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3) continue;
        if (kernelOwn.contains(fields[2])) continue;
        const QByteArray point = unescapeOctal(fields[1]);
        if (!point.startsWith('/') || point.contains('\0')) continue;
        const QString p = QString::fromUtf8(point);
        if (!out.contains(p)) out << p;
    }
    return out;
}

}  // namespace kd::shell
