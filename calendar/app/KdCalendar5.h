#pragma once
// KdCalendar's about box: the suite's about box with the calendar's title and picture.

#include "AboutBox.h"
#include "CalendarPictures.h"
#include "Picture.h"

#include <QDir>
#include <QImage>

class TKdCalendar5 : public kd::TAboutBox {
public:
    TKdCalendar5(QWidget* parent, const QString& pictureFolder) : kd::TAboutBox(design(pictureFolder), parent)
    {
        setObjectName(QStringLiteral("KdCalendar5"));
    }

private:
    static kd::AboutBoxDesign design(const QString& folder)
    {
        kd::AboutBoxDesign d;
        d.title = QStringLiteral("ポムニカレンダー");
        d.topLine = QStringLiteral("デスクトップカレンダー");
        d.picture = kd::loadPng(QDir(folder).filePath(QLatin1String(kd::calapp::kAboutPictureFile)));
        return d;
    }
};
