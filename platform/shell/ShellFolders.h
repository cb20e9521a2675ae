#pragma once
// The user's special folders on a freedesktop system, without a trailing "/".
//
//   userDesktopFolder()       XDG_DESKTOP_DIR as xdg-user-dir reads it: the line of
//                             $XDG_CONFIG_HOME/user-dirs.dirs (XDG_CONFIG_HOME defaults to
//                             ~/.config), else the environment variable of that name, else
//                             ~/Desktop. "$HOME" at the start of the value is the home folder.
//   userDataFolder()          $XDG_DATA_HOME (~/.local/share when unset or not absolute): the
//                             user's trash, recent-documents list and menu entries live below it.
//   applicationsMenuFolder()  userDataFolder()/applications: where desktop entries of the user's
//                             menu live.
//   desktopDirectoriesFolder()  userDataFolder()/desktop-directories: the ".directory" files that
//                             name the user's own submenus.
//   userConfigFolder()        $XDG_CONFIG_HOME (~/.config when unset or not absolute).
//   mergedMenusFolder()       userConfigFolder()/menus/applications-merged: the menu files that
//                             add submenus to the applications menu of every freedesktop desktop.
//
// All are read from the environment and the file at every call, so a test that points the XDG
// variables at a temporary tree sees its own folders.

#include <QString>

namespace kd::shell {

QString userDesktopFolder();
QString userDataFolder();
QString applicationsMenuFolder();
QString desktopDirectoriesFolder();
QString userConfigFolder();
QString mergedMenusFolder();

// The value of one "XDG_..._DIR=..." line of user-dirs.dirs text, with "$HOME" replaced by home;
// empty when the text has no valid line of that name. (A later line of the same name wins, as
// when the shell reads the file.)
QString parseUserDirsValue(const QString& text, const QString& name, const QString& home);

}  // namespace kd::shell
