#pragma once
// A close request (from the launcher, or the window's own close button) that arrives while one of
// the program's modal dialogs is open (about box, colour or font dialog, message box) closes the
// dialog first; the window itself closes once the dialog's event loop has ended, so that its
// close handler never runs under a dialog that still waits for an answer. Call it first in
// closeEvent:
//
//     void TKdClock1::closeEvent(QCloseEvent* e)
//     {
//         if (kd::closeModalDialogFirst(this, e)) return;
//         ...
//     }

#include <functional>

class QCloseEvent;
class QWidget;

namespace kd {

// True when a modal dialog was open: it is rejected, e is ignored, and window->close() follows
// from the event loop.
bool closeModalDialogFirst(QWidget* window, QCloseEvent* e);

// The close of a program's main window, whose closing ends the program: a modal dialog open is
// closed first (closeModalDialogFirst); otherwise formClose runs (the form's FormClose, which
// saves its settings), the window closes and the program ends once the event is handled.
void closeMainWindow(QWidget* window, QCloseEvent* e, const std::function<void()>& formClose);

}  // namespace kd
