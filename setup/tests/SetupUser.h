#pragma once
// The setup program's windows as a user meets them on an X display, for the X11 tests: a window
// found by its title, waited for until it is ready, given the keyboard and a key, a message box
// answered; and which window is in front.

#include "X11TestTools.h"

#include <QString>

namespace kd::setup::testing {

// The shown window with exactly this title, or an empty text.
inline QString window(const QString& title)
{
    const kd::fakes::ShownWindow w = kd::fakes::shownWindow(kd::fakes::titled(title));
    return w ? w.idText() : QString();
}
// Waits until the window of title is shown and ready for the user.
inline bool waitShown(const QString& title, int ms = kd::fakes::kLongWait)
{
    return bool(kd::fakes::waitForReadyWindow(kd::fakes::titled(title), ms));
}
inline bool waitGone(const QString& title, int ms = kd::fakes::kLongWait)
{
    return kd::fakes::waitForNoWindow(kd::fakes::titled(title), ms);
}
// Gives the window of title the keyboard, then presses key.
inline bool press(const QString& title, const QString& key)
{
    const QString id = window(title);
    return !id.isEmpty() && kd::fakes::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}) &&
           kd::fakes::xdotool({QStringLiteral("key"), key});
}
// Answers the message box of caption with its default button (OK or Yes).
inline bool answer(const QString& caption)
{
    return waitShown(caption) && press(caption, QStringLiteral("Return")) && waitGone(caption);
}

// The title of the form or dialog in front of every other one shown.
inline QString titleInFront()
{
    const QList<kd::fakes::ShownWindow> shown = kd::fakes::shownWindows();
    for (auto w = shown.rbegin(); w != shown.rend(); ++w)
        if (w->form) return w->title;
    return QString();
}

}  // namespace kd::setup::testing
