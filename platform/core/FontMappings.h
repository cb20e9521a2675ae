#pragma once
// The font files a process has mapped into memory, from the text of /proc/<pid>/maps.
//
// FreeType maps a font file whole. Measuring a face once (its character map, the reference
// glyphs the hinter sizes its zones on) reads pages all over the file that drawing text never
// reads again; the platform gives those pages back once the first window is drawn
// (kd::Application). Only read-only private mappings are listed: their pages are the file's own,
// and a page given back is read from the file again when it is next used.

#include <QByteArray>
#include <QList>

namespace kd {

struct MappedRange {
    quintptr start = 0;
    quintptr end = 0;  // one past the last byte
    bool operator==(const MappedRange& o) const { return start == o.start && end == o.end; }
};

// The ranges of read-only private mappings of files named as fonts (.ttf, .otf, .ttc, .otc,
// .pfb, .pfa; any case). Lines that are not mappings of that kind are skipped.
QList<MappedRange> fontFileMappings(const QByteArray& maps);

}  // namespace kd
