#include "TImageList.h"

#include "Picture.h"

#include <QDir>
#include <QPainter>

namespace kd {

TImageList::TImageList(const QString& folder, const QString& prefix, int count)
    : folder_(folder), prefix_(prefix), count_(count)
{
}

const QImage& TImageList::Picture(int index)
{
    static const QImage none;
    if (index < 0 || index >= count_) return none;
    auto it = loaded_.find(index);
    if (it == loaded_.end()) it = loaded_.insert(index, loadPng(FileName(index)));
    return *it;
}

QString TImageList::FileName(int index) const
{
    if (index < 0 || index >= count_) return {};
    return QDir(folder_).filePath(QStringLiteral("%1%2.png").arg(prefix_).arg(index + 1));
}

void TImageList::Draw(QPainter& canvas, int x, int y, int index)
{
    const QImage& picture = Picture(index);
    if (!picture.isNull()) canvas.drawImage(x, y, picture);
}

}  // namespace kd
