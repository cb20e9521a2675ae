/*
 * One table ties each struct field to its key, and reads and writes both go through it.
 */
#include "LaunchSettings.h"

namespace kd::launch {

const SettingsTable<Positions> kLaunchSettingsTable{
    positionKey("Form1", &Positions::round, screenWidthLess(300), screenHeightLess(300)),
    positionKey("Form2", &Positions::vertical, screenWidthLess(60), screenHeightLess(440)),
    positionKey("Form3", &Positions::horizontal, screenWidthLess(400), screenHeightLess(100)),
    integerKey("flg", "1", &Positions::flg, 0),
    integerKey("Form", "OnShow", &Positions::OnShow, 1),
};

Positions readPositions(const IniFile& ini, QSize screen)
{
    Positions p;
    kLaunchSettingsTable.read(ini, p, screen);
    return p;
}

void writePositions(IniFile& ini, const Positions& p)
{
    // Form is left out because SavePositions never fills OnShow, so its default 1 would replace
    // the stored layout.
    kLaunchSettingsTable.write(ini, p, {"Form1", "Form2", "Form3", "flg"});
}

// The empty screen size affects only default positions, which are dropped here.
int readShownLayout(const IniFile& ini) { return readPositions(ini, {}).OnShow; }

void writeShownLayout(IniFile& ini, int layout)
{
    Positions p;
    p.OnShow = layout;
    // The positions in p are unset, so only Form is named.
    kLaunchSettingsTable.write(ini, p, {"Form"});
}

}  // namespace kd::launch
