#pragma once
// A pair of small arrow buttons stacked in one control: the up arrow above, the down arrow below,
// each repeating while held. The calendar steps a month with them.

#include "Events.h"

#include <QWidget>

class QToolButton;

class TSpinButton : public QWidget {
public:
    explicit TSpinButton(QWidget* parent);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

    kd::TNotifyEvent OnUpClick;
    kd::TNotifyEvent OnDownClick;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};
