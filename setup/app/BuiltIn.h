#pragma once
// Files the build puts into the setup program itself: the standalone uninstaller's program file,
// which the install writes out unchanged, and the menu's own pictures "SETUP_BACK" (320 x 240)
// and "SETUP_BTN" (the 120 x 120 label sprite), as BMP files.

#include <QByteArray>

namespace kd::setup::builtin {

QByteArray uninstaller();
QByteArray setupBack();
QByteArray setupButtons();

}  // namespace kd::setup::builtin
