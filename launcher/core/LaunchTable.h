#pragma once
// The launcher's fixed tables: the eight programs it starts and closes, the three layouts with
// their sizes, and the click areas lying over each layout's picture.
//
// The tables are data only; LaunchToggle acts on a program, the windows place one transparent area
// per row and hand its clicks to the round window.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kd::launch {

enum class Program { News, Sweeper, Fancy, Chaser, Calc, Clock, Calendar, Diary };

struct ProgramEntry {
    Program program;
    QStringList classes;  // main-window classes, in the order they are looked up
    QString gateClass;    // while a window of this class exists the program is left alone
    QString path;         // executable, relative to the launcher's folder
    QString menuItem;     // component name of its item in PopupMenu1
    QString caption;
};

// In the order of the popup menu: N7, N8, N9, N10, (separator), N12, N13, N15, N14.
const std::vector<ProgramEntry>& programTable();
const ProgramEntry& programEntry(Program p);
constexpr int kProgramMenuSeparatorAfter = 4;  // a separator follows the first four items

enum class Layout { Round = 1, Vertical = 2, Horizontal = 3 };

// Size of a layout's window and of its picture.
QSize layoutSize(Layout l);

// The bars' clock text: where it stands and how high its font is (no clock in the round layout).
struct ClockText {
    QPoint pos;
    int pixelHeight;
};
std::optional<ClockText> clockText(Layout l);

struct ClickArea {
    QString name;                    // "Image2" ... "Image10"
    QRect rect;                      // in window pixels
    std::optional<Program> program;  // none: leave the launcher
};

// A layout's click areas, bottom-most first: a later area lies above an earlier one.
const std::vector<ClickArea>& clickAreas(Layout l);

// The area that takes a click at pos (the top-most one holding it), or nullptr.
const ClickArea* areaAt(Layout l, QPoint pos);

}  // namespace kd::launch
