/*
 * Turns a target program and its look into a desktop entry, and takes such entries away again.
 * Creation and deletion both get the entry's path from MakeShortcutPath, so a deletion needs the
 * same kind, folder and name as the creation. No state is kept here between calls.
 */
#include "Shortcuts.h"

#include "DesktopEntry.h"
#include "DesktopMenu.h"
#include "Helpers.h"

#include <QDir>
#include <QFileInfo>

namespace kd::setup {
namespace {

const QString kShortcutFailed = QStringLiteral("ショートカットの作成に失敗しました.");

}  // namespace

ShortcutLook ShortcutLookOf(const QString& installFolder, const QString& icon,
                            const QString& categories)
{
    ShortcutLook look;
    // Without the test, an empty icon would leave the install folder itself as the icon path.
    if (!icon.isEmpty()) look.IconFile = AddTrailingDelimiter(installFolder) + icon;
    // "Office; ;Utility " gives "Office" and "Utility": the split drops parts of no length, the
    // trimmed test those of blanks.
    for (const QString& c : categories.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty()) look.Categories << c.trimmed();
    return look;
}

bool WriteShellLink(const QString& target, const QString& arguments, const QString& workingFolder,
                    int /*showCommand*/, const QString& linkPath, const QString& name,
                    const ShortcutLook& look)
{
    kd::shell::DesktopEntry entry;
    entry.name = name;
    entry.target = target;
    if (!arguments.isEmpty()) entry.arguments = QStringList{arguments};
    entry.workingFolder = workingFolder;
    if (QFileInfo(look.IconFile).isFile()) entry.icon = look.IconFile;
    entry.categories = look.Categories;
    return kd::shell::writeDesktopEntry(linkPath, entry);
}

bool CreateShortcut(Engine&, const QString& target, int kind, const QString& folder,
                    const QString& name, const ShortcutLook& look)
{
    QString link;
    QString folderPath;
    // The order matters: MakeShortcutPath fills link and folderPath, which the later steps use,
    // and the folder must exist before the entry is written. The first failure skips the rest.
    bool made = MakeShortcutPath(kind, folder, name, &link, &folderPath) &&
                QDir().mkpath(folderPath) &&
                WriteShellLink(target, QString(),
                               RemoveTrailingDelimiter(ExtractFilePathMbcs(target)),
                               10 /* the platform's default show state */, link, name, look);
    // A menu entry is listed in its folder's submenu; without it, it is not kept.
    if (made && kind == ProgramsFolder &&
        !kd::shell::addMenuEntry(ShortcutMenuLevels(folder), ExtractFileNameMbcs(link))) {
        kd::shell::removeDesktopEntry(link);
        made = false;
    }
    if (!made) ShowMessage(kShortcutFailed, Caption::Error);
    return made;
}

// True means that a path could be made, not that an entry was there: the results of the removals
// are not looked at.
bool DeleteShortcut(int kind, const QString& folder, const QString& name)
{
    QString link;
    if (!MakeShortcutPath(kind, folder, name, &link, nullptr)) return false;
    kd::shell::removeDesktopEntry(link);
    if (kind == ProgramsFolder)
        kd::shell::removeMenuEntry(ShortcutMenuLevels(folder), ExtractFileNameMbcs(link));
    return true;
}

void DeleteDesktopShortcuts(const QInstallerOption& option)
{
    // Each flag is tested by itself and the result ignored, so a failure here does not keep the
    // second shortcut from being deleted.
    if (option.ShortcutDesktop) DeleteShortcut(DesktopFolder, QString(), option.SoftName);
    if (option.ExShortcutDesktop) DeleteShortcut(DesktopFolder, QString(), option.ExShortcutName);
}

void DeleteMenuShortcuts(const QInstallerOption& option)
{
    if (option.ShortcutPrograms) DeleteShortcut(ProgramsFolder, option.ShortcutFolder, option.SoftName);
    if (option.ExShortcutPrograms) DeleteShortcut(ProgramsFolder, option.ShortcutFolder, option.ExShortcutName);
}

}  // namespace kd::setup
