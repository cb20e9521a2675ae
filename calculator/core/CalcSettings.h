#pragma once
// The calculator's settings file, KdCalc.ini beside the program: the window's place and the panel
// design, in one table. A missing key or a value that is not an integer reads as the default.
// The design is kept as stored, even outside 0 … 6: such a design has no picture, and the panel
// stays empty until one is chosen from the menu.

#include "IniFile.h"
#include "SettingsTable.h"

#include <QPoint>

namespace kd::calc {

struct CalcSettings {
    QPoint Position{200, 200};
    int Design = 0;

    void load(const IniFile& ini);
    // Writes every key in the table's order; the caller writes the file.
    void save(IniFile& ini) const;
};

extern const SettingsTable<CalcSettings> kCalcSettingsTable;

}  // namespace kd::calc
