#pragma once
// KdChaser's about box: the suite's about box with the walking mascot's title and picture.

#include "MascotPictures.h"
#include "MascotWindow.h"

class TKdChaser2 : public kd::TAboutBox {
public:
    TKdChaser2(const QString& pictureFolder, QWidget* parent = nullptr)
        : kd::TAboutBox(kd::mascots::MascotWindow::aboutDesign(QStringLiteral("追っかけコロミ"), pictureFolder,
                                                                kd::mascots::chaser::kAboutPictureFile),
                        parent)
    {
        setObjectName(QStringLiteral("KdChaser2"));
    }
};
