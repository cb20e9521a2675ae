#pragma once
// KdClock's about box: the suite's about box with the clock's title and picture.

#include "AboutBox.h"
#include "ClockPictures.h"

#include <QCoreApplication>
#include <QDir>

class TKdClock2 : public kd::TAboutBox {
public:
    explicit TKdClock2(QWidget* parent = nullptr, const QString& pictureFolder = {})
        : kd::TAboutBox(kd::standardAboutDesign(
                            QStringLiteral("ポムニクロック"),
                            QDir(pictureFolder.isEmpty() ? QCoreApplication::applicationDirPath() : pictureFolder)
                                .filePath(QLatin1String(kd::clock::kAboutPictureFile))),
                        parent)
    {
        setObjectName(QStringLiteral("KdClock2"));
    }
};
