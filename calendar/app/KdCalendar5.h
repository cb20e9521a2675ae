#pragma once
// KdCalendar's about box: the suite's about box with the calendar's title, line and picture.

#include "AboutBox.h"
#include "CalendarPictures.h"

#include <QDir>

class TKdCalendar5 : public kd::TAboutBox {
public:
    TKdCalendar5(QWidget* parent, const QString& pictureFolder) : kd::TAboutBox(design(pictureFolder), parent)
    {
        setObjectName(QStringLiteral("KdCalendar5"));
    }

private:
    static kd::AboutBoxDesign design(const QString& folder)
    {
        kd::AboutBoxDesign d = kd::standardAboutDesign(
            QStringLiteral("ポムニカレンダー"), QDir(folder).filePath(QLatin1String(kd::calapp::kAboutPictureFile)));
        d.topLine = QStringLiteral("デスクトップカレンダー");
        return d;
    }
};
