#pragma once
// Windows metafiles (WMF, with or without its placeable header, and EMF) as pictures.
//
// Metafiles are drawn by Debian's libwmf (WMF) and libemf2svg (EMF), which turn them into SVG that
// Qt SVG renders. Those libraries are not written for hostile files, so they never run inside a
// program of the suite: a helper program (KdMetafile, beside the program) reads the metafile on
// its standard input and writes the picture on its standard output, under a memory and CPU limit
// and a time-out. A metafile that crashes, hangs or exhausts the helper gives an error, never a
// crash of the program that asked.
//
//   program                         KdMetafile
//   loadMetafile(bytes) --stdin-->  MetafileDrawer(bytes), restricted, draw(): check, draw as SVG,
//                                   render
//        picture      <--stdout--   "KDMF" width height pixels (writeMetafileAnswer)

#include "Picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kd {

enum class MetafileKind { None, Wmf, Emf };

// What the first bytes of a file say it is (the first 44 bytes are enough).
MetafileKind metafileKind(const QByteArray& head);

// Largest metafile read (metafiles are small; a larger one is refused unread).
constexpr qint64 kMaxMetafileBytes = 16LL * 1024 * 1024;
// Longest side of a metafile's picture; a larger drawing is scaled down to it.
constexpr int kMaxMetafileSide = 4096;

// The picture of a metafile, drawn by the helper program. An empty helperPath means KdMetafile
// beside the running program (or where setMetafileHelper put it).
PictureResult loadMetafile(const QByteArray& bytes, const QString& helperPath = QString());
// Where loadMetafile finds the helper when not told (tests and tools that do not lie beside it).
void setMetafileHelper(const QString& path);

// The helper's answer: "KDMF", the width and height as 32-bit little-endian numbers, then
// width x height pixels of 32-bit ARGB, row by row. Reading checks every size against the
// limits: a picture of at most maxPixels pixels and kMaxMetafileSide on a side.
QByteArray writeMetafileAnswer(const QImage& image);
PictureResult readMetafileAnswer(const QByteArray& answer, qint64 maxPixels = kMaxPicturePixels);

}  // namespace kd
