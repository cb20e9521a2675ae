/*
 * Gathers hints that memory may have fallen idle into one delayed release of font pages and heap.
 */
#include "MemoryRelease.h"

#include "FontPages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <malloc.h>

namespace kd::news {
namespace {

constexpr int kAfterMs = 200;

}  // namespace

MemoryRelease::MemoryRelease(QWidget* main) : QObject(main), main_(main)
{
    timer_.setSingleShot(true);
    timer_.setInterval(kAfterMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        releaseFontPages();
        ::malloc_trim(0);
        ++releases_;
    });
    QCoreApplication::instance()->installEventFilter(this);
}

MemoryRelease::~MemoryRelease()
{
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void MemoryRelease::soon()
{
    // A running timer is not restarted, so calls at 0, 50 and 150 ms give one release at about 200
    // ms.
    if (!timer_.isActive()) timer_.start();
}

bool MemoryRelease::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType() && watched != main_) {
        const auto* w = static_cast<QWidget*>(watched);
        // Direct children of main_ count, deeper widgets do not.
        if (w->isWindow() || w->parentWidget() == main_) soon();
    }
    return false;
}

}  // namespace kd::news
