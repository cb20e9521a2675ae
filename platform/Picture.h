#pragma once
// Pictures that the programs load from files the user chooses or the suite installs: JPEG through
// libjpeg, BMP, PNG, ICO and GIF through Qt. A damaged, truncated or oversized file gives a null
// image and an error text; it never ends the program.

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

// A PNG picture that the suite installs beside a program (a null image if it is missing or
// damaged), read by Qt's own PNG reader. Even with the format named, QImage would first load
// every image plugin to ask whether one of them reads PNG: this costs a program's start-up
// several milliseconds for its first picture.
QImage loadPng(const QString& path);

}  // namespace kd
