#pragma once
// The one way a program's main window closes when it is asked to: by another program (the
// launcher), by its frame's close button, by a signal or by the end of the session.
//
//   requestClose(window)
//     ──> a popup menu open is closed
//     ──> the box or dialog open (the active modal one) is answered as its close button would
//         (a message box takes its way out: キャンセル, いいえ, OK), innermost first; each time the
//         program goes on until that box's event loop has ended, so that the handler which
//         opened it finishes before anything else happens (a box over a dialog: the box, then
//         the dialog)
//     ──> window->close(): the form's close handler (FormClose) saves, the program ends
//
// Unattended (a signal, the session's end): the program ends even when its close handler refuses
// (the diary asking whether to leave without its last changes, answered "no" on standard error).
//
// A close handler calls closeModalDialogFirst (or closeMainWindow) first, so that a close()
// that reaches the window while a box is open takes the same way:
//
//     void TKdClock1::closeEvent(QCloseEvent* e)
//     {
//         kd::closeMainWindow(this, e, [this] { FormClose(); });
//     }

#include <functional>

class QCloseEvent;
class QWidget;

namespace kd {

enum class CloseMode { Asked, Unattended };

// Starts closing window as above, or goes on with the close under way (an Unattended request
// makes it unattended). Returns at once when a box is open; otherwise the window closes now.
void requestClose(QWidget* window, CloseMode mode = CloseMode::Asked);

// True when a box or dialog is open: e is ignored and requestClose(window) answers it and closes
// the window afterwards.
bool closeModalDialogFirst(QWidget* window, QCloseEvent* e);

// The close of a program's main window, whose closing ends the program: a box or dialog open is
// answered first (closeModalDialogFirst); otherwise formClose runs (the form's FormClose, which
// saves its settings), the window closes and the program ends once the event is handled.
void closeMainWindow(QWidget* window, QCloseEvent* e, const std::function<void()>& formClose);

}  // namespace kd
