/*
 * Formats the given moment as text, hours unpadded, minutes always two digits.
 */
#include "DateStamp.h"

namespace kd::diary {

QString dateStamp(const QDateTime& now)
{
    return now.date().toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ')
           + now.time().toString(QStringLiteral("H:mm"));
}

}  // namespace kd::diary
