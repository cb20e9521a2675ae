// The holidays the calendar marks for 1990 to 2030, names included, against a list written out
// from the holiday law apart from the program (data/holidays-1990-2030.txt): the program's holiday
// list with the month grid's day rules as the calendar sets them (equinoxes, substitute and
// in-between holidays on).

#include "CalExDays.h"
#include "CalendarHolidays.h"
#include "Julius.h"

#include "QtPrint.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

using namespace kd::calendar;

namespace {

QStringList expectedHolidays()
{
    QFile file(QStringLiteral(KD_HOLIDAY_TABLE));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#'))) lines << line.trimmed();
    return lines;
}

TEST(HolidayTable, EveryHolidayFrom1990To2030AsTheLawHasIt)
{
    const QStringList expected = expectedHolidays();
    ASSERT_GT(expected.size(), 600) << KD_HOLIDAY_TABLE;

    TCalExDays days;
    days.HolidayList = kd::calapp::holidayList();
    QStringList marked;
    for (std::int32_t j = EncodeJuliusDay(1990, 1, 1); j <= EncodeJuliusDay(2030, 12, 31); ++j) {
        std::int32_t y = 0;
        std::uint8_t m = 0;
        std::uint8_t d = 0;
        DecodeJuliusDay(j, y, m, d);
        if (days.GetDayAttributes(y, m, d) & (daHoliday | daFurikae | daKokumin))
            marked << QStringLiteral("%1-%2-%3 %4")
                          .arg(y)
                          .arg(m, 2, 10, QLatin1Char('0'))
                          .arg(d, 2, 10, QLatin1Char('0'))
                          .arg(days.GetDayNames(y, m, d));
    }

    // What differs, line by line, rather than two lists of seven hundred lines.
    const QSet<QString> want(expected.begin(), expected.end());
    const QSet<QString> got(marked.begin(), marked.end());
    QStringList missing;
    QStringList extra;
    for (const QString& line : expected)
        if (!got.contains(line)) missing << line;
    for (const QString& line : marked)
        if (!want.contains(line)) extra << line;
    EXPECT_TRUE(missing.isEmpty()) << "not marked: " << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "marked but no holiday: " << extra.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(marked.size(), expected.size());
}

}  // namespace
