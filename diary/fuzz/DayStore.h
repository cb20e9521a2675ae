#pragma once
// The store of the diary's fuzz targets: a data tree in a temporary folder, showing 15 March 2006.

#include "DiaryStore.h"

#include <QTemporaryDir>

namespace kd::diary::fuzz {

inline DiaryStore& dayStore()
{
    static QTemporaryDir dir;
    static DiaryStore store = [] {
        DiaryStore s(dir.path());
        s.ensureFolders(QDate(2006, 3, 15));
        s.setDayFolder(QStringLiteral("20060315"));
        return s;
    }();
    return store;
}

}  // namespace kd::diary::fuzz
