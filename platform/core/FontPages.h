#pragma once
// Letting go of the pages of the font files this process has mapped.
//
// FreeType maps each font file whole and reads a glyph straight out of the mapping. Measuring a
// face once (its character map, the reference glyphs the hinter sizes its zones on) reads pages
// all over the file that drawing text never reads again, and the kernel maps the file's pages in
// around every page read (64 KB at a time): laying out one page of Japanese text leaves some 2 MB
// of IPAPGothic's glyph table mapped, long after the glyphs are in Qt's caches. Those pages are
// clean copies of the file: let go, they stay in the page cache, and the next read of a glyph
// maps them in again.
//
//   releaseFontPages() ──/proc/self/smaps──> releasableMappings: each mapping of a font file (or
//       of fontconfig's cache), read-only, with no page of its own ──madvise(MADV_DONTNEED)──>
//       unmapped pages
//
// Every program does it once, right after its first window is drawn (kd::Application); the news
// ticker again whenever its windows change (its MemoryRelease).
//
// A mapping that can be written, or that holds a page of its own (one written before it was made
// read-only, in memory or swapped out), is never touched: letting go of such a page would lose
// what was written. The font files are opened and closed on the GUI thread, the one that calls
// this, so the mappings it finds stay as they are until it returns.

#include <QList>
#include <QString>

#include <functional>

class QIODevice;

namespace kd {

struct MappedRange {
    quintptr start = 0;
    quintptr end = 0;       // one past the last byte
    qint64 residentKb = 0;  // in memory when smaps was read
    bool operator==(const MappedRange& o) const
    {
        return start == o.start && end == o.end && residentKb == o.residentKb;
    }
};

// The mappings that smaps (the text of /proc/<pid>/smaps, open for reading) describes as
// read-only mappings, with pages in memory and none of their own, of files for which which(path)
// holds. The path of a file deleted or replaced since it was mapped is given without its
// " (deleted)". Lines that are not of a mapping are skipped.
QList<MappedRange> releasableMappings(QIODevice& smaps, const std::function<bool(const QString& path)>& which);

struct MappingRelease {
    int mappings = 0;      // how many mappings were let go of
    qint64 residentKb = 0; // how much of them was in memory just before
};

// Lets go of this process's releasableMappings(smaps, which).
MappingRelease releaseMappedFiles(QIODevice& smaps, const std::function<bool(const QString& path)>& which);

// Whether path is a font file or one of fontconfig's caches of the font folders.
bool isFontFile(const QString& path);

// Lets go of this process's mapped font files, as above.
MappingRelease releaseFontPages();

}  // namespace kd
