#pragma once
// The desktop's list of recently used documents: $XDG_DATA_HOME/recently-used.xbel, an XBEL file
// of bookmarks that the desktop's programs read and write.
//
//   readRecentBookmarks(bytes) ──> the documents listed (their href), or nothing when the bytes
//       are not such a list
//   clearRecentDocuments(file) ──> the file rewritten as an empty list, at once (a temporary
//       file renamed over the old one, so the list is whole at every moment); a missing file, or
//       one that is an empty list already, stays as it is

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kd::shell {

// Larger lists are not read (the desktop keeps them far smaller).
constexpr qint64 kMaxRecentFileBytes = 32 * 1024 * 1024;

QString recentDocumentsFile();  // userDataFolder()/recently-used.xbel

// The hrefs of the list's bookmarks, in order; nothing when the bytes are not well-formed XML
// with an <xbel> root.
std::optional<QStringList> readRecentBookmarks(const QByteArray& bytes);

// An empty list, as the desktop writes one.
QByteArray emptyRecentDocuments();

struct ClearResult {
    bool ok = true;
    bool changed = false;  // the file was rewritten
    QString error;         // why not, when !ok
};
ClearResult clearRecentDocuments(const QString& file);

}  // namespace kd::shell
