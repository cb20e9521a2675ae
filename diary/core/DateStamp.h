#pragma once
// The date stamp that "日付と時刻(&D)" types into a page: the date as year, month and day with
// the date separator "/", a blank, and the time in the short form hours:minutes, as a Japanese
// desktop writes them ("2006/03/15 9:05").

#include <QDateTime>
#include <QString>

namespace kd::diary {

QString dateStamp(const QDateTime& now);

}  // namespace kd::diary
