#pragma once
// KdLaunch.ini, beside the launcher: the three windows' positions, the kept flag and the layout
// shown at start. Every key, its section and its default are in this one place.
//
//   [Form1] Left, Top   round window         SW - 300, SH - 300
//   [Form2] Left, Top   vertical bar         SW - 60,  SH - 440
//   [Form3] Left, Top   horizontal bar       SW - 400, SH - 100
//   [flg]   1           kept and written back unchanged   0
//   [Form]  OnShow      1 round, 2 vertical, 3 horizontal  1
//
// SW and SH are the primary screen's size when the values are read.

#include "IniFile.h"
#include "SettingsTable.h"

#include <QPoint>
#include <QSize>

namespace kd::launch {

struct Positions {
    QPoint round;
    QPoint vertical;
    QPoint horizontal;
    int flg = 0;
    int OnShow = 1;  // written only by writeShownLayout

    bool operator==(const Positions& o) const
    {
        return round == o.round && vertical == o.vertical && horizontal == o.horizontal
               && flg == o.flg && OnShow == o.OnShow;
    }
};

// Every key of the file.
extern const SettingsTable<Positions> kLaunchSettingsTable;

// Missing or malformed keys take their defaults; stored positions are used as they stand, even
// off the screen.
Positions readPositions(const IniFile& ini, QSize screen);
void writePositions(IniFile& ini, const Positions& p);

// Form / OnShow: the layout to show at start (any integer; only 1, 2 and 3 name a layout).
int readShownLayout(const IniFile& ini);
void writeShownLayout(IniFile& ini, int layout);

}  // namespace kd::launch
