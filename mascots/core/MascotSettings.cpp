/*
 * Ties each ini key to one struct field and its default, so that load and save walk the same table
 * and cannot disagree about a key.
 */
#include "MascotSettings.h"

namespace kd::mascots {

const SettingsTable<FancySettings> kFancySettingsTable{
    positionKey("Form1", &FancySettings::Position, 200, 200),
    integerKey("Flag", "1", &FancySettings::StayOnTop, 0),
    integerKey("Flag", "2", &FancySettings::Toy1On, 0),
    integerKey("Flag", "3", &FancySettings::Toy2On, 0),
    integerKey("Flag", "4", &FancySettings::Toy3On, 0),
};

// Flag numbers differ from the table above: always on top is 2 here and 1 there, so neither
// program can read the other's file correctly.
const SettingsTable<ChaserSettings> kChaserSettingsTable{
    positionKey("Form1", &ChaserSettings::Position, 200, 200),
    integerKey("Flag", "1", &ChaserSettings::Stopped, 0),
    integerKey("Flag", "2", &ChaserSettings::StayOnTop, 0),
    integerKey("Flag", "5", &ChaserSettings::Accel, 0),
};

void FancySettings::load(const IniFile& ini) { kFancySettingsTable.read(ini, *this); }
void FancySettings::save(IniFile& ini) const { kFancySettingsTable.write(ini, *this); }

void ChaserSettings::load(const IniFile& ini) { kChaserSettingsTable.read(ini, *this); }
void ChaserSettings::save(IniFile& ini) const { kChaserSettingsTable.write(ini, *this); }

}  // namespace kd::mascots
