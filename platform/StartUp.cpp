#include "StartUp.h"

#include "x11/X11.h"

namespace kd {

bool claimInstance(const QString& className) { return x11::claimClass(className); }

void registerWindowClass(QWidget* w, const QString& className) { x11::attachClass(w, className); }

}  // namespace kd
