#pragma once
// Submenus that a program adds to the applications menu of the user, as freedesktop menus let an
// installed program add them (and as xdg-desktop-menu writes them):
//
//   mergedMenusFolder()/<id>.menu          a menu file with one <Menu> for each level of the
//                                          submenu, outermost first; the innermost includes its
//                                          entries by their desktop-file ids (the names of their
//                                          files in applicationsMenuFolder())
//   desktopDirectoriesFolder()/<id>.directory   what the menu shows for a level: its name and
//                                          icon
//
// A level's id is its <Name> in the menu file and the name of its ".directory" file; the
// innermost level's id also names the menu file. Submenus of the same ids merge, so two menu
// files whose paths share their outer levels share those levels in the menu.
//
// Adding an entry rewrites the submenu's menu file with the entries it held and the new one;
// taking one out rewrites it without it. A submenu none of whose entries is left (taken out, or
// its file gone) loses its menu file, and each of its ".directory" files that no menu file
// in mergedMenusFolder() names any more. Nothing else in those folders is touched: another
// program's menu files stay as they are.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kd::shell {

struct MenuLevel {
    QString id;    // a file name without extension: letters, digits, "-", "_" and "."
    QString name;  // what the menu shows
    QString icon;  // an icon name or an absolute picture path; empty for none
};

// The menu file of the levels (at least one) including entryIds, as UTF-8 XML.
QByteArray mergedMenuText(const QList<MenuLevel>& levels, const QStringList& entryIds);
// What a menu file names: the desktop-file ids its <Filename> elements include (names of
// ".desktop" files, without "/") and the ".directory" files its <Directory> elements name (file
// names without "/"), each once, in their order. Both empty for text that is no menu file.
struct MergedMenu {
    QStringList entryIds;
    QStringList directories;
};
MergedMenu readMergedMenu(const QByteArray& text);

// Puts entryId into the submenu of levels (nothing for no levels): writes the ".directory" file
// of every level, then the menu file. False, with error saying why, when a file could not be
// written; the menu file is then as it was.
bool addMenuEntry(const QList<MenuLevel>& levels, const QString& entryId, QString* error = nullptr);
// Takes entryId out of the submenu of levels, and the submenu's files with its last entry.
void removeMenuEntry(const QList<MenuLevel>& levels, const QString& entryId);

}  // namespace kd::shell
