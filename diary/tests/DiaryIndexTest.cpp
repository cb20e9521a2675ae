// The month index read from a fixture month of page lists.
#include "DiaryIndex.h"
#include "DiaryTree.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kd::diary;
using namespace kd::diary::testing;

// Builds a small tree of day folders with writePageList, has monthIndex read it once, and compares
// all 31 rows with a short table of expected days. Names that begin with "Diary" come out blank
// but keep their column, so the names after them do not move left. The second test pins the
// caption, the header and that prefix rule by themselves.
TEST(MonthIndex, FixtureMonthGivesOneRowPerDayNumberWithTheUsersNamesInTheirColumns)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("Diary");
    // February 2023, a common year.
    writePageList(data, "20230201", {"Diary1", "旅行", "Diary3"});
    writePageList(data, "20230202", {"一", "二", "三", "四", "五", "六", "七"});  // only five shown
    writePageList(data, "20230203", {"朝", "昼", "夜"}, 2);                     // [Page] 1 says two
    writePageList(data, "20230204", {"Diary", "Diary7x", "diary", "Dia", "日記Diary"});
    QDir().mkpath(data + "/20230205");                                           // folder, no list
    // With a count of 0, the one name given must not appear in row 6.
    writePageList(data, "20230206", {"消えた"}, 0);
    writePageList(data, "20230230", {"ない日"});                                 // a day the month lacks
    writePageList(data, "20230301", {"翌月"});                                   // another month

    // There are 31 rows whatever the month's length, so the folder for 30 February still fills row
    // 30, while the name from 1 March must not reach row 1.
    const std::array<MonthIndexRow, 31> rows = monthIndex(data, 2023, 2);
    struct Row { int day; QStringList pages; };
    const Row expected[] = {
        {1, {"", "旅行", "", "", ""}},
        {2, {"一", "二", "三", "四", "五"}},
        {3, {"朝", "昼", "", "", ""}},
        {4, {"", "", "diary", "Dia", "日記Diary"}},
        {5, {"", "", "", "", ""}},
        {6, {"", "", "", "", ""}},
        {30, {"ない日", "", "", "", ""}},
    };
    for (int r = 1; r <= 31; ++r) {
        // A day missing from the table, such as 7, must give five empty names.
        QStringList want = {"", "", "", "", ""};
        for (const Row& e : expected)
            if (e.day == r) want = e.pages;
        const MonthIndexRow& row = rows[size_t(r - 1)];
        EXPECT_EQ(row.day, r);
        EXPECT_EQ(QStringList(row.pages.begin(), row.pages.end()), want) << "day " << r;
    }
    // Reading the index writes nothing into the tree.
    EXPECT_FALSE(QFile::exists(data + "/20230205/folvex.ini"));
    // Day 7 never had a folder, and reading must not create one.
    EXPECT_FALSE(QFile::exists(data + "/20230207"));
}

// The prefix test is case-sensitive and starts at the first character: "Diary日記" passes, "diary1"
// and " Diary" do not.
TEST(MonthIndex, CaptionAndHeader)
{
    EXPECT_EQ(monthIndexCaption(QDate(2024, 5, 7)), QStringLiteral("2024年05月のIndex"));
    EXPECT_EQ(monthIndexCaption(QDate(2006, 12, 31)), QStringLiteral("2006年12月のIndex"));
    EXPECT_EQ(monthIndexHeader(), QStringList({"日", "Page1", "Page2", "Page3", "Page4", "Page5"}));
    for (const char* name : {"Diary", "Diary1", "Diary日記"}) EXPECT_TRUE(isDefaultPageName(QString::fromUtf8(name)));
    for (const char* name : {"", "Diar", "diary1", " Diary", "DIARY"}) EXPECT_FALSE(isDefaultPageName(QString::fromUtf8(name)));
}
