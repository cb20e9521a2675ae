#pragma once
// The desktop's side of the seams in Services.h: message boxes (Qt's, with Japanese buttons and
// plain text), the user's browser, window classes on X11 and the default audio output.
// kd::Application installs them at start-up; tests put fakes over them (testing/Fakes.h).

#include "Services.h"

#include <functional>

class QWidget;

namespace kd {

// Puts the desktop's services in place of the plain stand-ins.
void installDesktopServices();

// The window the desktop's boxes belong to, asked as each box opens: the box is owned by it (a
// transient of it, which window managers keep in front of it, stay-on-top windows included) and
// blocks it. A program whose logic shows boxes while its windows come and go names it here;
// where it names none, or a hidden one, a box belongs to the active window. Without an owner a
// box is a window of its own, which a window manager may open behind the program's others.
void setMessageOwner(std::function<QWidget*()> owner);

// The desktop's sound output, played through Qt Multimedia (the back end loads at the first sound).
Sound* realSound();

}  // namespace kd
