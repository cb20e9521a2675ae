#pragma once
// The start-up and the end of every program of the suite, around its own forms:
//
//   int main(int argc, char** argv)
//   {
//       kd::ProgramShell shell(argc, argv, QStringLiteral("TKdClock1"), QStringLiteral("ポムニクロック"));
//       if (!shell.claimed()) return 0;   // a clock runs already: end without showing anything
//       TKdClock1 form1;                  // the main window first; the rest when first asked for
//       return shell.run(form1);          // found by its class, shown, the message loop
//   }
//
// The shell makes the application object, takes the program's instance class (the class of its
// main window, by which the launcher finds it), sets the application title and lets the main
// window decide when the program ends. Once adopted, the main window is the end of every way the
// program can be asked to end, and each goes through kd::requestClose (CloseRequest.h), which
// answers an open box or dialog first and then closes the window as its own close command does:
//
//   a close request to the window's class (the launcher) or its frame (the window manager)
//   SIGTERM, SIGHUP; the session manager's end            (unattended: boxes go to standard error)
//
// When the program must end without closing (the session manager saving its state, the X server
// gone), the window's save runs instead, with no box (and, the display gone, no X call).

#include "Application.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kd {

class TForm;

class ProgramShell {
public:
    // windowClass: the main window's class; title: the application title (empty: none);
    // laterClasses: the classes the program gives its other windows.
    ProgramShell(int& argc, char** argv, const QString& windowClass, const QString& title = {},
                 const QStringList& laterClasses = {});
    ~ProgramShell();

    // False when a window of the class exists already: the program ends without showing anything.
    bool claimed() const { return claimed_; }

    // Makes window the program's main window, as above. save keeps what the window's close
    // handler keeps (its settings, the diary's page), without closing it.
    void adopt(QWidget& window, std::function<void()> save);
    void adopt(TForm& form);

    // Shows the first window (kd::showFirstWindow) and runs the message loop.
    void show(QWidget& window);
    int exec();
    // adopt, show and exec.
    int run(TForm& form);

private:
    void saveUnattended();

    Application app_;
    QString windowClass_;
    bool claimed_ = false;
    std::function<void()> save_;
};

}  // namespace kd
