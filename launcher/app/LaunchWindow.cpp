#include "LaunchWindow.h"

#include "CharacterWindow.h"
#include "Picture.h"

#include <QPainter>

using kd::launch::ClickArea;
using kd::launch::Layout;

namespace {

// The layout's picture, or a plain plate of its size when the file cannot be read, so that the
// window still shows and its areas still answer.
QImage loadPicture(const QString& file, QSize size)
{
    QImage picture = kd::loadPng(file);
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

LaunchWindow::LaunchWindow(Layout layout, const QString& pictureFile)
    : layout_(layout), pictureFile_(pictureFile)
{
    kd::makeCharacterWindow(this);
    const QSize size = kd::launch::layoutSize(layout);
    setFixedSize(size);

    Image1 = new kd::TImage(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(QRect(QPoint(0, 0), size));
    Image1->setMouseTracking(true);
    Image1->OnMouseDown = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift,
                                 int X, int Y) { Image1MouseDown(Sender, Button, Shift, X, Y); };
    Image1->OnMouseUp = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift,
                               int X, int Y) { Image1MouseUp(Sender, Button, Shift, X, Y); };
    Image1->OnMouseMove = [this](QObject*, kd::TShiftState, int, int) { Image1MouseMove(); };

    for (const ClickArea& a : kd::launch::clickAreas(layout)) {
        auto* image = new kd::TImage(this);
        image->setObjectName(a.name);
        image->setGeometry(a.rect);
        image->OnClick = [this, &a](QObject*) { areaClick(a); };
        image->OnMouseUp = [this](QObject* Sender, Qt::MouseButton Button, kd::TShiftState Shift,
                                  int X, int Y) { Image1MouseUp(Sender, Button, Shift, X, Y); };
        image->raise();  // a later area lies above an earlier one
        areas_.push_back(image);
    }
}

void LaunchWindow::showEvent(QShowEvent* e)
{
    // The first showing, before the window is mapped: its picture and its shape. The areas are
    // named for assistive tools once the window is on the screen: naming a control makes Qt's
    // accessibility bridge connect to the session bus (see kd::showFirstWindow).
    if (Image1->Picture().isNull()) {
        Image1->SetPicture(loadPicture(pictureFile_, kd::launch::layoutSize(layout_)));
        kd::applyKeyMask(this, Image1->Picture(), kd::kLime);
        QMetaObject::invokeMethod(this, [this] { nameAreas(); }, Qt::QueuedConnection);
    }
    QWidget::showEvent(e);
}

void LaunchWindow::nameAreas()
{
    const auto& areas = kd::launch::clickAreas(layout_);
    for (size_t i = 0; i < areas_.size(); ++i)
        areas_[i]->setAccessibleName(areas[i].program ? kd::launch::programEntry(*areas[i].program).caption
                                                      : QStringLiteral("終了"));
}

kd::TImage* LaunchWindow::area(const QString& name) const
{
    for (kd::TImage* a : areas_)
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

void LaunchWindow::Image1MouseDown(QObject*, Qt::MouseButton Button, kd::TShiftState, int, int)
{
    if (Button == Qt::LeftButton) kd::dragWindow(this);
    kd::keepOnScreen(this, kd::launch::layoutSize(layout_));
}

void LaunchWindow::Image1MouseUp(QObject* Sender, Qt::MouseButton Button, kd::TShiftState, int X, int Y)
{
    auto* picture = qobject_cast<QWidget*>(Sender);
    if (Button == Qt::RightButton && popupMenu_ && picture) popupMenu_->popup(picture->mapToGlobal(QPoint(X, Y)));
}
