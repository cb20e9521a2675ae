#include "CharacterWindow.h"

#include "x11/X11.h"

#include <QAction>
#include <QBitmap>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace kd {

namespace {

const char* const kStayOnTop = "kdStayOnTop";

// Gives a character window its desktop states again before every showing: a window manager
// forgets them when it unmaps a window.
class WindowStates : public QObject {
public:
    WindowStates(QWidget* w, bool skipTaskbar) : QObject(w), window_(w), skipTaskbar_(skipTaskbar) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != window_ || e->spontaneous()) return false;
        if (e->type() == QEvent::Show) {
            if (skipTaskbar_) x11::setSkipTaskbar(window_);
            if (window_->property(kStayOnTop).toBool()) x11::setAbove(window_, true);
            // The window's own show handler first (it may place the window from its settings),
            // then the window onto the screen, all before it is mapped.
            static_cast<QObject*>(window_)->event(e);
            keepWholeOnScreen(window_);
            return true;
        }
        if (e->type() == QEvent::Resize && window_->isVisible()) keepWholeOnScreen(window_);
        return false;
    }

private:
    QWidget* window_;
    bool skipTaskbar_;
};

}  // namespace

void makeCharacterWindow(QWidget* w, TaskbarEntry taskbar)
{
    w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    w->installEventFilter(new WindowStates(w, taskbar == TaskbarEntry::None));
    if (taskbar == TaskbarEntry::None) x11::setSkipTaskbar(w);
}

QRegion keyColorRegion(const QImage& picture, QRgb key)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    return QRegion(QBitmap::fromImage(rgb.createMaskFromColor(key | 0xFF000000u, Qt::MaskInColor)));
}

void applyKeyMask(QWidget* w, const QImage& picture, QRgb key)
{
    w->setMask(keyColorRegion(picture, key));
}

QRegion ellipseRegion(const QRect& bounds) { return QRegion(bounds, QRegion::Ellipse); }

namespace {

// Follows the pointer while the drag lasts; ends the loop on the left button's release.
class DragFollower : public QObject {
public:
    DragFollower(QWidget* w, QEventLoop* loop)
        : window_(w), loop_(loop), startWindow_(w->pos()), startCursor_(QCursor::pos()) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove: {
            const QPoint cursor = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            window_->move(startWindow_ + cursor - startCursor_);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) loop_->quit();
            // The release reaches the native window, so that Qt ends the press it began with
            // (else the widget that was pressed keeps every later move of the mouse for itself,
            // and no other widget shows its hint again); no widget gets it.
            return !o->isWindowType();
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* window_;
    QEventLoop* loop_;
    QPoint startWindow_;
    QPoint startCursor_;
};

}  // namespace

void dragWindow(QWidget* w, DragCursor cursor)
{
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    if (cursor == DragCursor::Hand) QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);

    QEventLoop loop;
    DragFollower follower(w, &loop);
    qApp->installEventFilter(&follower);
    // A release that never reaches us (another program took the pointer) must not leave us here.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&loop] {
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) loop.quit();
    });
    watch.start(250);
    w->grabMouse();
    loop.exec();
    w->releaseMouse();
    qApp->removeEventFilter(&follower);

    if (cursor == DragCursor::Hand) QGuiApplication::restoreOverrideCursor();
}

QPoint keepOnScreen(QPoint topLeft, QSize window, QSize screen)
{
    const int l = topLeft.x();
    const int t = topLeft.y();
    QPoint p = topLeft;
    if (l < 0) p.setX(0);
    if (l + window.width() > screen.width()) p.setX(screen.width() - window.width());
    if (t < 0) p.setY(0);
    if (t + window.height() > screen.height()) p.setY(screen.height() - window.height());
    return p;
}

QPoint keepOnScreen(QPoint topLeft, QSize window, QRect screen)
{
    return keepOnScreen(topLeft - screen.topLeft(), window, screen.size()) + screen.topLeft();
}

void keepWholeOnScreen(QWidget* w)
{
    const QRect at(w->pos(), w->size());
    const QScreen* s = QGuiApplication::screenAt(at.center());
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return;
    const QPoint p = keepOnScreen(at.topLeft(), at.size(), s->geometry());
    if (p != at.topLeft()) w->move(p);
}

void keepOnScreen(QWidget* w, QSize size)
{
    const QPoint p = keepOnScreen(w->pos(), size, primaryScreenSize());
    if (p != w->pos()) w->move(p);
}

QSize primaryScreenSize()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

void setStayOnTop(QWidget* w, bool on)
{
    w->setProperty(kStayOnTop, on);
    if (x11::available()) {
        // Not through Qt's window flag: Qt makes the X window anew at its next showing when that
        // flag changes, and the new window has lost what was set on the old one (no taskbar
        // entry, the class other programs find it by).
        x11::setAbove(w, on);
        return;
    }
    // On a shown window, QWidget::setWindowFlag would hide it; the window handle keeps it shown.
    if (QWindow* handle = w->windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
        w->overrideWindowFlags(handle->flags());
    } else
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void toggleStayOnTop(QWidget* w, QAction* command, int& flag)
{
    flag = flag == 1 ? 0 : 1;
    command->setChecked(flag == 1);
    setStayOnTop(w, flag == 1);
}

}  // namespace kd
