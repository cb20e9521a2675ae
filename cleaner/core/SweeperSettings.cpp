/*
 * Ties each settings field to its section, key and default in one table, so that load and save
 * cannot disagree about names.
 */
#include "SweeperSettings.h"

namespace kd::sweeper {

const SettingsTable<SweeperSettings> kSweeperSettingsTable{
    positionKey("Form1", &SweeperSettings::Position, 200, 200),
    integerKey("Flag", "1", &SweeperSettings::StayOnTop, 0),
    integerKey("Flag", "2", &SweeperSettings::IconsHidden, 0),
};

void SweeperSettings::load(const IniFile& ini) { kSweeperSettingsTable.read(ini, *this); }

void SweeperSettings::save(IniFile& ini) const { kSweeperSettingsTable.write(ini, *this); }

}  // namespace kd::sweeper
