#pragma once
// Path, folder, shortcut, registry and number helpers of the setup program and the uninstaller.
//
// Paths are native: "/" is the only delimiter. The rules keep their intent for trailing
// delimiters, roots and empty paths: adding a delimiter to an empty path gives "/", and removing
// one never turns the root "/" into an empty path.

#include "DesktopMenu.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace kd::setup {

// The part after the last "/"; the whole path when it has none; empty for an empty path.
QString ExtractFileNameMbcs(const QString& path);
// The part up to and including the last "/"; empty when there is none.
QString ExtractFilePathMbcs(const QString& path);
// Whether the path ends with "/"; length, when given, receives its length in UTF-8 bytes.
bool EndsWithDelimiter(const QString& path, int* length = nullptr);
// The path with "/" appended unless it ends with one; an empty path becomes "/".
QString AddTrailingDelimiter(const QString& path);
// The path without one final "/", unless it is the root "/" alone.
QString RemoveTrailingDelimiter(const QString& path);

// Special folders, without a trailing "/": 0 the desktop, 1 the applications menu folder, 7 the
// default install root (the machine-wide "ProgramFilesDir" value). Empty for any other index or
// when the folder cannot be named.
enum SpecialFolder { DesktopFolder = 0, ProgramsFolder = 1, ProgramFilesFolder = 7 };
QString GetSpecialFolderPath(int index);

// The desktop entry of a shortcut, named name, of special folder kind:
//   0 (desktop)            the desktop folder, then folder, then name + ".desktop"
//   1 (applications menu)  the applications menu folder, then "morrowquill-" and 16 hex digits
//                          for folder and name, then ".desktop": the menu shows the entry's name,
//                          in the submenu of folder (ShortcutMenuLevels) or, for an empty
//                          folder, by the entry's categories
// folderPath receives the folder that holds the file, without a trailing "/". False when the
// special folder is empty or when folder or name would lead out of the special folder (a ".."
// part, a name holding "/") or the name is empty.
bool MakeShortcutPath(int kind, const QString& folder, const QString& name, QString* linkPath,
                      QString* folderPath);
// The submenu of the applications menu for a shortcut folder: one level for each of its parts
// ("メーカー/ツール" is two), outermost first, each named by its part and shown with a folder
// icon; none for an empty folder. A level's id stands for the path up to it, so that folders
// with the same first parts share those levels.
QList<kd::shell::MenuLevel> ShortcutMenuLevels(const QString& folder);

// The registry of the current user (HKEY_CURRENT_USER) and of the machine (HKEY_LOCAL_MACHINE).
// Reads open the key without creating it: the default when the key does not exist or the value
// is no string, empty text when the value does not exist.
QString RegReadUserString(const QString& key, const QString& name, const QString& def);
QString RegReadMachineString(const QString& key, const QString& name, const QString& def);
// Create the key and its parents and write a string value. True only when the value was written.
bool RegWriteUserString(const QString& key, const QString& name, const QString& value);
bool RegWriteMachineString(const QString& key, const QString& name, const QString& value);
// Several string values of one key written in one change: all of them or none. *error (when
// given) receives why they were not, for the user to read.
using NamedStrings = std::vector<std::pair<QString, QString>>;
bool RegWriteUserStrings(const QString& key, const NamedStrings& values, QString* error = nullptr);
bool RegWriteMachineStrings(const QString& key, const NamedStrings& values, QString* error = nullptr);
// Delete the key with its sub-keys and values. True when it was deleted; false when it does not
// exist and for a key path whose last part (or any part) is empty.
bool RegDeleteUserKey(const QString& key);
bool RegDeleteMachineKey(const QString& key);

// value (0 to 10^19 - 1) in 19 digit places, leading zeros written as pad below place width and
// left out above it, with "," between groups of three when separators is set. With width 21
// and a blank pad the text is always 25 characters wide.
QString FormatNumber(quint64 value, int width, QChar pad, bool separators);

}  // namespace kd::setup
