#pragma once
// The picture control of the character windows (Image1 and the click areas over it).
//
// It shows its picture at its top-left corner, lets its form paint over it (OnPaint), and hands
// the mouse to the form's handlers with the suite's event types (Events.h): X and Y are in the
// control's own coordinates. A click is a left press and release inside the control. The right
// button opens PopupMenu where the form gives one (on the press, as X11 sends it).
//
//     Image1 = new kd::TImage(this);
//     Image1->SetPicture(picture);
//     Image1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift,
//                                  int X, int Y) { Image1MouseDown(Sender, Button, Shift, X, Y); };
//     Image1->PopupMenu = PopupMenu1;

#include "Events.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMenu;
class QMouseEvent;

namespace kd {

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    // Paints over the picture; Area is the part of the control to be painted.
    std::function<void(QPainter& Canvas, const QRect& Area)> OnPaint;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;  // with mouse tracking, also while no button is held
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    QPointer<QMenu> PopupMenu;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QImage picture_;
    bool leftPressed_ = false;
};

// The keys and buttons held during a mouse event.
TShiftState shiftStateOf(const QMouseEvent* e);

}  // namespace kd
