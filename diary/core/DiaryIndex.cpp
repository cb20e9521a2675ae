/*
 * Builds the month index by reading 31 day folders in turn, keeping up to five page names from
 * each, and supplies its caption and header texts.
 */
#include "DiaryIndex.h"

#include "DiaryDays.h"

namespace kd::diary {

bool isDefaultPageName(const QString& name) { return name.startsWith(QLatin1String("Diary")); }

std::array<MonthIndexRow, 31> monthIndex(const QString& dataFolder, int year, int month)
{
    std::array<MonthIndexRow, 31> rows;
    const QString folder = dataFolder.endsWith(QLatin1Char('/')) ? dataFolder : dataFolder + QLatin1Char('/');
    for (int r = 1; r <= 31; ++r) {
        MonthIndexRow& row = rows[size_t(r - 1)];
        row.day = r;
        const QStringList names = readDayPages(folder + walkFolderName(year, month, r));
        // The cell index is the page position, so a skipped name leaves a gap: "Diary1", "Memo"
        // gives an empty pages[0] and "Memo" in pages[1]. Both bounds matter, as a list may be
        // shorter or longer than the row.
        for (int k = 0; k < kIndexPages && k < names.size(); ++k)
            if (!isDefaultPageName(names[k])) row.pages[size_t(k)] = names[k];
    }
    return rows;
}

QString monthIndexCaption(const QDate& date)
{
    return QStringLiteral("%1年%2月のIndex").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
}

QStringList monthIndexHeader()
{
    return {QStringLiteral("日"), QStringLiteral("Page1"), QStringLiteral("Page2"), QStringLiteral("Page3"),
            QStringLiteral("Page4"), QStringLiteral("Page5")};
}

}  // namespace kd::diary
