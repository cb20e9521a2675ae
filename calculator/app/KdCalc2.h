#pragma once
// KdCalc's about box: the suite's about box with the calculator's title and picture.

#include "AboutBox.h"
#include "CalcPictures.h"

#include <QDir>

class TKdCalc2 : public kd::TAboutBox {
public:
    TKdCalc2(QWidget* parent, const QString& pictureFolder)
        : kd::TAboutBox(kd::standardAboutDesign(QStringLiteral("ポムニ電卓"),
                                                QDir(pictureFolder).filePath(QLatin1String(kd::calc::kAboutPictureFile))),
                        parent)
    {
        setObjectName(QStringLiteral("KdCalc2"));
    }
};
