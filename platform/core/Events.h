#pragma once
// The event types of the suite's components, one set for all of them: the tray icon, the picture
// control of the character windows, the calendar controls. A handler is a plain callable; Sender is
// the component that fired it; X and Y are in the component's own coordinates unless it says
// otherwise; Shift holds the keys and mouse buttons down at the time.

#include <QObject>
#include <functional>

namespace kd {

struct TShiftState {
    Qt::KeyboardModifiers keys;
    Qt::MouseButtons buttons;

    bool operator==(const TShiftState& o) const { return keys == o.keys && buttons == o.buttons; }
    bool operator!=(const TShiftState& o) const { return !(*this == o); }
};

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
// Key may be changed by the handler (0: the key is eaten).
using TKeyEvent = std::function<void(QObject* Sender, int& Key, TShiftState Shift)>;

}  // namespace kd
