#pragma once
// Runs a function for each event an object receives, before the object itself sees it: the
// window's handlers for events of its controls (a key in the editor, a press on the tab strip, a
// file dropped on the editor). The function returns true to keep the event from the object. The
// hook lives as long as the object it watches.

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<bool(QEvent*)> handler)
        : QObject(watched), handler_(std::move(handler))
    {
        watched->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* e) override { return handler_(e); }

private:
    std::function<bool(QEvent*)> handler_;
};
