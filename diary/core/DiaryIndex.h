#pragma once
// The month index: one row per day number 1 to 31 of a month, with the names of the day's first
// five pages, the default names left out. It is read from the page lists of the tree as they
// stand (DiaryDays.h); a day without folder or list gives a row with its number alone.
//
// A name is left out when its first five characters are exactly "Diary" (letter case counts), so
// the default names "Diary1" to "Diary3" of a new day leave their cells empty while the other
// names keep the column of their page position. Only the day's pages count: names that a longer
// list once had beyond [Page] 1 are not shown.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace kd::diary {

constexpr int kIndexPages = 5;  // page columns of the index

struct MonthIndexRow {
    int day = 0;
    std::array<QString, kIndexPages> pages;  // empty where the day has no such page or a default name
};

// Rows for the days 1 to 31 of the month, whether or not the month has the day.
std::array<MonthIndexRow, 31> monthIndex(const QString& dataFolder, int year, int month);

// True for the names the index leaves out: those beginning with "Diary".
bool isDefaultPageName(const QString& name);

// The index tab's caption for the month of date: "2024年05月のIndex".
QString monthIndexCaption(const QDate& date);

// The header texts of the index: "日", "Page1" to "Page5".
QStringList monthIndexHeader();

}  // namespace kd::diary
