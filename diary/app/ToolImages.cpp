/*
 * Builds the toolbar's icons in index order, trying for each the desktop theme, then a cell of the
 * strip, then a drawn square. An empty name from toolImageThemeName sends the index straight to
 * the strip.
 */
#include "ToolImages.h"

#include "Picture.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

QString toolImageThemeName(int index)
{
    static const char* const names[32] = {
        "edit-cut", "edit-copy", "edit-paste", "edit-undo", "edit-redo", "edit-delete",
        "document-new", "document-open", "document-save", "document-print-preview",
        "document-properties", "help-contents", "edit-find", "edit-find-replace", "document-print",
        // view set
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr,
        // history set
        "go-previous", "go-next", nullptr, "bookmark-new", nullptr,
    };
    // The range is tested first, so names is never read outside 0 to 31.
    if (index < 0 || index >= 32 || !names[index]) return {};
    return QString::fromLatin1(names[index]);
}

std::vector<QIcon> loadToolImages(const QString& stripPath)
{
    // Must come before the loop, whose lookups use the theme set here; hicolor is only the common
    // fallback theme.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    const QImage strip = kd::loadPng(stripPath);
    std::vector<QIcon> icons;
    for (int i = 0; i < 32; ++i) {
        QIcon icon;
        const QString name = toolImageThemeName(i);
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) icon = QIcon::fromTheme(name);
        if (icon.isNull()) {
            // Picture 15, for example, is cut from x = 240 to 255.
            QImage picture = strip.isNull() ? QImage() : strip.copy(i * 16, 0, 16, 16);
            if (picture.isNull()) {
                // No strip either: a plain framed square, so the button still shows something.
                picture = QImage(16, 16, QImage::Format_ARGB32);
                // A new QImage starts with undefined pixels, so it is cleared before drawing.
                picture.fill(Qt::transparent);
                // The painter ends with this block, before the picture becomes a pixmap.
                QPainter p(&picture);
                p.setPen(QColor(90, 90, 90));
                p.setBrush(QColor(230, 230, 230));
                p.drawRect(2, 2, 11, 11);
            }
            icon = QIcon(QPixmap::fromImage(picture));
        }
        icons.push_back(icon);
    }
    return icons;
}
