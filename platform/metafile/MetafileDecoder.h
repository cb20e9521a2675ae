#pragma once
// Drawing a Windows metafile in the helper program (Metafile.h): libwmf draws a WMF, libemf2svg
// an EMF, as SVG, which Qt SVG renders into a picture of the drawing's size, scaled down to the
// limits. Only the helper calls this; a program of the suite asks the helper (loadMetafile).

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kd {

// The picture of the metafile, or a null image with *error saying why. The file is checked
// before a library sees it: an EMF must be a chain of whole records ending in its end record, and
// loses its description text; libwmf allocates through a counter with a limit.
QImage decodeMetafile(const QByteArray& bytes, QString* error);

// The SVG text a library made of the metafile (empty with *error when it made none).
QByteArray metafileSvg(const QByteArray& bytes, QString* error);

}  // namespace kd
