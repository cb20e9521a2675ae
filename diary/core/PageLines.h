#pragma once
// The text of a page as its page file holds it: [Row] 1 and the lines in [Memo].
//
//   [Row]
//   1=2                  the number of lines minus 1 (-1 for an empty page)
//   Quoted=1             only when a line below stands in double quotes (see below)
//   [Memo]
//   0=今日は晴れ
//   1="  字下げした行"
//   2=a=b
//
// Reading. Lines 0 to Row are read, each from the first entry of its number; a missing one is an
// empty line, and entries above Row (left by a longer text of an older program) are not read.
// A Row that no page has (missing, not a whole number, below -1, or more lines than the editor
// takes) is a damaged count: then the lines that are there are read, 0 up to the highest number
// present, so that the page is never shown, and saved, empty because of its count.
//
// Quoted lines. An INI reader trims every value, so a line that begins or ends with a blank, a
// tab or another character up to U+0020 would lose it. Such a line is written in double quotes,
// which the trimming leaves alone, and the file is marked with [Row] Quoted=1. In a marked file
// every value that begins and ends with `"` (two characters at least) stands for the text between
// them; so a line that itself begins and ends with `"` is quoted too (""引用"" for "引用"). A file
// without the mark (every file of the Windows versions, and ours while no line needs quotes) reads
// exactly as it always did, quotes and all. A reader that knows nothing of the mark shows a
// quoted line with its quotes around its blanks.
//
// Writing. [Row] 1 and lines 0 to n-1 are written, each in place where its entry stands, so a line
// that did not change keeps its bytes. [Memo] then holds exactly the page's lines: entries above
// the last line, repeated entries, and any other line of the section go, so that text deleted from
// the page does not stay in its file.

#include "IniFile.h"

#include <QStringList>

namespace kd::diary {

// Limits that keep a damaged file from eating the machine: a page longer than the editor takes
// is treated as a broken page.
constexpr int kMaxPageLines = 1000000;
constexpr qint64 kMaxPageChars = 64LL * 1024 * 1024;

struct StoredLines {
    QStringList lines;
    bool tooLarge = false;  // more than the editor takes (lines is then empty)
};

// The page's lines from a page file read into ini.
StoredLines readStoredLines(const IniFile& ini);

// Writes lines as the page's text into ini, as above.
void writeStoredLines(IniFile& ini, const QStringList& lines);

}  // namespace kd::diary
