// The picture of the small character window the layer's X11 tests drive: a blue ball on lime,
// so that clicks on the lime corners must fall through and clicks on the ball must not.

#include "../AssetWriter.h"

#include <QPainter>

KD_ASSET_SET(testchar)
{
    QImage picture(120, 100, QImage::Format_RGB32);
    picture.fill(QColor(0, 255, 0));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 200));
    p.drawEllipse(QRect(10, 0, 100, 100));
    p.end();
    out.picture("testchar.png", picture);
}
