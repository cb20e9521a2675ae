/*
 * Reads numbered pictures on demand and keeps them in a hash for later draws.
 */
#include "TImageList.h"

#include "Picture.h"

#include <QDir>
#include <QPainter>

namespace kd {

TImageList::TImageList(const QString& folder, const QString& prefix, int count)
    : folder_(folder), prefix_(prefix), count_(count)
{
}

// The reference may point into loaded_, and loading another picture can move it: copy the image to
// keep it longer.
const QImage& TImageList::Picture(int index)
{
    static const QImage none;
    if (index < 0 || index >= count_) return none;
    auto it = loaded_.find(index);
    if (it == loaded_.end()) {
        // Index 0 reads number 1.
        const QString file = QDir(folder_).filePath(QStringLiteral("%1%2.png").arg(prefix_).arg(index + 1));
        it = loaded_.insert(index, loadPng(file));
    }
    return *it;
}

void TImageList::Draw(QPainter& canvas, int x, int y, int index)
{
    const QImage& picture = Picture(index);
    if (!picture.isNull()) canvas.drawImage(x, y, picture);
}

}  // namespace kd
