/*
 * Sets the wallpaper and shows or hides the desktop's icons. setWallpaper() first proves that the
 * picture decodes whole, then tries the desktop's own setting, and only where that does not take
 * effect draws the picture on the root window. The outcome tells the caller which of these ended
 * the attempt.
 */
#include "X11DesktopLook.h"

#include "Picture.h"
#include "x11/Desktop.h"

#include <QDir>

namespace kd {

using shell::WallpaperResult;
using Outcome = shell::WallpaperResult::Outcome;

// An empty root, rootSize or covered means the real display: setWallpaper() then uses the x11
// functions in its place.
X11DesktopLook::X11DesktopLook(shell::CommandRunner& runner, shell::DesktopFamily family, RootPicture root,
                               QSize rootSize, RootCovered covered)
    : runner_(runner), family_(family), root_(std::move(root)), rootSize_(rootSize), covered_(std::move(covered))
{
}

X11DesktopLook::X11DesktopLook()
    : X11DesktopLook(shell::systemCommands(), shell::desktopFamilyFromEnvironment())
{
}

void X11DesktopLook::setIconsShown(bool shown) { x11::setDesktopWindowsShown(shown); }

QImage X11DesktopLook::zoomed(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty()) return {};
    // Scaled to cover the size, then cut evenly at the edges: 1600x1200 for a 1920x1080 screen
    // becomes 1920x1440 and loses 180 rows at the top and at the bottom.
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

WallpaperResult X11DesktopLook::setWallpaper(const QString& picturePath)
{
    const PictureResult picture = loadPicture(picturePath);
    if (picture.image.isNull())
        return {Outcome::PictureUnreadable,
                QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(picturePath), picture.error)};
    // A file cut short decodes with its missing part made up (grey, or black): not a wallpaper.
    if (!picture.whole)
        return {Outcome::PictureUnreadable,
                QStringLiteral("%1\n画像ファイルが途中で切れているか、壊れています。")
                    .arg(QDir::toNativeSeparators(picturePath))};

    const shell::WallpaperSettingResult setting = shell::setWallpaperSetting(family_, picturePath, runner_);
    switch (setting.outcome) {
    case shell::WallpaperSettingResult::Outcome::Set:
        return {Outcome::Set, {}};
    case shell::WallpaperSettingResult::Outcome::Failed:
        return {Outcome::NotSet, setting.error};
    case shell::WallpaperSettingResult::Outcome::NotFound:
    // No setting was found or it did not stay, so the root window is tried; a Failed setting has
    // already returned with its error.
    case shell::WallpaperSettingResult::Outcome::NotKept:
        break;
    }

    const QSize size = rootSize_.isEmpty() ? x11::rootSize() : rootSize_;
    if (size.isEmpty()) return {Outcome::NotSet, QStringLiteral("壁紙を設定できるデスクトップが見つかりません。")};
    QString error;
    const QImage shown = zoomed(picture.image, size);
    const bool ok = root_ ? root_(shown, &error) : x11::setRootPicture(shown, &error);
    if (!ok) return {Outcome::NotSet, error};
    // The root picture is in place, but desktop windows over it would hide it, so this is reported
    // apart from Set.
    if (covered_ ? covered_() : x11::desktopWindowsCoverScreen()) return {Outcome::Covered, {}};
    return {Outcome::Set, {}};
}

}  // namespace kd
