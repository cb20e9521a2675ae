#pragma once
// KdClock's about box: the suite's about box with the clock's title and picture.

#include "AboutBox.h"
#include "ClockPictures.h"
#include "Picture.h"

#include <QCoreApplication>
#include <QDir>

class TKdClock2 : public kd::TAboutBox {
public:
    explicit TKdClock2(QWidget* parent = nullptr, const QString& pictureFolder = {})
        : kd::TAboutBox(design(pictureFolder), parent)
    {
        setObjectName(QStringLiteral("KdClock2"));
    }

private:
    static kd::AboutBoxDesign design(const QString& folder)
    {
        kd::AboutBoxDesign d;
        d.title = QStringLiteral("ポムニクロック");
        d.picture = kd::loadPng(QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
                               .filePath(QLatin1String(kd::clock::kAboutPictureFile)));
        return d;
    }
};
