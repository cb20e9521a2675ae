#pragma once
// Shortcuts: desktop entries on the desktop and in the applications menu, in place of shell links.
//
//   CreateShortcut  MakeShortcutPath names the entry; WriteShellLink writes it (Exec or URL, Path,
//                   Icon, Categories); an entry of the applications menu is then listed in the
//                   submenu of its shortcut folder (ShortcutMenuLevels)
//   DeleteShortcut  the same entry deleted, and taken out of its submenu, which goes with its last
//                   entry
//
// Both uninstallers delete by the same names that the install made, so that exactly its entries
// and submenu files go.

#include "Engine.h"
#include "InstallerOption.h"

#include <QString>
#include <QStringList>

namespace kd::setup {

// What a shortcut shows besides its name, and where menus file it.
struct ShortcutLook {
    QString IconFile;        // absolute path of its picture; left out when no file is there
    QStringList Categories;  // its menu categories ("Utility", "Office"...), for a program
};
// The look the setup INI file gives a shortcut: icon, a path below installFolder (empty for
// none), and categories, a list separated by ";".
ShortcutLook ShortcutLookOf(const QString& installFolder, const QString& icon,
                            const QString& categories);

// A shortcut of kind 0 (desktop) or 1 (applications menu, in the submenu folder) named name, to
// target. Shows "ショートカットの作成に失敗しました." and returns false when it cannot be made; no
// entry of it is left then.
bool CreateShortcut(Engine& engine, const QString& target, int kind, const QString& folder,
                    const QString& name, const ShortcutLook& look = {});
// Writes the desktop entry linkPath named name for target, started with arguments in
// workingFolder. showCommand is kept for the callers' sake; the desktop decides how a program's
// window first shows.
bool WriteShellLink(const QString& target, const QString& arguments, const QString& workingFolder,
                    int showCommand, const QString& linkPath, const QString& name,
                    const ShortcutLook& look = {});

// Deletes the desktop entry of a shortcut and, for one in the applications menu, takes it out of
// its submenu, whose files go with its last entry. False when MakeShortcutPath makes no path.
bool DeleteShortcut(int kind, const QString& folder, const QString& name);
// Deletes the shortcuts the options choose: those on the desktop, those in the applications menu.
void DeleteDesktopShortcuts(const QInstallerOption& option);
void DeleteMenuShortcuts(const QInstallerOption& option);

}  // namespace kd::setup
