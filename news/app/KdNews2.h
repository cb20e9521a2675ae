#pragma once
// KdNews's about box: the suite's about box with the news character's title and picture.

#include "AboutBox.h"
#include "NewsPictures.h"

#include <QCoreApplication>
#include <QDir>

class TKdNews2 : public kd::TAboutBox {
public:
    explicit TKdNews2(QWidget* parent = nullptr, const QString& pictureFolder = {})
        : kd::TAboutBox(design(pictureFolder), parent)
    {
        setObjectName(QStringLiteral("KdNews2"));
    }

private:
    static kd::AboutBoxDesign design(const QString& folder)
    {
        kd::AboutBoxDesign d;
        d.title = QStringLiteral("ヨミトル");
        d.picture = QImage(QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
                               .filePath(QLatin1String(kd::news::kAboutPictureFile)),
                           "PNG");
        return d;
    }
};
