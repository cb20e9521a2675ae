#pragma once
// Pictures that the programs load from files the user chooses or the suite installs: JPEG through
// libjpeg, BMP through the suite's own reader (BmpReader.cpp), PNG, ICO and GIF through Qt. A
// damaged or oversized file gives a null image and an error text; it never ends the program. A
// file that ends early, or whose data is damaged part way, gives what could be decoded (the rest
// black for a BMP, grey for a JPEG) and says that the picture is not whole; the wallpaper refuses
// such a picture, the other places show it.

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace kd {

// Largest picture, in pixels, that is decoded (a larger one is refused before decoding).
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

struct PictureResult {
    QImage image;       // null on failure
    QString error;      // why, when image is null
    bool whole = true;  // false: the file ended early or was damaged, and part of image is made up
};

// The failures every reader names alike: a damaged file, and one of more than its pixels allowed.
PictureResult damagedPicture();
PictureResult pictureTooLarge();

PictureResult loadJpeg(const QByteArray& bytes, qint64 maxPixels = kMaxPicturePixels);
// A BMP file as a picture in Format_RGB32, or Format_ARGB32 where its bit fields have alpha.
// Every pixel is defined: what the data does not give is black.
PictureResult loadBmp(const QByteArray& bytes, qint64 maxPixels = kMaxPicturePixels);
PictureResult loadPicture(const QString& path, qint64 maxPixels = kMaxPicturePixels);
// A picture that came over the network: PNG, JPEG or BMP only, told by their first bytes (any
// other is refused before a decoder sees it), read as loadPicture reads them.
PictureResult loadWebPicture(const QByteArray& bytes, qint64 maxPixels = kMaxPicturePixels);

// The suite's own PNG pictures (tray icons, about pictures, character pictures), decoded by the
// PNG library itself: no image plugin is looked for or asked what the file is, so a program that
// shows them at start-up pays only for decoding them. A picture with an alpha channel (or a
// transparent colour) comes as Format_ARGB32, one without as Format_RGB32, as Qt's own reader
// gives 8-bit RGB and RGBA files. A missing, broken or oversized file gives a null image or an
// empty icon.
QImage loadPng(const QString& path);
// The same from the bytes of a PNG file.
QImage loadPngBytes(const QByteArray& bytes);
QIcon pngIcon(const QString& path);

// Starts decoding the PNG pictures at paths on worker threads, while the program goes on making
// its first window. The first loadPng() of each of these paths takes its picture from there,
// waiting for it if it is not decoded yet; a later loadPng() of the same path reads the file
// again. Name only the pictures the program is about to show: a picture fetched and never asked
// for stays in memory.
void prefetchPng(const QStringList& paths);

}  // namespace kd
