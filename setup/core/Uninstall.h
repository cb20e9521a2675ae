#pragma once
// Whether the software is installed, starting it, and removing it again from its install record.

#include "Engine.h"
#include "InstallerOption.h"

#include <QString>

namespace kd::setup {

// The installed program's path (the settings key's Path value); empty when not installed or
// when name is empty.
QString GetInstalledPath(Engine& engine, const QString& name);
bool IsInstalled(Engine& engine, const QInstallerOption& option);
// Opens the installed program, or says that the software is not installed.
void StartInstalledProgram(Engine& engine, const QInstallerOption& option);

// Removes what the install log lists, the standalone uninstaller, the shortcuts the options
// choose and the two registry keys, reporting through view and asking through host().messages.
// Only what lies in the install folder the record names (the log's folder) is deleted, and the
// uninstaller file only when it is this product's. Cancelled when engine.CancelFlag is found set.
void RunUninstall(Engine& engine, QInstallerOption& option, ProgressView& view);

// The path to delete for a line of the install log: path with its folder resolved (links
// followed) when it lies at or below folder, by its text and by where both really are; its last
// part is not followed. Empty for anything else: a relative path, a path with "." or ".." parts,
// one outside folder, one whose folder does not exist, or any path when folder is the root "/".
// Delete what this returns, never the line's text, which the system may resolve elsewhere.
QString ConfinedPath(const QString& folder, const QString& path);
// Whether ConfinedPath gives a path to delete.
bool LiesWithin(const QString& folder, const QString& path);

}  // namespace kd::setup
