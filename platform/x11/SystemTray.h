#pragma once
// The notification area of an X11 desktop: the freedesktop System Tray. Each icon is a small
// window of ours that the tray manager (the owner of the selection _NET_SYSTEM_TRAY_S<screen>)
// embeds by XEmbed; the client re-docks every icon when a tray manager appears or restarts, paints
// the icon over the tray's background, shows the tip as a tooltip and turns raw presses, releases
// and moves on the icon into the area's mouse messages (NotificationArea.h).

#include "NotificationArea.h"

class QObject;

namespace kd::x11 {

// The desktop's tray client, owned by parent. Without an X server its icons never dock.
NotificationArea* makeSystemTray(QObject* parent);

}  // namespace kd::x11
