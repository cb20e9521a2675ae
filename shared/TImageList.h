#pragma once
// An image list: numbered pictures of one size, each read from its file beside the program
// ("<prefix><n>.png", n from 1) when it is first drawn, so that pictures not on screen cost
// nothing at start-up.

#include <QHash>
#include <QImage>
#include <QString>

class QPainter;

namespace kd {

class TImageList {
public:
    TImageList(const QString& folder, const QString& prefix, int count);

    int Count() const { return count_; }
    // Draws picture index (from 0) with its top-left corner at (x, y), over what is there
    // (transparent pixels of the picture leave the canvas as it was). An index that names no
    // picture, or a picture whose file is missing, draws nothing.
    void Draw(QPainter& canvas, int x, int y, int index);
    void Draw(QPainter& canvas, int index) { Draw(canvas, 0, 0, index); }
    // The picture itself; a null image for an index that names none.
    const QImage& Picture(int index);
    // The file of picture index (for kd::prefetchPng); empty for an index that names none.
    QString FileName(int index) const;

private:
    QString folder_;
    QString prefix_;
    int count_;
    QHash<int, QImage> loaded_;
};

}  // namespace kd
