/*
 * Keeps submenus of the user's applications menu by rewriting their small XML files whole. Adding
 * and removing an entry both read the present menu file back with readMergedMenu, drop the ids
 * whose desktop entry is gone, change the list and write the result of mergedMenuText atomically.
 * The files on disk are the only state between calls. Order matters in both directions: an
 * addition writes the menu file last, and a removal deletes it before looking for unused
 * ".directory" files.
 */
#include "DesktopMenu.h"

#include "DesktopEntry.h"
#include "FileWrite.h"
#include "ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace kd::shell {
namespace {

// A menu file of ours is a few hundred bytes; a larger file in its place is read as no menu.
constexpr qint64 kMaxMenuFileSize = 1024 * 1024;

const QString kMenuSuffix = QStringLiteral(".menu");
const QString kDirectorySuffix = QStringLiteral(".directory");

// levels must not be empty, since last() has no element to give then; both callers return early
// for an empty list.
QString menuFilePath(const QList<MenuLevel>& levels)
{
    return mergedMenusFolder() + QLatin1Char('/') + levels.last().id + kMenuSuffix;
}

QString directoryFilePath(const QString& fileName)
{
    return desktopDirectoriesFolder() + QLatin1Char('/') + fileName;
}

// A file name that stays in its folder, with the given ending.
bool isFileName(const QString& name, const QString& suffix)
{
    // The size test refuses a bare suffix: ".desktop" alone names no entry. Refusing "/" matters
    // because the callers append the name to a folder path.
    if (name.size() <= suffix.size() || !name.endsWith(suffix) || name.contains(QLatin1Char('/')))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x20; });
}

MergedMenu readMenuFile(const QString& path)
{
    const QFileInfo info(path);
    // A missing, oversized or unopenable file gives an empty menu, so callers see it as one
    // without entries that names no directories.
    if (!info.isFile() || info.size() > kMaxMenuFileSize) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return readMergedMenu(file.read(kMaxMenuFileSize));
}

// The entries of the submenu whose desktop entries are still there.
QStringList liveEntries(const QString& menuFile)
{
    QStringList live;
    for (const QString& id : readMenuFile(menuFile).entryIds)
        if (QFileInfo::exists(applicationsMenuFolder() + QLatin1Char('/') + id)) live << id;
    return live;
}

// Whether a menu file in mergedMenusFolder() names the ".directory" file.
bool directoryInUse(const QString& fileName)
{
    const QDir folder(mergedMenusFolder());
    for (const QString& menu : folder.entryList({QLatin1Char('*') + kMenuSuffix}, QDir::Files))
        if (readMenuFile(folder.filePath(menu)).directories.contains(fileName)) return true;
    return false;
}

}  // namespace

QByteArray mergedMenuText(const QList<MenuLevel>& levels, const QStringList& entryIds)
{
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("Menu"));
    xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("Applications"));
    // Each level's element stays open so that the next one nests in it. Levels a and b give
    // Applications > a > b, with the Include inside b.
    for (const MenuLevel& level : levels) {
        xml.writeStartElement(QStringLiteral("Menu"));
        xml.writeTextElement(QStringLiteral("Name"), level.id);
        xml.writeTextElement(QStringLiteral("Directory"), level.id + kDirectorySuffix);
    }
    xml.writeStartElement(QStringLiteral("Include"));
    for (const QString& id : entryIds) xml.writeTextElement(QStringLiteral("Filename"), id);
    xml.writeEndElement();
    // Closes one element for each level left open above; the call after the loop closes the outer
    // Applications menu.
    for (int i = 0; i < levels.size(); ++i) xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

MergedMenu readMergedMenu(const QByteArray& text)
{
    MergedMenu menu;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        // Elements are matched by name at any depth, so the nesting itself is not checked.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const bool entry = xml.name() == QLatin1String("Filename");
        if (!entry && xml.name() != QLatin1String("Directory")) continue;
        const QString value = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        QStringList& list = entry ? menu.entryIds : menu.directories;
        if (isFileName(value, entry ? QStringLiteral(".desktop") : kDirectorySuffix) &&
            !list.contains(value))
            list << value;
    }
    // An error anywhere discards what was gathered before it, so a damaged file never yields half
    // a list.
    if (xml.hasError()) return {};
    return menu;
}

bool addMenuEntry(const QList<MenuLevel>& levels, const QString& entryId, QString* error)
{
    if (levels.isEmpty()) return true;
    for (const QString& folder : {desktopDirectoriesFolder(), mergedMenusFolder()}) {
        if (makeFolders(folder, FileAccess::Shared)) continue;
        if (error) *error = QStringLiteral("フォルダ %1 を作成できませんでした。").arg(folder);
        return false;
    }
    // The menu file comes after these, so a failure here returns while the old menu file is still
    // untouched.
    for (const MenuLevel& level : levels)
        if (!writeFileAtomically(directoryFilePath(level.id + kDirectorySuffix),
                                 directoryEntryText(level.name, level.icon), FileAccess::Shared, error))
            return false;
    const QString menuFile = menuFilePath(levels);
    QStringList entries = liveEntries(menuFile);
    // An id already listed keeps its place, so adding it twice leaves one entry.
    if (!entries.contains(entryId)) entries << entryId;
    return writeFileAtomically(menuFile, mergedMenuText(levels, entries), FileAccess::Shared, error);
}

void removeMenuEntry(const QList<MenuLevel>& levels, const QString& entryId)
{
    if (levels.isEmpty()) return;
    const QString menuFile = menuFilePath(levels);
    QStringList entries = liveEntries(menuFile);
    entries.removeAll(entryId);
    // While entries remain the submenu is still shown, so its ".directory" files stay.
    if (!entries.isEmpty()) {
        writeFileAtomically(menuFile, mergedMenuText(levels, entries), FileAccess::Shared);
        return;
    }
    // This file must go before the loop below: directoryInUse reads the menu files still in the
    // folder, and this one would keep all its own levels in use. If another menu file names the
    // outer level, that level's ".directory" file stays and the inner one's goes.
    if (QFileInfo(menuFile).isFile()) QFile::remove(menuFile);
    for (const MenuLevel& level : levels) {
        const QString fileName = level.id + kDirectorySuffix;
        const QString path = directoryFilePath(fileName);
        if (QFileInfo(path).isFile() && !directoryInUse(fileName)) QFile::remove(path);
    }
}

}  // namespace kd::shell
