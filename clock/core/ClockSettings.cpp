#include "ClockSettings.h"

#include <climits>

namespace kd::clock {

const IntegerKey kIntegerKeys[10] = {
    {"Form1", "Left", &ClockSettings::Left, 200, INT_MIN, INT_MAX},
    {"Form1", "Top", &ClockSettings::Top, 200, INT_MIN, INT_MAX},
    {"Flag", "1", &ClockSettings::FrameIndex, 1, 1, kFrameCount},
    {"Flag", "2", &ClockSettings::StayOnTop, 0, INT_MIN, INT_MAX},
    {"Flag", "3", &ClockSettings::HandShadow, 0, INT_MIN, INT_MAX},
    {"Flag", "4", &ClockSettings::HandColor, 0, 0, 0xFFFFFF},
    {"Flag", "5", &ClockSettings::HandLength, 40, 1, kMaxHandLength},
    {"Flag", "6", &ClockSettings::ChimeOn, 0, INT_MIN, INT_MAX},
    {"Flag", "7", &ClockSettings::NumeralIndex, 1, 1, kNumeralCount},
    {"Flag", "8", &ClockSettings::DialIndex, 1, 1, kNoDial},
};

// The time server is ours to choose: a public server near the family's clock.
const TextKey kTextKeys[1] = {
    {"SNTP", "Server", &ClockSettings::TimeServer, "ntp.nict.jp"},
};

void ClockSettings::load(const IniFile& ini)
{
    for (const IntegerKey& k : kIntegerKeys) {
        const int v = ini.readInteger(QLatin1String(k.section), QLatin1String(k.key), k.defaultValue);
        this->*k.field = (v < k.min || v > k.max) ? k.defaultValue : v;
    }
    for (const TextKey& k : kTextKeys) {
        const QString v = ini.readString(QLatin1String(k.section), QLatin1String(k.key)).trimmed();
        this->*k.field = v.isEmpty() ? QString::fromLatin1(k.defaultValue) : v;
    }
}

void ClockSettings::save(IniFile& ini) const
{
    for (const IntegerKey& k : kIntegerKeys)
        ini.writeInteger(QLatin1String(k.section), QLatin1String(k.key), this->*k.field);
    for (const TextKey& k : kTextKeys)
        ini.writeString(QLatin1String(k.section), QLatin1String(k.key), this->*k.field);
}

}  // namespace kd::clock
