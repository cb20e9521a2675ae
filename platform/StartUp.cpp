/*
 * Claims the instance class, ties windows to their classes and shows the first window, leaving the
 * X server's side to x11.
 */
#include "StartUp.h"

#include "x11/X11.h"

#include <QWidget>

namespace kd {

bool claimInstance(const QString& className, const QStringList& laterClasses)
{
    return x11::claimClass(className, laterClasses);
}

void registerWindowClass(QWidget* w, const QString& className, std::function<void()> onCloseRequest)
{
    x11::attachClass(w, className);
    if (onCloseRequest) x11::setCloseHandler(className, std::move(onCloseRequest));
}

void showFirstWindow(QWidget* w)
{
    QList<QWidget*> controls;
    for (QObject* child : w->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        // isHidden() is false for a control merely waiting for its parent, so only deliberately
        // hidden ones are skipped.
        if (!control || control->isWindow() || control->isHidden()) continue;
        control->hide();
        controls << control;
    }
    w->show();
    for (QWidget* control : std::as_const(controls)) control->show();
}

}  // namespace kd
