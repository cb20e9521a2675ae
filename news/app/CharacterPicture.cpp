/*
 * Decodes a PNG held as bytes whenever its pixels are asked for and drops them on the next turn of
 * the event loop.
 */
#include "CharacterPicture.h"

#include "Picture.h"
#include "TImage.h"

#include <QFile>
#include <QPainter>
#include <QTimer>

namespace kd::news {

CharacterPicture::CharacterPicture(const QString& path, QObject* parent) : QObject(parent)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) png_ = file.readAll();
}

// The reference is to image_, which the posted timer empties, so a caller must use it before
// returning to the event loop.
const QImage& CharacterPicture::image()
{
    if (image_.isNull() && !png_.isEmpty()) image_ = loadPngBytes(png_);
    if (!image_.isNull() && !letGoPosted_) {
        letGoPosted_ = true;
        QTimer::singleShot(0, this, [this] {
            letGoPosted_ = false;
            image_ = QImage();
        });
    }
    return image_;
}

void CharacterPicture::showIn(TImage* control)
{
    control->SetPicture(QImage());
    control->OnPaint = [this](QPainter& Canvas, const QRect& Area) {
        const QImage& picture = image();
        if (!picture.isNull()) Canvas.drawImage(Area, picture, Area);
    };
    control->update();
}

}  // namespace kd::news
