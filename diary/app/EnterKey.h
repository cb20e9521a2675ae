#pragma once
// The Enter key in the dialogs' event filters: either of its two keys (the main one and the
// keypad's), and a focused button pressed by it.

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPushButton>

namespace kd::diary {

inline bool isEnter(const QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(e)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter on a button that has the focus presses it, as Space does. (The buttons are no dialog's
// default, so that Enter in a field does what the field says; a button without autoDefault
// ignores Enter by itself.)
inline bool pressedByEnter(QObject* o, const QEvent* e)
{
    auto* button = qobject_cast<QPushButton*>(o);
    if (!button || !isEnter(e)) return false;
    button->click();
    return true;
}

}  // namespace kd::diary
