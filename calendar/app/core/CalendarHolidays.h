#pragma once
// The holidays the calendar marks: the national holidays of each year from the holiday law of
// 1948 on, as the law stood in that year, given to the month grid in its entry forms
// (CalExDays.h). The equinox days, the substitute holidays and the in-between holidays (such as
// 5/4 from 1988 to 2006) the grid finds itself.
//
// Each row holds for the years first..last (0: no limit) and names a day of a month, or the n-th
// weekday of a month (1 Sunday .. 7 Saturday). A row open at one end becomes one entry with its
// year condition; a row bounded at both ends becomes one entry for each of its years.

#include <QString>
#include <QStringList>

namespace kd::calapp {

struct HolidayRow {
    int first;  // first year, 0 for no limit
    int last;   // last year, 0 for no limit
    int month;
    int day;        // the day of the month, or 0 for the weekday below
    int nth;        // the n-th ...
    int weekday;    // ... weekday
    const char* name;
};

inline constexpr HolidayRow kHolidayRows[] = {
    {1949, 0, 1, 1, 0, 0, "元旦"},
    {1949, 1999, 1, 15, 0, 0, "成人の日"},
    {2000, 0, 1, 0, 2, 2, "成人の日"},  // the second Monday
    {1967, 0, 2, 11, 0, 0, "建国の日"},
    {2020, 0, 2, 23, 0, 0, "天皇誕生日"},
    {1949, 1988, 4, 29, 0, 0, "天皇誕生日"},
    {1989, 2006, 4, 29, 0, 0, "みどりの日"},
    {2007, 0, 4, 29, 0, 0, "昭和の日"},
    {1949, 0, 5, 3, 0, 0, "憲法記念日"},
    {2007, 0, 5, 4, 0, 0, "みどりの日"},
    {1949, 0, 5, 5, 0, 0, "こどもの日"},
    {1996, 2002, 7, 20, 0, 0, "海の日"},
    {2003, 2019, 7, 0, 3, 2, "海の日"},  // the third Monday
    {2020, 2020, 7, 23, 0, 0, "海の日"},
    {2021, 2021, 7, 22, 0, 0, "海の日"},
    {2022, 0, 7, 0, 3, 2, "海の日"},
    {2016, 2019, 8, 11, 0, 0, "山の日"},
    {2020, 2020, 8, 10, 0, 0, "山の日"},
    {2021, 2021, 8, 8, 0, 0, "山の日"},
    {2022, 0, 8, 11, 0, 0, "山の日"},
    {1966, 2002, 9, 15, 0, 0, "敬老の日"},
    {2003, 0, 9, 0, 3, 2, "敬老の日"},  // the third Monday
    {1966, 1999, 10, 10, 0, 0, "体育の日"},
    {2000, 2019, 10, 0, 2, 2, "体育の日"},  // the second Monday
    {2020, 2020, 7, 24, 0, 0, "スポーツの日"},
    {2021, 2021, 7, 23, 0, 0, "スポーツの日"},
    {2022, 0, 10, 0, 2, 2, "スポーツの日"},
    {1948, 0, 11, 3, 0, 0, "文化の日"},
    {1948, 0, 11, 23, 0, 0, "勤労感謝の日"},
    {1989, 2018, 12, 23, 0, 0, "天皇誕生日"},
    // Holidays of one day.
    {1959, 1959, 4, 10, 0, 0, "皇太子明仁親王の結婚の儀"},
    {1989, 1989, 2, 24, 0, 0, "昭和天皇の大喪の礼"},
    {1990, 1990, 11, 12, 0, 0, "即位礼正殿の儀"},
    {1993, 1993, 6, 9, 0, 0, "皇太子徳仁親王の結婚の儀"},
    {2019, 2019, 5, 1, 0, 0, "天皇の即位の日"},
    {2019, 2019, 10, 22, 0, 0, "即位礼正殿の儀"},
};

// The rows above as entries of the grid's holiday list.
QStringList holidayList();

}  // namespace kd::calapp
