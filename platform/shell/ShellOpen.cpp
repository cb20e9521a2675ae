/*
 * Starts an executable file directly with its parameters, and hands the absolute path of anything
 * else to xdg-open, without the parameters.
 */
#include "ShellOpen.h"

#include "Services.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace kd::shell {

bool openWithDesktop(const QString& file, const QStringList& parameters, const QString& workingFolder)
{
    const QFileInfo info(file);
    if (!info.exists()) return false;
    // Folders usually carry the execute bit too, so isFile() is needed to send them to xdg-open.
    if (info.isFile() && info.isExecutable())
        return services().processes->start(file, parameters, workingFolder);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    return services().processes->start(opener, {info.absoluteFilePath()}, workingFolder);
}

}  // namespace kd::shell
