#pragma once
// Freedesktop desktop entries (".desktop" files) in place of shell links.
//
// A link to an executable file becomes an application entry that starts it (Exec, with the
// arguments, and Path for the working folder); a link to anything else becomes a link entry whose
// URL is the file, which the desktop opens with the file's own program. Either may carry an icon
// (a picture file by its absolute path); an application entry also carries the categories by
// which menus file it. The file is UTF-8, written atomically, valid for desktop-file-validate, and
// made executable for its owner, as desktops ask of launchers they trust.

#include <QString>
#include <QStringList>

namespace kd::shell {

struct DesktopEntry {
    QString name;            // what the desktop or the menu shows
    QString target;          // absolute path of the file the entry starts or opens
    QStringList arguments;   // for an executable target
    QString workingFolder;   // for an executable target; empty for none
    QString icon;            // absolute path of the entry's picture; empty for none
    QStringList categories;  // for an executable target, as "Utility" or "Office": the menu
                             // categories; a word of other characters than letters, digits,
                             // "-" and "_" is left out
};

// The text of the entry. program: whether the target is started (Exec) or opened (URL).
QByteArray desktopEntryText(const DesktopEntry& entry, bool program);

// Writes the entry to linkPath (its folder must exist). The target is started when it is an
// executable regular file at the time of writing, and opened otherwise. False, with error saying
// why, when the file could not be written; an old file is then left whole.
bool writeDesktopEntry(const QString& linkPath, const DesktopEntry& entry, QString* error = nullptr);

// Deletes linkPath when it is a desktop entry: a file (or a link to one) named "*.desktop".
// True when it is gone; false when it was not there, is no desktop entry or could not be deleted.
bool removeDesktopEntry(const QString& linkPath);

// The text of a ".directory" file: what a menu shows for one of its submenus, with an icon name
// or an absolute picture path (empty for none).
QByteArray directoryEntryText(const QString& name, const QString& icon);

// One Exec argument quoted as freedesktop desktop entries require (before the string escapes).
QString quoteExecArgument(const QString& argument);

}  // namespace kd::shell
