#pragma once
// The desktop's side of the seams in Services.h: message boxes (Qt's, with Japanese buttons and
// plain text), the user's browser, window classes on X11 and the default audio output.
// kd::Application installs them at start-up; tests put fakes over them (testing/Fakes.h).

#include "Services.h"

namespace kd {

// Puts the desktop's services in place of the plain stand-ins.
void installDesktopServices();

// The desktop's sound output, played through Qt Multimedia (the back end loads at the first sound).
Sound* realSound();

}  // namespace kd
