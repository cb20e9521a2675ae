/*
 * Turns Qt's paint and mouse events into calls of the form's handlers, where set. leftPressed_
 * links a press to its release, and so decides whether OnClick follows OnMouseUp.
 */
#include "TImage.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace kd {

TShiftState shiftStateOf(const QMouseEvent* e) { return {e->modifiers(), e->buttons()}; }

TImage::TImage(QWidget* parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (!picture_.isNull()) p.drawImage(0, 0, picture_);
    if (OnPaint) OnPaint(p, e->rect());
}

void TImage::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) leftPressed_ = true;
    const QPoint at = e->position().toPoint();
    if (OnMouseDown) OnMouseDown(this, e->button(), shiftStateOf(e), at.x(), at.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    // Worked out before the handlers run: a press inside the control followed by a release outside
    // gives OnMouseUp but no OnClick.
    const bool click = e->button() == Qt::LeftButton && leftPressed_ && rect().contains(at);
    if (e->button() == Qt::LeftButton) leftPressed_ = false;
    if (OnMouseUp) OnMouseUp(this, e->button(), shiftStateOf(e), at.x(), at.y());
    if (click && OnClick) OnClick(this);
}

void TImage::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (OnMouseMove) OnMouseMove(this, shiftStateOf(e), at.x(), at.y());
}

// Qt sends press, release, double click, release. Passing the third on as a press sets
// leftPressed_ again, so a double click gives OnClick twice, with OnDblClick between them.
void TImage::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The second press of a double click is still a press for the handlers.
    mousePressEvent(e);
    if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

void TImage::contextMenuEvent(QContextMenuEvent* e)
{
    // An ignored event goes on to the parent widget, which may have a menu of its own.
    if (PopupMenu) PopupMenu->popup(e->globalPos());
    else e->ignore();
}

}  // namespace kd
