#include "LaunchWindow.h"

#include "CharacterWindow.h"

using kd::launch::ClickArea;
using kd::launch::Layout;

namespace {

// The layout's picture, or a plain plate of its size when the file cannot be read, so that the
// window still shows and its areas still answer.
QImage loadPicture(const QString& file, QSize size)
{
    QImage picture(file);
    if (picture.isNull() || picture.size() != size) {
        QImage plate(size, QImage::Format_RGB32);
        plate.fill(QColor(200, 200, 200));
        if (!picture.isNull()) {
            QPainter p(&plate);
            p.drawImage(0, 0, picture);
        }
        return plate;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

LaunchWindow::LaunchWindow(Layout layout, const QString& pictureFile) : layout_(layout)
{
    kd::makeCharacterWindow(this);
    const QSize size = kd::launch::layoutSize(layout);
    setFixedSize(size);

    Image1 = new LaunchImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(0, 0), size));
    Image1->setPicture(loadPicture(pictureFile, size));
    Image1->setMouseTracking(true);
    Image1->OnMouseDown = [this](QMouseEvent* e) { Image1MouseDown(e); };
    Image1->OnMouseUp = [this](QMouseEvent* e) { Image1MouseUp(e); };
    Image1->OnMouseMove = [this](QMouseEvent*) { Image1MouseMove(); };
    kd::applyKeyMask(this, Image1->picture(), kd::kLime);

    for (const ClickArea& a : kd::launch::clickAreas(layout)) {
        auto* image = new LaunchImage(this);
        image->setObjectName(a.name);
        image->setAccessibleName(a.program ? kd::launch::programEntry(*a.program).caption
                                           : QStringLiteral("終了"));
        image->setGeometry(a.rect);
        image->OnClick = [this, &a] { areaClick(a); };
        image->raise();  // a later area lies above an earlier one
        areas_.push_back(image);
    }
}

LaunchImage* LaunchWindow::area(const QString& name) const
{
    for (LaunchImage* a : areas_)
        if (a->objectName() == name) return a;
    return nullptr;
}

void LaunchWindow::showHandCursor()
{
    setCursor(Qt::PointingHandCursor);
}

void LaunchWindow::Image1MouseMove()
{
    showHandCursor();
}

void LaunchWindow::Image1MouseDown(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) kd::dragWindow(this);
    kd::keepOnScreen(this, kd::launch::layoutSize(layout_));
}

void LaunchWindow::Image1MouseUp(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && popupMenu_) popupMenu_->popup(e->globalPosition().toPoint());
}
