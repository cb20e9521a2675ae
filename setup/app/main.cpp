// setup: installs and uninstalls the product that its INI file describes, from the SETUP tree
// beside it.

#include "Application.h"
#include "BuiltIn.h"
#include "Install.h"
#include "SetupForms.h"
#include "TfmMenu.h"

#include <exception>

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    kd::Application::setTitle(QStringLiteral("Setup"));
    app.setQuitOnLastWindowClosed(false);  // the menu ends the program
    try {
        kd::setup::SetUninstallerProgram(kd::setup::builtin::uninstaller());
        SetupForms forms(QCoreApplication::applicationFilePath());
        forms.fmMenu->OnClosed = [] { QCoreApplication::exit(0); };
        forms.fmMenu->show();
        return app.exec();
    } catch (const std::exception& e) {
        kd::Application::showError(QString::fromLocal8Bit(e.what()));
        return 0;
    }
}
