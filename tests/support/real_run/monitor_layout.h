// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A desktop of several monitors for the real binary. Xvfb has one RandR
// output whatever it is told, and SDL counts outputs, so these desktops run
// on TigerVNC's X server, which makes an output of every screen a VNC
// client lays out: this side speaks just enough of the RFB protocol to ask
// for that layout once, over the server's own Unix socket.
#pragma once

#include <string>
#include <vector>

struct MonitorRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The smallest rectangle around every monitor: the X screen they lie on.
MonitorRect screenAround(const std::vector<MonitorRect>& monitors);

// Asks the VNC server listening at `socketPath`, X's `display`, for one
// output of each of `monitors`, in their order. Returns what went wrong, ""
// once X shows them.
std::string layOutMonitors(const std::string& socketPath, const std::vector<MonitorRect>& monitors,
                           const std::string& display);

// The monitors X reports on `display` (xrandr's list), in its order.
std::vector<MonitorRect> monitorsOf(const std::string& display);
