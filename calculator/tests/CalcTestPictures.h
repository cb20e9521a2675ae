#pragma once
// The calculator's pictures as the tests read them from the built program's folder, and the
// display as it must look for a shown text.

#include "CalcDisplay.h"
#include "CalcPictures.h"
#include "Picture.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace kd::calc::testing {

inline QString pictureFolder()
{
    return QDir(qEnvironmentVariable("KD_SUITE_DIR")).filePath(QStringLiteral("KdCalc"));
}

inline QImage picture(const QString& file) { return loadPng(QDir(pictureFolder()).filePath(file)); }

// The display background with the digit pictures of the text's cells, as the window draws it
// before the marks.
inline QImage expectedDisplay(const QString& shown)
{
    QImage img = picture(QLatin1String(kDisplayFile)).convertToFormat(QImage::Format_RGB32);
    QPainter p(&img);
    const auto cells = CalcDisplayCells(shown);
    for (int i = 0; i < kCellCount; ++i) {
        const int cell = cells[std::size_t(i)];
        if (cell != kNoPicture)
            p.drawImage(i * kCellWidth, 0, picture(QStringLiteral("%1%2.png").arg(QLatin1String(kDigitPrefix)).arg(cell + 1)));
    }
    return img;
}

// The part of the display that holds the text: every cell but the first, where the marks stand.
constexpr QRect kTextCells(kCellWidth, 0, kDisplayRect.width() - kCellWidth, kDisplayRect.height());

}  // namespace kd::calc::testing
