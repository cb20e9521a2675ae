// A window-less program with one tray icon, for looking at the icon by hand: it prints each event
// of the icon and ends from its menu. Arguments: an optional tip text.
#include "Application.h"
#include "TrayIcon.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    kd::Application app(argc, argv);
    QWidget form;
    QMenu menu(&form);
    QObject::connect(menu.addAction(QStringLiteral("終了 (&Q)")), &QAction::triggered, &app,
                     &QApplication::quit);

    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(220, 40, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(1, 1, 14, 14);
    }
    auto* icon = new kd::TTrayIcon(&form);
    icon->SetIcon(QIcon(picture));
    icon->SetTipHelp(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("一行目\r\n二行目"));
    icon->SetRBPopupMenu(&menu);
    auto say = [](const char* what) { std::printf("%s\n", what), std::fflush(stdout); };
    icon->OnClick = [=](QObject*) { say("click"); };
    icon->OnDblClick = [=](QObject*) { say("dblclick"); };
    icon->OnMouseDown = [=](QObject*, Qt::MouseButton b, kd::TShiftState, int x, int y) {
        std::printf("down %d at %d,%d\n", int(b), x, y), std::fflush(stdout);
    };
    QObject::connect(icon, &kd::TTrayIcon::dockedChanged,
                     [=](bool on) { say(on ? "docked" : "undocked"); });
    icon->SetVisible(true);
    icon->Loaded();
    return app.exec();
}
