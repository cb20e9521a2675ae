#pragma once
// The browser host control's engine on Qt WebEngine (see BrowserEngine.h).
//
// Whatever the host's settings, pages shown here run no scripts and no plugins, reach no local
// file, store nothing, open no window and load nothing in a frame; every navigation is the host's
// to allow. The profile is off the record: nothing of it is written to disk.

#include "BrowserEngine.h"

class QWidget;

namespace kd::news {

// A new engine for host, its widget a child of parent.
BrowserEngine* makeWebEngineBrowser(BrowserEngineHost* host, QWidget* parent);

}  // namespace kd::news
