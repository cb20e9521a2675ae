#include "ShellOpen.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kd::shell {

bool openWithDesktop(const QString& file, const QStringList& parameters, const QString& workingFolder)
{
    const QFileInfo info(file);
    if (!info.exists()) return false;
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(file, parameters, workingFolder);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    return QProcess::startDetached(opener, {info.absoluteFilePath()}, workingFolder);
}

}  // namespace kd::shell
