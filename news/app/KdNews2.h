#pragma once
// KdNews's about box: the suite's about box with the news character's title and picture.

#include "AboutBox.h"
#include "NewsPictures.h"

#include <QCoreApplication>
#include <QDir>

class TKdNews2 : public kd::TAboutBox {
public:
    explicit TKdNews2(QWidget* parent = nullptr, const QString& pictureFolder = {})
        : kd::TAboutBox(kd::standardAboutDesign(
                            QStringLiteral("ヨミトル"),
                            QDir(pictureFolder.isEmpty() ? QCoreApplication::applicationDirPath() : pictureFolder)
                                .filePath(QLatin1String(kd::news::kAboutPictureFile))),
                        parent)
    {
        setObjectName(QStringLiteral("KdNews2"));
    }
};
