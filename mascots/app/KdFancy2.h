#pragma once
// KdFancy's about box: the suite's about box with the face-turning mascot's title and picture.

#include "MascotPictures.h"
#include "MascotWindow.h"

class TKdFancy2 : public kd::TAboutBox {
public:
    TKdFancy2(const QString& pictureFolder, QWidget* parent = nullptr)
        : kd::TAboutBox(kd::mascots::MascotWindow::aboutDesign(QStringLiteral("きまぐれポテリ"), pictureFolder,
                                                                kd::mascots::fancy::kAboutPictureFile),
                        parent)
    {
        setObjectName(QStringLiteral("KdFancy2"));
    }
};
