#pragma once
// KdNews's about box: the suite's about box with the news character's title and picture.

#include "AboutBox.h"
#include "NewsPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

// The news character's name: the about box's title and the caption of the program's message boxes.
inline const QString kNewsTitle = QStringLiteral("ヨミトル");

class TKdNews2 : public kd::TAboutBox {
public:
    explicit TKdNews2(QWidget* parent = nullptr, const QString& pictureFolder = {})
        : kd::TAboutBox(kd::standardAboutDesign(
                            kNewsTitle,
                            QDir(pictureFolder.isEmpty() ? QCoreApplication::applicationDirPath() : pictureFolder)
                                .filePath(QLatin1String(kd::news::kAboutPictureFile))),
                        parent)
    {
        setObjectName(QStringLiteral("KdNews2"));
    }
};
