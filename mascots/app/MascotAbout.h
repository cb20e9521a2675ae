/*
 * Builds each mascot's about box from a shared base that turns a title and a picture file into the
 * suite's standard design. The two classes at the end differ only in the object name, title and
 * picture they pass on.
 */
#pragma once
// The mascots' about boxes: the suite's about box with each mascot's title and picture, made at
// its first showing.

#include "AboutBox.h"
#include "MascotPictures.h"

#include <QDir>

namespace kd::mascots {

class MascotAboutBox : public kd::TAboutBox {
public:
    // The design is complete before the TAboutBox base is built from it. QDir::filePath joins
    // folder and file name with a separator, so pictureFolder needs no trailing slash.
    MascotAboutBox(const char* objectName, const QString& title, const QString& pictureFolder,
                   const char* pictureFile, QWidget* parent)
        : kd::TAboutBox(kd::standardAboutDesign(title, QDir(pictureFolder).filePath(QLatin1String(pictureFile))),
                        parent)
    {
        setObjectName(QLatin1String(objectName));
    }
};

}  // namespace kd::mascots

class TKdFancy2 : public kd::mascots::MascotAboutBox {
public:
    // With a parent given, Qt deletes the box together with that parent.
    explicit TKdFancy2(const QString& pictureFolder, QWidget* parent = nullptr)
        : MascotAboutBox("KdFancy2", QStringLiteral("きまぐれポテリ"), pictureFolder,
                         kd::mascots::fancy::kAboutPictureFile, parent)
    {
    }
};

class TKdChaser2 : public kd::mascots::MascotAboutBox {
public:
    explicit TKdChaser2(const QString& pictureFolder, QWidget* parent = nullptr)
        : MascotAboutBox("KdChaser2", QStringLiteral("追っかけコロミ"), pictureFolder,
                         kd::mascots::chaser::kAboutPictureFile, parent)
    {
    }
};
