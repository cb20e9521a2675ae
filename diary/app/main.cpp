// KdDiary: the start-up block. One diary per user and display: a second start shows the warning
// and ends. The main window's class is claimed first and held from then on, so a diary waiting at
// its password gate counts as running too; the gate's own class exists only while it asks.

#include "CloseRequest.h"
#include "PasswordForms.h"
#include "ProgramShell.h"
#include "Services.h"
#include "StartUp.h"
#include "TKdDiary_ma.h"

int main(int argc, char** argv)
{
    kd::Application::prepareTextWindow();  // the password gate
    kd::ProgramShell shell(argc, argv, QStringLiteral("TKdDiary_ma"), QStringLiteral("ポムニ日記"),
                           {QStringLiteral("TKdDiary_ps")});
    if (!shell.claimed()) {
        kd::showMessage(QStringLiteral("二重起動への警告"),
                        QStringLiteral("「ポムニ日記」は、すでに起動されています。"),
                        kd::MessageIcon::Error);
        return 0;
    }

    // FormCreate runs now; the window's controls and its about box (TKdDiary_gd) are made when
    // they are first shown, after the gate. A close request at the gate refuses it.
    TKdDiary_ma form(QString(), nullptr, TKdDiary_ma::Controls::AtFirstShow);
    bool accepted = false;
    shell.adopt(form, [&form, &accepted] {
        if (accepted) form.FormClose();  // the page shown, the page list, the placement
    });
    {
        auto* gate = new TKdDiary_ps(form.store().passwordPath(), form.store().readLastDestroy());
        // A close request to the gate takes the program's one way too: the gate is refused.
        kd::registerWindowClass(gate, QStringLiteral("TKdDiary_ps"), [&form] { kd::requestClose(&form); });
        form.setGate(gate);
        accepted = gate->exec() == QDialog::Accepted;
        form.setGate(nullptr);
        delete gate;  // its window, and with it the class, goes now
    }
    if (!accepted) return 0;  // refused: the main window is never shown, nothing is written

    form.show();
    return shell.exec();
}
