/*
 * Turns year, month and day numbers into folder names and dates, and reads a day folder's page
 * list and page texts. A caller goes from walkFolderName to readDayPages, then passes each name to
 * dayPageFile and the resulting path to readPageLines. Along that path a refused name gives an
 * empty path, which gives no lines; dateOf instead throws.
 */
#include "DiaryDays.h"

#include "DiaryStore.h"
#include "IniFile.h"

#include <QFileInfo>

namespace kd::diary {
namespace {

// The file as an INI file when it is a plain file; an empty one otherwise.
IniFile readPlainFile(const QString& path)
{
    if (QFileInfo(path).isFile()) return IniFile(path);
    IniFile none(QString{});
    return none;
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

QString walkFolderName(int year, int month, int day)
{
    return QStringLiteral("%1%2%3")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QStringList readDayPages(const QString& dayPath)
{
    const IniFile list = readPlainFile(withSlash(dayPath) + QLatin1String(kListFileName));
    // The cap comes before the loop, so a huge stored count cannot make it run on. A count of 0 or
    // -1 skips it.
    const int n = qMin(list.readInteger(QStringLiteral("Page"), QStringLiteral("1"), 0), kMaxPages);
    QStringList names;
    for (int k = 1; k <= n; ++k) names << list.readString(QStringLiteral("Caption"), QString::number(k));
    return names;
}

QString dayPageFile(const QString& dayPath, const QString& name)
{
    // A name such as "../x" would otherwise lead to a file outside dayPath.
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return {};
    return withSlash(dayPath) + name + QStringLiteral(".ini");
}

QStringList readPageLines(const QString& pageFile)
{
    if (pageFile.isEmpty()) return {};
    try {
        return readPageFile(pageFile).lines;
    } catch (const StoreError&) {
        return {};  // a page that cannot be read has nothing to find
    }
}

QString dateText(int year, int month, int day)
{
    return QStringLiteral("%1/%2/%3")
        .arg(year)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QDate dateOf(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        throw DateTextError(QStringLiteral("'%1' は正しい日付ではありません").arg(dateText(year, month, day)));
    return date;
}

}  // namespace kd::diary
