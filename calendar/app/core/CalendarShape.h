#pragma once
// The calendar window's three shapes without any widget: the window's size in each, what it
// shows there, the menu commands it offers, the size kept on the screen and the four screen
// positions of the menu.
//
//   shape        window     shows                                     greyed in the menu
//   Full         240 x 338  the picture, the year at 168,183 and the  -
//                           month at 206,181, the grid and its buttons
//   PictureOnly  240 x 208  the picture, today's date at 4,4 (the     指定年月へ
//                           grid and buttons lie below the bottom edge)
//   Compact      164 x 44   today's date at 5,5, the clock at 41,19   カレンダー表示, 指定年月へ
//
// The shape follows the two flags of the settings file: Compact 1 is the strip whatever the
// calendar flag says; otherwise calendar flag 1 shows the grid. "コンパクト (&C)" moves between
// the strip and the normal shape the calendar flag names (its caption reads "元のサイズ (&C)" in
// the strip); "カレンダー表示 (&D)" moves between the two normal shapes.
//
// Kept on the screen (KeepOnScreen): Full 240 x 340 with the bar flag 1, else 240 x 323 (the empty
// band below the grid may leave the screen); PictureOnly 240 x 210; Compact 164 x 44.
//
// Screen positions, W x H the screen:
//                   Compact           Full               PictureOnly
//   右上 (Default)  W - 170, 8        W - 250, 8         W - 250, 8
//   左上            10, 8             10, 8              10, 8
//   右下            W - 170, H - 80   W - 250, H - 365   W - 250, H - 240
//   左下            10, H - 80        10, H - 365        10, H - 240

#include "CalendarPictures.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kd::calapp {

enum class Shape { Full, PictureOnly, Compact };

// The shape two flags name, as stored (1 on, any other value off).
Shape shapeOf(int compact, int calendarVisible);

// Where the controls stand in the window, whatever the shape.
inline constexpr QRect kPictureRect{0, 0, kPictureWidth, kPictureHeight};
inline constexpr QPoint kYearAt{168, 183};
inline constexpr QPoint kMonthAt{206, 181};
inline constexpr QPoint kClockAt{41, 19};
inline constexpr QRect kGridRect{0, 208, 220, 114};
inline constexpr QRect kTodayButtonRect{220, 208, 20, 20};     // ■
inline constexpr QRect kYearBackButtonRect{220, 228, 20, 20};  // ▲
inline constexpr QRect kMonthSpinRect{220, 248, 20, 54};
inline constexpr QRect kYearOnButtonRect{220, 302, 20, 20};    // ▼

struct ShapeLayout {
    QSize size;              // the window
    bool picture;            // the month's picture
    bool yearMonth;          // the year and month labels
    bool date;               // today's long date
    QPoint dateAt;           // where the date stands when shown
    bool clock;              // the running clock
    bool calendarCommand;    // "カレンダー表示 (&D)" can be chosen
    bool jumpCommand;        // "指定年月へ (&J)" can be chosen
    QString compactCaption;  // "コンパクト (&C)", or "元のサイズ (&C)" in the strip
};

ShapeLayout shapeLayout(Shape shape);

// The size KeepOnScreen keeps on the screen; alphaBar as stored (1 keeps 340 rows of Full).
QSize onScreenSize(Shape shape, int alphaBar);

// The menu's screen positions, in its order.
enum class Corner { TopRight, TopLeft, BottomRight, BottomLeft };
QPoint cornerPosition(Shape shape, Corner corner, QSize screen);

}  // namespace kd::calapp
