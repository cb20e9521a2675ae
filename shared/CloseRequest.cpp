#include "CloseRequest.h"

#include "Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace kd {

bool closeModalDialogFirst(QWidget* window, QCloseEvent* e)
{
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return false;
    dialog->reject();
    e->ignore();
    QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
        if (w) w->close();
    });
    return true;
}

void closeMainWindow(QWidget* window, QCloseEvent* e, const std::function<void()>& formClose)
{
    if (closeModalDialogFirst(window, e)) return;
    formClose();
    e->accept();
    Application::endProgram(window);
}

}  // namespace kd
