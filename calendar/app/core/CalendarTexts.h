#pragma once
// The date and time texts the calendar shows: in its labels, its tray tip and its notices.
//
//   short date   2006年3月3日（金）      month and day without leading zeros
//   long date    2006年03月03日（金）    two-digit month and day
//   clock        14:05:09
//
// The weekday is the short Japanese weekday name, whatever the user's locale.

#include <QDate>
#include <QString>
#include <QTime>

namespace kd::calapp {

// The tip's second line while the calendar runs, and the one it takes from the first midnight on.
inline const QString kTipName = QStringLiteral("ポムニカレンダー");
inline const QString kTipRunning = QStringLiteral("Kd Calendar 起動中");

QString shortDate(const QDate& date);
QString longDate(const QDate& date);
QString clockText(const QTime& time);

// The tray tip: a short date, CR LF, then the second line.
QString trayTip(const QDate& date, const QString& secondLine);

}  // namespace kd::calapp
