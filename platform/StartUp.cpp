#include "StartUp.h"

#include "Application.h"
#include "IniFile.h"
#include "x11/X11.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

namespace kd {

bool claimInstance(const QString& className) { return x11::claimClass(className); }

void registerWindowClass(QWidget* w, const QString& className) { x11::attachClass(w, className); }

void endProgram(QWidget* mainWindow)
{
    QTimer::singleShot(0, mainWindow, [] { QCoreApplication::exit(0); });
}

bool saveSettingsFile(IniFile& ini)
{
    if (ini.updateFile()) return true;
    Application::showError(QStringLiteral("設定を保存できませんでした。\n%1\n%2")
                               .arg(QDir::toNativeSeparators(ini.fileName()), ini.errorString()));
    return false;
}

}  // namespace kd
