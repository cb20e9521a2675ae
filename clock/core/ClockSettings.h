#pragma once
// The clock's settings file, KdClock.ini beside the program: every key, its type, its default and
// the values it may take, in one table. A missing key, a value that is not an integer and a value
// outside its range all read as the default. The three picture numbers take any integer: one that
// names no picture leaves its layer of the face empty, and is written back as it was.

#include "ClockPictures.h"
#include "IniFile.h"
#include "SettingsTable.h"

#include <QPoint>

#include <QString>

namespace kd::clock {

constexpr int kMaxHandLength = 73; // the hour hand stays inside the face

struct ClockSettings {
    QPoint Position{200, 200};
    int FrameIndex = 1;
    int StayOnTop = 0;   // flags: 1 is on, any other value off
    int HandShadow = 0;
    int HandColor = 0;   // 0x00BBGGRR, as the file has always stored colours
    int HandLength = 40;
    int ChimeOn = 0;
    int NumeralIndex = 1;
    int DialIndex = 1;
    QString TimeServer = QStringLiteral("ntp.nict.jp");

    void load(const IniFile& ini);
    // Writes every key in the table's order; the caller writes the file.
    void save(IniFile& ini) const;
};

// The file's keys in the order they are written.
extern const SettingsTable<ClockSettings> kClockSettingsTable;

}  // namespace kd::clock
