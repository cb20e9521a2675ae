// recently-used.xbel on any bytes: reading never fails, and clearing always leaves a list that
// reads back as empty, in the same place, with no temporary file left beside it.

#include "RecentDocuments.h"
#include "FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>


using kd::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes = kd::fuzz::bytesOf(data, size);
    const auto hrefs = kd::shell::readRecentBookmarks(bytes);
    if (hrefs) check(hrefs->size() <= bytes.size());

    const QString path = dir.filePath(QStringLiteral("recently-used.xbel"));
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
    }
    const kd::shell::ClearResult r = kd::shell::clearRecentDocuments(path);
    check(r.ok);
    QFile f(path);
    check(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    const auto left = kd::shell::readRecentBookmarks(after);
    check(left && left->isEmpty());
    check(r.changed == (after != bytes));
    check(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("recently-used.xbel")});
    return 0;
}
