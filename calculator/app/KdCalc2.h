#pragma once
// KdCalc's about box: the suite's about box with the calculator's title and picture.

#include "AboutBox.h"
#include "CalcPictures.h"
#include "Picture.h"

#include <QDir>

class TKdCalc2 : public kd::TAboutBox {
public:
    TKdCalc2(QWidget* parent, const QString& pictureFolder)
        : kd::TAboutBox(design(pictureFolder), parent)
    {
        setObjectName(QStringLiteral("KdCalc2"));
    }

private:
    static kd::AboutBoxDesign design(const QString& folder)
    {
        kd::AboutBoxDesign d;
        d.title = QStringLiteral("ポムニ電卓");
        d.picture = kd::loadPng(QDir(folder).filePath(QLatin1String(kd::calc::kAboutPictureFile)));
        return d;
    }
};
