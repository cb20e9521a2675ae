// _uninst: the standalone uninstaller that setup writes into the install folder. It runs as
// "<its path> <encoded software name>" and removes that product without the setup program.

#include "Application.h"
#include "BuiltIn.h"
#include "DesktopServices.h"
#include "StandaloneUninstall.h"
#include "StatusDialog.h"

#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <memory>

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QIcon icon;
    for (const QByteArray& png : {kd::setup::builtin::uninstallerIcon32(), kd::setup::builtin::uninstallerIcon16()})
        icon.addPixmap(QPixmap::fromImage(QImage::fromData(png, "PNG")));
    QApplication::setWindowIcon(icon);

    std::unique_ptr<StatusDialog> dialog;
    // The boxes of the removal belong to the dialog, once it is there.
    kd::setMessageOwner([&] { return dialog.get(); });
    const auto showStatus = [&] {
        // The dialog is drawn, then its timer ends this loop and the work runs after it, without
        // repainting.
        dialog = std::make_unique<StatusDialog>();
        dialog->show();
        QTimer::singleShot(StatusDialog::kStartDelayMs, &app, [] { QCoreApplication::exit(0); });
        app.exec();
    };
    const int code = kd::setup::UninstallerMain(app.arguments().mid(1), QCoreApplication::applicationFilePath(),
                                                showStatus);
    kd::setMessageOwner({});
    return code;
}
