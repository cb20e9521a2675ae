#pragma once
// What the freedesktop readers make of the files the suite writes for the desktop's menus.
//
// desktopFileComplaints(path): desktop-file-validate's output on a desktop entry or ".directory"
// file, hints included, and its exit code when not 0; empty for a file it has nothing to say on.
//
// xdgMenuTree(): the applications menu as a real freedesktop menu reader builds it: Debian's
// python3-xdg (xdg.Menu.parse) reads the user's menu folders of the environment
// ($XDG_CONFIG_HOME, $XDG_DATA_HOME, as TempHome sets them) under a root menu of the tree's own,
// shaped as the distributions ship theirs: the default entry, directory and merge folders, and the submenus
// "Utility" and "Office" that file entries by those categories. The system's folders are not read.
//
//     const QStringList tree = kd::testing::xdgMenuTree();
//     // "ルピカシリーズ/\tfolder"          a submenu: its path of shown names, its icon
//     // "ルピカシリーズ/ポムニ日記\t<id>\t<icon>\t<categories>\t<program>\t<argument>..."
//     //                                 an entry in it: its desktop-file id, its Icon and
//     //                                 Categories values, and the command its Exec runs
//
// Lines come depth-first in the reader's own order; an empty submenu is not shown, as in menus.
// Values are read as GLib reads them (python3-gi), so the escapes of the files are undone as the
// desktops undo them.
// A reader that fails gives one line starting with "failed:".

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace kd::testing {

inline QString desktopFileComplaints(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("desktop-file-validate"), {path});
    if (!p.waitForFinished(60000)) return QStringLiteral("desktop-file-validate did not run");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode() == 0 ? out : out + QStringLiteral("exit code %1").arg(p.exitCode());
}

inline QStringList xdgMenuTree()
{
    static const char* const kRootMenu = R"(<!DOCTYPE Menu PUBLIC "-//freedesktop//DTD Menu 1.0//EN"
 "http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd">
<Menu>
  <Name>Applications</Name>
  <DefaultAppDirs/>
  <DefaultDirectoryDirs/>
  <DefaultMergeDirs/>
  <Menu><Name>Utility</Name><Include><Category>Utility</Category></Include></Menu>
  <Menu><Name>Office</Name><Include><Category>Office</Category></Include></Menu>
</Menu>
)";
    // The menu's structure as python3-xdg builds it; each entry's values as GLib's key-file reader
    // (which the GNOME-family desktops launch with) reads them, Exec split into its arguments.
    static const char* const kScript = R"(import gi
gi.require_version("GLib", "2.0")
from gi.repository import GLib
import xdg.Menu

def values(path):
    keys = GLib.KeyFile()
    keys.load_from_file(path, GLib.KeyFileFlags.NONE)
    def get(key):
        try:
            return keys.get_string("Desktop Entry", key)
        except GLib.Error:
            return ""
    argv = GLib.shell_parse_argv(get("Exec"))[1] if get("Exec") else []
    return [get("Name"), get("Icon"), get("Categories")] + [a.replace("%%", "%") for a in argv]

def walk(menu, path):
    for item in menu.getEntries():
        if isinstance(item, xdg.Menu.Menu):
            sub = path + item.getName() + "/"
            print(sub + "\t" + item.getIcon())
            walk(item, sub)
        elif isinstance(item, xdg.Menu.MenuEntry):
            v = values(item.DesktopEntry.filename)
            print("\t".join([path + v[0], item.DesktopFileID] + v[1:]))

walk(xdg.Menu.parse(), "")
)";
    QTemporaryDir system;
    QDir().mkpath(system.filePath(QStringLiteral("config/menus")));
    QDir().mkpath(system.filePath(QStringLiteral("data")));
    QFile root(system.filePath(QStringLiteral("config/menus/applications.menu")));
    if (!root.open(QIODevice::WriteOnly) || root.write(kRootMenu) < 0)
        return {QStringLiteral("failed: cannot write the root menu")};
    root.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), system.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_DIRS"), system.filePath(QStringLiteral("data")));
    env.remove(QStringLiteral("XDG_MENU_PREFIX"));
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    QProcess python;
    python.setProcessEnvironment(env);
    // Debian's own interpreter, which python3-xdg belongs to.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript)});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        return {QStringLiteral("failed: ") + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace kd::testing
