#pragma once
// The wallpaper as the user's desktop keeps it in its own settings, set with the desktop's own
// tools (gsettings, xfconf-query) through a CommandRunner.
//
//   desktopFamily(XDG_CURRENT_DESKTOP, DESKTOP_SESSION) ──> which settings hold the wallpaper:
//       GNOME and the desktops built on its settings (Unity, Budgie, Pantheon, GNOME Flashback)
//       org.gnome.desktop.background picture-uri (and picture-uri-dark where it exists)
//       Cinnamon   org.cinnamon.desktop.background picture-uri
//       MATE       org.mate.background picture-filename
//       XFCE       every xfce4-desktop property ".../last-image"
//   setWallpaperSetting(family, path, runner) ──> Set, NotFound (no such desktop, or its tool or
//       settings are not there: the caller draws on the root window instead), NotKept (the tool
//       said yes, but the value read back is not the new one: the settings are not live here, as
//       under gsettings without its settings service; the caller draws on the root window too)
//       or Failed
//
// Where the desktop shows no picture at all (picture-options 'none'), the picture is shown zoomed
// to fill the screen. The path is passed whole, whatever its length.

#include "CommandRunner.h"

#include <QString>

namespace kd::shell {

enum class DesktopFamily { Unknown, Gnome, Cinnamon, Mate, Xfce };

DesktopFamily desktopFamily(const QString& currentDesktop, const QString& session);
DesktopFamily desktopFamilyFromEnvironment();

struct WallpaperSettingResult {
    enum class Outcome { Set, NotFound, NotKept, Failed };
    Outcome outcome = Outcome::NotFound;
    QString error;  // the tool's own words, when Failed (and NotKept, where it said any)
};

WallpaperSettingResult setWallpaperSetting(DesktopFamily family, const QString& picturePath,
                                           CommandRunner& runner);

}  // namespace kd::shell
