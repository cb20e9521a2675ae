/*
 * Binds each settings member to its key and default in one table, so a key added there is both
 * loaded and saved.
 */
#include "CalcSettings.h"

namespace kd::calc {

const SettingsTable<CalcSettings> kCalcSettingsTable{
    positionKey("Form1", &CalcSettings::Position, 200, 200),
    integerKey("flg", "1", &CalcSettings::Design, 0),
};

void CalcSettings::load(const IniFile& ini) { kCalcSettingsTable.read(ini, *this); }

void CalcSettings::save(IniFile& ini) const { kCalcSettingsTable.write(ini, *this); }

}  // namespace kd::calc
