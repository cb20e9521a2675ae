#pragma once
// The cleaner's pictures and sound: ハキラ, a cheerful young cleaner in a polka-dot kerchief and
// apron with her broom (113 x 154, white as the key colour), her portrait for the about box
// (64 x 64) and her 16 x 16 tray icon (Hakira.cpp); the sound of the trash being emptied
// (Cleaner.cpp); and seven wallpapers of the seasons and the sky (1920 x 1080 JPEG, below wall/;
// Wallpapers.cpp).

#include <QImage>

#include <vector>

namespace kd::assets::cleaner {

QImage characterPicture();
QImage portrait();
QImage trayIcon();

// The seven wallpapers in the order of the cleaner's menu.
std::vector<QImage> wallpapers();

}  // namespace kd::assets::cleaner
