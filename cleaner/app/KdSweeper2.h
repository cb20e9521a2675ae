#pragma once
// KdSweeper's about box: the suite's about box with the cleaner's title and picture, centred on
// the whole desktop (all monitors together).

#include "AboutBox.h"

#include <QDir>

class TKdSweeper2 : public kd::TAboutBox {
public:
    TKdSweeper2(QWidget* parent, const QString& programFolder)
        : kd::TAboutBox(design(programFolder), parent)
    {
        setObjectName(QStringLiteral("KdSweeper2"));
    }

private:
    static kd::AboutBoxDesign design(const QString& folder)
    {
        kd::AboutBoxDesign d;
        d.title = QStringLiteral("ハキラ");
        d.picture = QImage(QDir(folder).filePath(QStringLiteral("about.png")), "PNG");
        d.placement = kd::AboutBoxDesign::Placement::CentreOnDesktop;
        return d;
    }
};
