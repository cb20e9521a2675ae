#pragma once
// Files the build puts into the programs themselves: into setup, the standalone uninstaller's
// program file, which the install writes out unchanged, and the menu's own pictures "SETUP_BACK"
// (320 x 240) and "SETUP_BTN" (the 120 x 120 label sprite), as BMP files; into the uninstaller,
// its icon in two sizes, as PNG files.

#include <QByteArray>

namespace kd::setup::builtin {

QByteArray uninstaller();
QByteArray setupBack();
QByteArray setupButtons();
QByteArray uninstallerIcon32();
QByteArray uninstallerIcon16();

}  // namespace kd::setup::builtin
