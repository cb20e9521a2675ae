/*
 * Ties each key of the settings file to a field of ClockSettings, with its default and, for the
 * colour and the hand length, its range. Loading and saving go through the same table, so a new
 * row takes part in both. The defaults repeat the initialisers in the struct and must be changed
 * together with them.
 */
#include "ClockSettings.h"

namespace kd::clock {

// The time server is ours to choose: a public server near the family's clock.
const SettingsTable<ClockSettings> kClockSettingsTable{
    positionKey("Form1", &ClockSettings::Position, 200, 200),
    integerKey("Flag", "1", &ClockSettings::FrameIndex, 1),
    integerKey("Flag", "2", &ClockSettings::StayOnTop, 0),
    integerKey("Flag", "3", &ClockSettings::HandShadow, 0),
    integerKey("Flag", "4", &ClockSettings::HandColor, 0, 0, 0xFFFFFF),
    integerKey("Flag", "5", &ClockSettings::HandLength, 40, 1, kMaxHandLength),
    integerKey("Flag", "6", &ClockSettings::ChimeOn, 0),
    integerKey("Flag", "7", &ClockSettings::NumeralIndex, 1),
    integerKey("Flag", "8", &ClockSettings::DialIndex, 1),
    textKey("SNTP", "Server", &ClockSettings::TimeServer, "ntp.nict.jp", EmptyText::IsDefault),
};

// The table is a global object, so this must not be called while another file's globals are being
// initialised.
void ClockSettings::load(const IniFile& ini) { kClockSettingsTable.read(ini, *this); }

void ClockSettings::save(IniFile& ini) const { kClockSettingsTable.write(ini, *this); }

}  // namespace kd::clock
