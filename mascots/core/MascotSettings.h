#pragma once
// The mascots' settings files, each beside its program (the executable's path + ".ini"). Every
// key, its default and its section in one table per program. Flags are kept as stored: a program
// tests them against 1, so any other value counts as off (the walker's stop flag excepted, where
// any value but 0 means stopped).
//
//   KdFancy.ini                         KdChaser.ini
//   [Form1] Left, Top     200, 200      [Form1] Left, Top    200, 200
//   [Flag]  1 always on top   0         [Flag]  1 stopped          0
//           2 toy 1 playing   0                 2 always on top    0
//           3 toy 2 playing   0                 5 accelerator      0
//           4 toy 3 playing   0

#include "IniFile.h"
#include "SettingsTable.h"

#include <QPoint>

namespace kd::mascots {

struct FancySettings {
    QPoint Position{200, 200};
    int StayOnTop = 0;
    int Toy1On = 0;
    int Toy2On = 0;
    int Toy3On = 0;

    void load(const IniFile& ini);
    void save(IniFile& ini) const;  // every key; the caller writes the file
};

struct ChaserSettings {
    QPoint Position{200, 200};
    int Stopped = 0;
    int StayOnTop = 0;
    int Accel = 0;

    void load(const IniFile& ini);
    void save(IniFile& ini) const;
};

extern const SettingsTable<FancySettings> kFancySettingsTable;
extern const SettingsTable<ChaserSettings> kChaserSettingsTable;

}  // namespace kd::mascots
