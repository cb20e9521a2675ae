#pragma once
// Reading any day of the data tree as it stands, for the month index and the two searches: a
// day's page names and a page's lines, read-only (nothing is created or written back, unlike the
// store's reading of the day shown), and the day texts they show and jump to.
//
//   data folder/yyyymmdd/folvex.ini     [Page] 1 = n, [Caption] 1..n = page names
//   data folder/yyyymmdd/<name>.ini     [Row] 1 = last line, [Memo] 0..Row = the lines
//
// A missing folder, list, page file or key reads as nothing (no pages, no lines, empty text), and
// so does a file that cannot be read. Only plain files are opened: a device or a pipe under a
// page's name is treated as missing, so that a walk over the tree never waits on one.

#include "Error.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kd::diary {

// The folder name of a day from the walk's numbers: the year in decimal and the month and day as
// two digits each ("2024" "05" "07" -> "20240507"). The numbers need not make a calendar date:
// the searches walk every month through day 31.
QString walkFolderName(int year, int month, int day);

// The page names of the day folder at dayPath (with or without its final "/"): [Caption] 1 to
// [Page] 1, the count cut to the store's page limit; no pages when [Page] 1 is below 1.
QStringList readDayPages(const QString& dayPath);

// The file of a page of the day at dayPath: dayPath + name + ".ini". Empty for a name that would
// lead out of the folder ("." or "..", or one holding "/", "\" or NUL). An empty name names the
// file ".ini", which is where a page without a name would have been stored.
QString dayPageFile(const QString& dayPath, const QString& name);

// The lines of a page file as the store reads them (readPageFile): [Memo] 0 to [Row] 1, none when
// Row is below 0, missing lines empty. A file that cannot be read, or one larger than the store
// takes, has no lines here.
QStringList readPageLines(const QString& pageFile);

// A date typed as text ("2023/02/30") that names no day of the calendar: the error the user
// sees, as when a text is converted to a date.
class DateTextError : public Error {
public:
    using Error::Error;
};

// The date of year/month/day; raises DateTextError naming the text "yyyy/mm/dd" when the three
// make no calendar date.
QDate dateOf(int year, int month, int day);
// The text "yyyy/mm/dd" of the three numbers (day and month with a leading zero).
QString dateText(int year, int month, int day);

}  // namespace kd::diary
