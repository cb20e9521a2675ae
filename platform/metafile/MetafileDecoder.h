#pragma once
// Drawing a Windows metafile in the helper program (Metafile.h): libwmf draws a WMF, libemf2svg
// an EMF, as SVG, which Qt SVG renders into a picture of the drawing's size, scaled down to the
// limits. Only the helper calls this; a program of the suite asks the helper (loadMetafile).
//
// The helper makes its drawer first, then restricts itself (MetafileSandbox.h), then draws: what
// needs files happens in the making -- the font read into memory (every text of the picture is
// drawn and measured with it) and, for a WMF, libwmf's set-up -- so the drawing needs none.
// The helper runs with Qt's "offscreen" platform and its FreeType font database pointed at no
// fonts, so that Qt knows the one font and never looks for another.

#include "Metafile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

namespace kd {

class MetafileDrawer {
public:
    explicit MetafileDrawer(const QByteArray& bytes);
    ~MetafileDrawer();
    MetafileDrawer(const MetafileDrawer&) = delete;
    MetafileDrawer& operator=(const MetafileDrawer&) = delete;

    // The picture of the metafile, or a null image with *error saying why. The file is checked
    // before a library sees it: an EMF must be a chain of whole records ending in its end record,
    // and loses its description text; libwmf allocates through a counter with a limit.
    QImage draw(QString* error);

    // The SVG text a library made of the metafile (empty with *error when it made none).
    QByteArray svg(QString* error);

private:
    class WmfPlayer;
    QByteArray bytes_;
    MetafileKind kind_;
    std::unique_ptr<WmfPlayer> wmf_;
};

}  // namespace kd
