#pragma once
// Letting go of the pages of the font files this process has mapped.
//
// FreeType maps each font file whole and reads a glyph straight out of the mapping. The kernel
// maps the file's pages in around every page read (64 KB at a time), so laying out one page of
// Japanese headlines leaves some 2 MB of IPAPGothic's glyph table mapped, long after the glyphs
// are in Qt's caches. Those pages are clean copies of the file: let go, they stay in the page
// cache, and the next read of a glyph maps them in again.
//
//   releaseFontPages() ──/proc/self/smaps──> each mapping of a font file (or of fontconfig's
//       cache), read-only, with no private page in it ──madvise(MADV_DONTNEED)──> unmapped pages
//
// A mapping that can be written, or that holds a page of its own (one written before it was made
// read-only, in memory or swapped out), is never touched: letting go of such a page would lose
// what was written. The font
// files are opened and closed on the GUI thread, the one that calls this, so the mappings it finds
// stay as they are until it returns.

#include <QString>

#include <functional>

class QIODevice;

namespace kd::news {

struct MappingRelease {
    int mappings = 0;      // how many mappings were let go of
    qint64 residentKb = 0; // how much of them was in memory just before
};

// The mappings of files for which which(path) holds, as smaps describes them (/proc/self/smaps,
// open for reading).
MappingRelease releaseMappedFiles(QIODevice& smaps, const std::function<bool(const QString& path)>& which);

// Whether path is a font file or one of fontconfig's caches of the font folders.
bool isFontFile(const QString& path);

// Lets go of this process's mapped font files, as above.
MappingRelease releaseFontPages();

}  // namespace kd::news
