#pragma once
// The application object of every program of the suite.
//
// It sets up what all programs share: the Japanese locale and Qt's Japanese texts for standard
// buttons and dialogs, the substitution of the Gothic faces the programs name ("ＭＳ Ｐゴシック",
// "ＭＳ ゴシック") by their metric-compatible IPA faces, and the error boundary: an exception that
// leaves an event handler is shown in a message box captioned with the application title, and the
// rest of that handler is skipped; the program goes on. A write beyond the file-size limit is an
// ordinary failed write, reported by the save, not the end of the program (SIGXFSZ is caught).
//
// It also tells the program when it must end, or save, without being asked through its windows
// (watchSessionEnd):
//
//   SIGTERM, SIGHUP (the system shutting down, kill, a closed terminal)  ──> close
//   the session manager asks for the program's state (Qt's commitDataRequest or
//       saveStateRequest)                                                 ──> save
//   the session manager ends the program (its Die reaches Qt as a Quit event) ──> close
//   the X server goes away (Qt's xcb platform then ends the process)      ──> save, just before
//
// close runs from the event loop: the program closes as its own close command does. save runs at
// once; for a lost display it must make no X call. A signal's handler only writes a byte into a
// pipe that the event loop reads.

#include "Error.h"
#include "IniFile.h"

#include <QApplication>
#include <QString>

#include <functional>

namespace kd {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // For a program whose first window shows text (the diary's gate, the calendar): starts on
    // worker threads what laying out and announcing that text waits for. fontconfig's
    // configuration is read from now on, and Qt's list of fonts made from it once the application
    // object exists; the session bus, which Qt's accessibility bridge opens at the first control
    // made, is opened once the application object exists. Called first thing in main(); the
    // application object waits for the workers when it goes.
    static void prepareTextWindow();

    // Gives back the pages of the font files mapped into the process (FontPages.h); a glyph
    // drawn afterwards is read from its file again. Runs once by itself, right after the first
    // window is drawn.
    static void releaseFontFilePages();

    // The application title: the caption of the error box. Empty for programs that set none.
    static void setTitle(const QString& title);
    static QString title();

    // Shows an error the way the error boundary does.
    static void showError(const QString& message);

    // Writes a program's settings file back to disk. A failure is shown in the error box with the
    // file's path and the reason; the program goes on. True when the file was written.
    static bool saveSettingsFile(IniFile& ini);

    // Ends the program once the event being handled is done, unless window is gone by then; no
    // close handler runs afterwards.
    static void endProgram(QObject* window);

    struct SessionEnd {
        std::function<void()> close;
        std::function<void()> save;
    };
    // From now on the session's end reaches handlers (replacing any given before).
    static void watchSessionEnd(SessionEnd handlers);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* e) override;
};

// A font of the face family as the forms name it ("ＭＳ Ｐゴシック"), asked for by the face that
// stands in for it here (IPAPGothic). Qt finds that face at once; for a name it lacks it would
// first ask fontconfig, for every script of the text, which faces could stand in (a sort of all
// fonts, a millisecond or more each), before it came to the substitute.
QFont formFace(const QString& family);

// The default font of the forms: "ＭＳ Ｐゴシック" at 12 pixels.
QFont formFont();

}  // namespace kd
