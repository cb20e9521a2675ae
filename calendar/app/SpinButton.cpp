/*
 * Builds two repeating arrow buttons with one lambda and hands their clicks to the owner's
 * handlers. A handler is looked up at the click, so it may be assigned after construction.
 */
#include "SpinButton.h"

#include <QToolButton>

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent)
{
    auto arrow = [this](Qt::ArrowType type, kd::TNotifyEvent TSpinButton::*event) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(400);
        b->setAutoRepeatInterval(120);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, event] {
            if (this->*event) (this->*event)(this);
        });
        return b;
    };
    up_ = arrow(Qt::UpArrow, &TSpinButton::OnUpClick);
    down_ = arrow(Qt::DownArrow, &TSpinButton::OnDownClick);
}

void TSpinButton::resizeEvent(QResizeEvent*)
{
    // The down arrow takes the odd pixel: 55 rows split into 27 and 28.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}
