/*
 * Cuts the maps text at newlines and tests each line on its own, keeping the ranges that pass in
 * the order of the text.
 */
#include "FontMappings.h"

namespace kd {
namespace {

bool isFontFileName(const QByteArray& path)
{
    static const char* const kinds[] = {".ttf", ".otf", ".ttc", ".otc", ".pfb", ".pfa"};
    const QByteArray lower = path.toLower();
    for (const char* kind : kinds)
        if (lower.endsWith(kind)) return true;
    return false;
}

// "start-end perms offset dev inode   path": the path is the rest of the line after the fifth
// field, and may hold spaces.
bool parseLine(const QByteArray& line, MappedRange* range)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    // A mapping without a path, such as anonymous memory, has only five fields and stops here.
    if (fields.size() < 6 || fields.at(1) != "r--p") return false;
    int at = 0;
    // Walks the raw line, because simplified() would shrink a run of spaces inside the path to
    // one.
    for (int field = 0; field < 5; ++field) {
        while (at < line.size() && line.at(at) == ' ') ++at;
        while (at < line.size() && line.at(at) != ' ') ++at;
    }
    const QByteArray path = line.mid(at).trimmed();
    if (!path.startsWith('/') || !isFontFileName(path)) return false;

    const QList<QByteArray> bounds = fields.at(0).split('-');
    if (bounds.size() != 2) return false;
    bool startOk = false;
    bool endOk = false;
    // Written before the checks are done, so range holds meaningful bounds only when true is
    // returned.
    range->start = bounds.at(0).toULongLong(&startOk, 16);
    range->end = bounds.at(1).toULongLong(&endOk, 16);
    return startOk && endOk && range->start < range->end;
}

}  // namespace

QList<MappedRange> fontFileMappings(const QByteArray& maps)
{
    QList<MappedRange> ranges;
    for (const QByteArray& line : maps.split('\n')) {
        // Fresh for each line, so a failed parse leaves nothing behind.
        MappedRange range;
        if (parseLine(line, &range)) ranges << range;
    }
    return ranges;
}

}  // namespace kd
