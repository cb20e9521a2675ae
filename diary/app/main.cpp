// KdDiary: the start-up block. One diary per user and display: a second start shows the warning
// and ends. The main window's class is claimed first and held from then on, so a diary waiting at
// its password gate counts as running too; the gate's own class exists only while it asks.

#include "Application.h"
#include "DiaryStore.h"
#include "PasswordForms.h"
#include "Services.h"
#include "StartUp.h"
#include "TKdDiary_ma.h"

int main(int argc, char** argv)
{
    kd::Application::prepareTextWindow();  // the password gate
    kd::Application app(argc, argv);
    if (!kd::claimInstance(QStringLiteral("TKdDiary_ma"), {QStringLiteral("TKdDiary_ps")})) {
        kd::showMessage(QStringLiteral("二重起動への警告"),
                        QStringLiteral("「ポムニ日記」は、すでに起動されています。"),
                        kd::MessageIcon::Error);
        return 0;
    }
    kd::Application::setTitle(QStringLiteral("ポムニ日記"));
    app.setQuitOnLastWindowClosed(false);  // the main window decides when the program ends

    // FormCreate runs now; the window's controls and its about box (TKdDiary_gd) are made when
    // they are first shown, after the gate.
    TKdDiary_ma form(QString(), nullptr, TKdDiary_ma::Controls::AtFirstShow);

    bool accepted = false;
    {
        auto* gate = new TKdDiary_ps(form.store().passwordPath(), form.store().readLastDestroy());
        kd::registerWindowClass(gate, QStringLiteral("TKdDiary_ps"));
        kd::registerWindowClass(&form, QStringLiteral("TKdDiary_ma"));
        form.setGate(gate);
        accepted = gate->exec() == QDialog::Accepted;
        form.setGate(nullptr);
        delete gate;  // its window, and with it the class, goes now
    }
    if (!accepted) return 0;  // refused: the main window is never shown, nothing is written

    form.show();
    return app.exec();
}
