#pragma once
// The cleaner's settings file, KdSweeper.ini beside the program: the window's place and two
// flags, in one table.

#include "IniFile.h"
#include "SettingsTable.h"

#include <QPoint>

namespace kd::sweeper {

struct SweeperSettings {
    QPoint Position{200, 200};
    int StayOnTop = 0;    // 1: always on top; any other value: not
    int IconsHidden = 0;  // 1: the desktop's icons were hidden by the last use of the command

    void load(const IniFile& ini);
    // Writes every key in the table's order; the caller writes the file.
    void save(IniFile& ini) const;
};

extern const SettingsTable<SweeperSettings> kSweeperSettingsTable;

}  // namespace kd::sweeper
