/*
 * Reads the desktop's list of recent documents and replaces it with an empty one.
 * clearRecentDocuments uses readRecentBookmarks to tell a list that is already empty from one that
 * has entries or cannot be read, and rewrites the file in the latter two cases.
 */
#include "RecentDocuments.h"

#include "FileWrite.h"
#include "ShellFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace kd::shell {

QString recentDocumentsFile() { return userDataFolder() + QStringLiteral("/recently-used.xbel"); }

std::optional<QStringList> readRecentBookmarks(const QByteArray& bytes)
{
    if (bytes.size() > kMaxRecentFileBytes) return std::nullopt;
    QXmlStreamReader xml(bytes);
    QStringList hrefs;
    bool root = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // The first element decides: any root other than xbel ends the reading with nothing.
        if (!root) {
            if (xml.name() != QLatin1String("xbel")) return std::nullopt;
            root = true;
        } else if (xml.name() == QLatin1String("bookmark")) {
            // A bookmark without an href still adds an empty string, so the list does not count as
            // empty.
            hrefs << xml.attributes().value(QLatin1String("href")).toString();
        }
    }
    if (xml.hasError() || !root) return std::nullopt;
    return hrefs;
}

QByteArray emptyRecentDocuments()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xbel version=\"1.0\"\n"
           "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
           "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
           ">\n"
           "</xbel>\n";
}

ClearResult clearRecentDocuments(const QString& file)
{
    ClearResult r;
    QFile old(file);
    // A missing file returns the defaults: ok, and not changed.
    if (!old.exists()) return r;
    // A list that reads as empty is left alone; anything else, a damaged file too, is replaced.
    if (old.open(QIODevice::ReadOnly) && old.size() <= kMaxRecentFileBytes) {
        const auto hrefs = readRecentBookmarks(old.readAll());
        // An absent result means unreadable, not empty, so both tests are needed before leaving
        // the file alone.
        if (hrefs && hrefs->isEmpty()) return r;
    }
    old.close();
    const QByteArray bytes = emptyRecentDocuments();
    if (!writeFileAtomically(file, bytes, FileAccess::Shared, &r.error)) {
        r.ok = false;
        return r;
    }
    r.changed = true;
    return r;
}

}  // namespace kd::shell
