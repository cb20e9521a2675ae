#pragma once
// The suite's seams to the world outside the process. Each is a small interface with a real
// implementation (installed by default) and a recording fake in platform/testing/Fakes.h, so that
// tests never open a browser, start a program, pop up a modal box or look at the real clock.
//
//   kd::services().messages   message boxes (Japanese buttons, plain text)
//   kd::services().urls       opening web pages in the user's browser (http and https only)
//   kd::services().processes  starting programs with an argument list, never through a shell
//   kd::services().clock      the local date and time
//   kd::services().windows    finding another program's window by class and asking it to close
//   kd::services().sound      playing WAV files and WAV data (Sound.h)
//
// Programs call them through services(); tests replace them with ScopedServices (Fakes.h).

#include <QDateTime>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "Sound.h"

class QWidget;

namespace kd {

enum class MessageIcon { None, Information, Warning, Error, Question };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box and returns the button pressed (defaultButton when no one can answer).
    virtual QMessageBox::StandardButton show(QWidget* parent, const QString& caption,
                                             const QString& text, MessageIcon icon,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Opens url in the user's browser. Anything but an http or https address is refused (false).
    virtual bool open(const QUrl& url) = 0;
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual bool start(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) = 0;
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
};

struct Services {
    MessageBoxes* messages;
    UrlOpener* urls;
    ProcessStarter* processes;
    Clock* clock;
    WindowRegistry* windows;
    Sound* sound;
};

// True for the addresses the suite opens in a browser: http and https only.
bool isWebAddress(const QUrl& url);

// The services in use: the real ones unless a test has put fakes in place.
Services& services();

// Short forms for the common boxes.
void showMessage(QWidget* parent, const QString& caption, const QString& text,
                 MessageIcon icon = MessageIcon::Information);
bool confirm(QWidget* parent, const QString& caption, const QString& text);  // はい / いいえ

}  // namespace kd
