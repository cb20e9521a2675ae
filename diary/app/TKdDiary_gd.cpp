/*
 * Fills in the design of the diary's about box and hands it to kd::TAboutBox, adding no behaviour
 * of its own.
 */
#include "TKdDiary_gd.h"
#include "Picture.h"

#include <QDir>

// Static, because the constructor needs the result before the base class is built.
kd::AboutBoxDesign TKdDiary_gd::design(const QString& exeFolder)
{
    kd::AboutBoxDesign d;
    d.title = QStringLiteral("ポムニ日記");
    d.picture = kd::loadPng(QDir(exeFolder).filePath(QStringLiteral("about.png")));
    d.topLine = QStringLiteral("日記ソフト");
    d.topLinePos = QPoint(64, 8);
    d.placement = kd::AboutBoxDesign::Placement::DiaryPosition;
    d.variant = kd::AboutBoxDesign::Variant::Diary;
    d.transparentPicture = true;
    return d;
}

TKdDiary_gd::TKdDiary_gd(const QString& exeFolder, QWidget* parent)
    : kd::TAboutBox(design(exeFolder), parent)
{
}
