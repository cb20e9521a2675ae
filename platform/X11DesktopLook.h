#pragma once
// The desktop's own DesktopLook (shell/DesktopLook.h): icons hidden by unmapping the desktop-type
// windows; the wallpaper through the desktop's settings where the desktop has them, else on the
// X root window.
//
//   setWallpaper(path) ──> the picture is decoded first (loadPicture): a missing or damaged file
//       changes nothing and says why
//     ──> the desktop's settings (shell/WallpaperSetting.h), for the desktop the session names
//     ──> none found, or the setting did not take: the picture, zoomed to cover the screen, on
//         the root window (x11/Desktop.h); where a desktop window covers the screen with its own
//         background, the picture is there but hidden, and that is said (Covered)
//   A picture that does not decode whole (a file cut short) is refused as a missing one is.

#include "CommandRunner.h"
#include "DesktopLook.h"
#include "WallpaperSetting.h"

#include <QImage>
#include <QSize>
#include <functional>

namespace kd {

class X11DesktopLook : public shell::DesktopLook {
public:
    // Where the root picture goes: the real root window unless a test gives another.
    using RootPicture = std::function<bool(const QImage& picture, QString* error)>;
    // Whether the desktop's own windows hide the root window: x11::desktopWindowsCoverScreen()
    // unless a test gives another.
    using RootCovered = std::function<bool()>;

    X11DesktopLook(shell::CommandRunner& runner, shell::DesktopFamily family, RootPicture root = {},
                   QSize rootSize = {}, RootCovered covered = {});
    // The session's desktop, the system's commands, the real root window.
    X11DesktopLook();

    void setIconsShown(bool shown) override;
    shell::WallpaperResult setWallpaper(const QString& picturePath) override;

    // The picture scaled to cover size, its middle kept: what the root window shows.
    static QImage zoomed(const QImage& picture, QSize size);

private:
    shell::CommandRunner& runner_;
    shell::DesktopFamily family_;
    RootPicture root_;
    QSize rootSize_;
    RootCovered covered_;
};

}  // namespace kd
