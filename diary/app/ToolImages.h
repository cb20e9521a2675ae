#pragma once
// The 32 toolbar pictures of the diary's toolbar, numbered as the classic small toolbar bitmaps:
// 0-14 the standard set (cut, copy, paste, undo, redo, delete, new, open, save, preview,
// properties, help, find, replace, print), 15-26 the view set, 27-31 the history set (back,
// forward, favourites, add to favourites, tree). Each comes from the desktop's icon theme where it
// has one, else from the drawn strip toolbar.png beside the program, so every index has a picture.

#include <QIcon>
#include <QString>
#include <vector>

// The theme name for index i, or an empty string for pictures that only the strip has.
QString toolImageThemeName(int index);

// The 32 pictures; stripPath: the drawn strip (32 pictures of 16 x 16 side by side).
std::vector<QIcon> loadToolImages(const QString& stripPath);
