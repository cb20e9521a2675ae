#pragma once
// Mechanics shared by the character windows: borderless windows that are nothing but a picture.
//
//   - keyColorRegion / applyKeyMask: the window shows only the picture's pixels that are not the
//     key colour (lime or white); key pixels are invisible and let clicks through.
//   - ellipseRegion: the clock's round window.
//   - dragWindow: moves the window with the mouse while the left button is held, and returns when
//     it is released. Timers and other events keep running meanwhile.
//   - keepOnScreen: where a window of a given size must go to stand on the primary screen.
//     Every character window also keeps itself wholly on the screen it stands on as it shows and
//     when its size changes while shown (keepWholeOnScreen, run by makeCharacterWindow's window),
//     so that a position stored off the screen, or on a monitor since unplugged, never loses it.
//   - setStayOnTop: always-on-top, before the first showing or on a shown window; the window
//     keeps its other states (no taskbar entry) whichever comes first. toggleStayOnTop: the menu
//     command that turns it on and off.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

class QAction;
class QWidget;

namespace kd {

constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kWhite = 0xFFFFFFFF;

enum class TaskbarEntry { None, Kept };
// Window flags of a character window: no frame and, unless Kept, no taskbar entry of its own. The
// window keeps itself wholly on the screen: at each showing, once its own show handler has placed
// it and before it is mapped, and when its size changes while it is shown.
void makeCharacterWindow(QWidget* w, TaskbarEntry taskbar = TaskbarEntry::None);

// The part of picture that is not exactly the key colour.
QRegion keyColorRegion(const QImage& picture, QRgb key);
// Cuts w to the non-key part of picture (drawn at w's origin).
void applyKeyMask(QWidget* w, const QImage& picture, QRgb key);

QRegion ellipseRegion(const QRect& bounds);

enum class DragCursor { Normal, Hand };
// Moves w with the mouse until the left button is released. Does nothing unless the left button is
// down. With DragCursor::Hand the pointer shows a hand while dragging.
void dragWindow(QWidget* w, DragCursor cursor = DragCursor::Normal);

// The top-left corner that keeps a window of the given size on a screen of the given size. Each
// test uses the position read before any change, so for a window larger than the screen the
// later assignment wins (left ends at screen - width, top at screen - height).
QPoint keepOnScreen(QPoint topLeft, QSize window, QSize screen);
// The same on a screen at any place of the desktop.
QPoint keepOnScreen(QPoint topLeft, QSize window, QRect screen);
// Moves w (with its fixed size) onto the primary screen.
void keepOnScreen(QWidget* w, QSize size);
// Moves w, at its own size, wholly onto the screen whose area holds its centre, or onto the
// primary screen when none does.
void keepWholeOnScreen(QWidget* w);

QSize primaryScreenSize();

void setStayOnTop(QWidget* w, bool on);
// The "always on top" menu command: flag, as stored (1 on, any other value off), becomes 0 or 1;
// the command's check mark follows, and w is put on top or back.
void toggleStayOnTop(QWidget* w, QAction* command, int& flag);

}  // namespace kd
