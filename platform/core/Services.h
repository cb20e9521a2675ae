#pragma once
// The suite's seams to the world outside the process. Each is a small interface; tests replace
// them with the recording fakes of platform/testing/Fakes.h, so that no test opens a browser,
// starts a program, pops up a modal box or looks at the real clock.
//
//   kd::services().messages   message boxes: caption, plain text, icon, buttons
//   kd::services().urls       opening web pages in the user's browser (http and https only)
//   kd::services().processes  starting programs with an argument list, never through a shell, and
//                             hearing how a program the user started ended
//   kd::services().clock      the local date and time
//   kd::services().windows    finding another program's window by class and asking it to close
//   kd::services().sound      playing WAV files and WAV data (Sound.h)
//
// None of them names a widget, so the programs' logic libraries use them with Qt Core alone. A
// program without windows gets plain stand-ins: messages go to standard error and take the safe
// answer, no web page opens, no window is found and nothing sounds. The application object of the
// desktop programs (kd::Application) puts the desktop's message boxes, browser, window classes
// and audio output in their place.

#include "Sound.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace kd {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };

class Messages {
public:
    virtual ~Messages() = default;
    // Shows a modal box over the active window and returns the button pressed (defaultAnswer
    // when no one can answer).
    virtual Answer show(const QString& caption, const QString& text, MessageIcon icon,
                        MessageButtons buttons, Answer defaultAnswer) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens url in the user's browser. Anything but an http or https address is refused (false).
    virtual bool open(const QUrl& url) = 0;
};

// How a program started with ProcessStarter::launch ended.
struct ProcessEnd {
    bool crashed = false;  // ended by a signal
    int code = 0;          // its exit code, or the number of the signal that ended it
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // Starts program with its arguments in workingFolder and does not wait for it.
    virtual bool start(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) = 0;
    // Starts program, with no arguments, in workingFolder and in a session of its own, as the user
    // would start it. Returns 0 once the program runs, or the system's cause (an errno value:
    // ENOENT, EACCES, ENOEXEC...) when it cannot be run; that is known before launch returns.
    // ended, when given, runs later from the event loop, once, when the program ends.
    virtual int launch(const QString& program, const QString& workingFolder,
                       std::function<void(ProcessEnd)> ended) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class WindowRegistry {
public:
    virtual ~WindowRegistry() = default;
    // True when a window of this class exists for this user on this display, shown or hidden.
    virtual bool exists(const QString& className) = 0;
    // Asks the window of this class to close, as its own close button would, and waits up to
    // timeoutMs for it to go. Returns true when no window of the class remains.
    virtual bool requestClose(const QString& className, int timeoutMs) = 0;
    // The window of this class now, 0 when none exists. Another window taking the class later is
    // another window.
    virtual quint64 windowOf(const QString& className) = 0;
    // Asks the window of this class to close, as requestClose does, but returns at once: the
    // window asked (as windowOf names it), 0 when there was none. The window has gone once
    // windowOf no longer answers it.
    virtual quint64 askToClose(const QString& className) = 0;
};

struct Services {
    Messages* messages;
    UrlOpener* urls;
    ProcessStarter* processes;
    Clock* clock;
    WindowRegistry* windows;
    Sound* sound;
};

// True for the addresses the suite opens in a browser: http and https only.
bool isWebAddress(const QUrl& url);

// The services in use.
Services& services();

// The stand-in for message boxes where no one can answer: the text goes to standard error and the
// safe answer (OK, Cancel, No) is taken. A program ending with the session puts it in place.
Messages* standardErrorMessages();

// Short forms for the common boxes.
void showMessage(const QString& caption, const QString& text,
                 MessageIcon icon = MessageIcon::Information);
bool confirm(const QString& caption, const QString& text);  // はい / いいえ, はい first

}  // namespace kd
