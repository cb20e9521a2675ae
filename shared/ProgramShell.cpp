/*
 * Ties one program run together: the constructor claims the window class, adopt links the main
 * window's save and close to outside requests and the session's end, and exec runs the loop. adopt
 * comes before show, as in run.
 */
#include "ProgramShell.h"

#include "CloseRequest.h"
#include "Error.h"
#include "Services.h"
#include "StartUp.h"
#include "TForm.h"

#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <exception>

namespace kd {

ProgramShell::ProgramShell(int& argc, char** argv, const QString& windowClass, const QString& title,
                           const QStringList& laterClasses)
    : app_(argc, argv), windowClass_(windowClass)
{
    claimed_ = claimInstance(windowClass, laterClasses);
    if (!claimed_) return;
    if (!title.isEmpty()) Application::setTitle(title);
    app_.setQuitOnLastWindowClosed(false);  // the main window ends the program
}

// The session watch holds this shell through end.save, so it is dropped before the members go.
ProgramShell::~ProgramShell() { Application::watchSessionEnd({}); }

void ProgramShell::adopt(QWidget& window, std::function<void()> save)
{
    save_ = std::move(save);
    // A callback may come after the window has been deleted; w is then null and requestClose
    // returns without doing anything.
    const QPointer<QWidget> w(&window);
    registerWindowClass(&window, windowClass_, [w] { requestClose(w); });
    Application::SessionEnd end;
    end.close = [w] {
        // No one may be there to answer a box any more: a failed save is told on standard error.
        services().messages = standardErrorMessages();
        requestClose(w, CloseMode::Unattended);
    };
    end.save = [this] { saveUnattended(); };
    Application::watchSessionEnd(std::move(end));
}

void ProgramShell::adopt(TForm& form)
{
    adopt(form, [&form] { form.SaveSettings(); });
}

void ProgramShell::show(QWidget& window) { showFirstWindow(&window); }

int ProgramShell::exec() { return app_.exec(); }

int ProgramShell::run(TForm& form)
{
    adopt(form);
    show(form);
    return exec();
}

void ProgramShell::saveUnattended()
{
    // Without a save there is nothing to keep. Catching the failures here lets the last line put
    // the previous messages object back after a failed save too.
    if (!save_) return;
    Messages* boxes = services().messages;
    services().messages = standardErrorMessages();
    try {
        save_();
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    services().messages = boxes;
}

}  // namespace kd
