#pragma once
// An image control of the launcher's windows: the window's picture (Image1), or a transparent
// click area lying over it (Image2 ... Image10). It paints its picture if it has one and hands
// its mouse events to the window's handlers; a click is a left press and release inside it.

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>

class LaunchImage : public QWidget {
public:
    explicit LaunchImage(QWidget* parent) : QWidget(parent) {}

    void setPicture(const QImage& picture)
    {
        picture_ = picture;
        update();
    }
    const QImage& picture() const { return picture_; }

    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseUp;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!picture_.isNull()) QPainter(this).drawImage(0, 0, picture_);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) pressed_ = true;
        if (OnMouseDown) OnMouseDown(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool click = e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint());
        if (e->button() == Qt::LeftButton) pressed_ = false;
        if (OnMouseUp) OnMouseUp(e);
        if (click && OnClick) OnClick();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (OnMouseMove) OnMouseMove(e);
    }

private:
    QImage picture_;
    bool pressed_ = false;
};
