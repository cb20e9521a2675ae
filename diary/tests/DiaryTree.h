#pragma once
// Writing a small data tree for the tests of the index, the searches and the backup: page lists
// and page files in code page 932 with CR LF, as the diary writes them.

#include "Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>

namespace kd::diary::testing {

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A day's page list: [Page] 1 = count (the number of names unless given), [Caption] 1.. = names.
inline void writePageList(const QString& dataFolder, const QString& day, const QStringList& names, int count = -1)
{
    QString text = QStringLiteral("[Page]\r\n1=%1\r\n\r\n[Caption]\r\n").arg(count < 0 ? names.size() : count);
    for (int k = 0; k < names.size(); ++k) text += QStringLiteral("%1=%2\r\n").arg(k + 1).arg(names[k]);
    writeFile(dataFolder + QLatin1Char('/') + day + QStringLiteral("/folvex.ini"), kd::cp932::encode(text + "\r\n"));
}

// A page file with [Row] 1 = the number of lines - 1 and [Memo] 0.. = lines, or given bytes as they stand.
inline void writePage(const QString& dataFolder, const QString& day, const QString& name, const QStringList& lines)
{
    QString text = QStringLiteral("[Row]\r\n1=%1\r\n\r\n[Memo]\r\n").arg(lines.size() - 1);
    for (int i = 0; i < lines.size(); ++i) text += QStringLiteral("%1=%2\r\n").arg(i).arg(lines[i]);
    text += QStringLiteral("\r\n[Picture]\r\n1=\r\n\r\n");
    writeFile(dataFolder + QLatin1Char('/') + day + QLatin1Char('/') + name + QStringLiteral(".ini"),
              kd::cp932::encode(text));
}

// Every file below folder with its bytes, as "relative path=bytes" lines, for comparing trees.
inline QStringList treeListing(const QString& folder)
{
    QStringList out;
    const QDir root(folder);
    std::function<void(const QString&)> walk = [&](const QString& at) {
        const QFileInfoList entries = QDir(at).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                                 | QDir::System,
                                                             QDir::Name);
        for (const QFileInfo& e : entries) {
            const QString rel = root.relativeFilePath(e.filePath());
            if (e.isSymLink()) out << rel + QStringLiteral(" -> link");
            else if (e.isDir()) {
                out << rel + QLatin1Char('/');
                walk(e.filePath());
            } else if (!e.isFile()) {
                out << rel + QStringLiteral(" (not a plain file)");  // a pipe is never opened
            } else {
                out << rel + QLatin1Char('=') + QString::fromLatin1(readFile(e.filePath()).toHex());
            }
        }
    };
    walk(folder);
    return out;
}

}  // namespace kd::diary::testing
