#pragma once
// The look of the user's desktop as a program may change it: the desktop's icons hidden or shown,
// and the wallpaper. The desktop's implementation (platform/X11DesktopLook.h) unmaps and maps the
// desktop-type windows and sets the wallpaper through the desktop's own settings or the root
// window; tests use a recording fake (platform/testing/ShellFakes.h), so no test changes the real
// desktop.

#include <QString>

namespace kd::shell {

struct WallpaperResult {
    enum class Outcome {
        Set,                // the desktop shows the picture
        PictureUnreadable,  // missing, not a picture, or not whole: the wallpaper is left as it was
        NotSet,             // the desktop refused it: the wallpaper is left as it was
        Covered,            // set on the root window, but the desktop's own background lies over
                            // it (a desktop window covers the screen): nothing shows
    };
    Outcome outcome = Outcome::Set;
    QString detail;  // why not, in words for the user
};

class DesktopLook {
public:
    virtual ~DesktopLook() = default;
    // Hides (false) or shows (true) the desktop's icons: the windows of the desktop type are
    // unmapped or mapped. Where there is no such window nothing happens.
    virtual void setIconsShown(bool shown) = 0;
    // Makes the picture at picturePath (an absolute path of any length) the wallpaper.
    virtual WallpaperResult setWallpaper(const QString& picturePath) = 0;
};

}  // namespace kd::shell
