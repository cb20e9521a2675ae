#pragma once
// The desktop itself on the X server: the windows that show the desktop's icons, and the root
// window's picture.
//
//   Desktop-type windows: top-level windows whose _NET_WM_WINDOW_TYPE holds
//   _NET_WM_WINDOW_TYPE_DESKTOP (the file manager's icon layer), found mapped or not, also below
//   a window manager's frames. Hiding unmaps them; showing maps those that are unmapped.
//
//   Root picture: the picture becomes a pixmap of the root window's size that stays on the
//   server after the program ends (the connection that made it closes with RetainPermanent), is
//   set as the root window's background and announced in _XROOTPMAP_ID and ESETROOT_PMAP_ID, the
//   properties that terminals and panels read to show the wallpaper behind them. The pixmap set
//   the same way before (both properties naming it) is freed.
//
// Each call opens a connection of its own to the program's display; with no X display (offscreen,
// Wayland without XWayland) nothing is found and nothing is set.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace kd::x11 {

QList<unsigned long> desktopTypeWindows();

// Unmaps (shown false) or maps (shown true) the desktop-type windows; returns how many changed.
int setDesktopWindowsShown(bool shown);

// Whether shown desktop-type windows together cover at least half of the screen, as a file
// manager's desktop (pcmanfm --desktop, pcmanfm-qt) or a desktop shell (KDE Plasma) does with its
// own background: the root window's picture is then hidden beneath them. Small windows of that
// type (a desktop widget) do not count.
bool desktopWindowsCoverScreen();

// The root window's size, or an empty size without a display.
QSize rootSize();

// Puts picture (scaled by the caller to rootSize()) on the root window. False with the reason in
// error when there is no display or the server refuses.
bool setRootPicture(const QImage& picture, QString* error);

// The pixmap named by _XROOTPMAP_ID, or 0.
unsigned long rootPictureId();

}  // namespace kd::x11
