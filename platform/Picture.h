#pragma once
// Pictures that the programs load from files the user chooses or the suite installs: JPEG through
// libjpeg, BMP, PNG, ICO and GIF through Qt. A damaged, truncated or oversized file gives a null
// image and an error text; it never ends the program.

#include <QIcon>
#include <QImage>
#include <QString>

namespace kd {

// Largest picture, in pixels, that is decoded (a larger one is refused before decoding).
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

struct PictureResult {
    QImage image;     // null on failure
    QString error;    // why, when image is null
};

PictureResult loadJpeg(const QByteArray& bytes, qint64 maxPixels = kMaxPicturePixels);
PictureResult loadPicture(const QString& path, qint64 maxPixels = kMaxPicturePixels);

// The suite's own PNG pictures (tray icons, about pictures, character pictures), read as PNG
// without asking every image plugin what the file is: a program that shows them at start-up pays
// only for the PNG reader. A missing or broken file gives a null image or an empty icon.
QImage loadPng(const QString& path);
QIcon pngIcon(const QString& path);

}  // namespace kd
