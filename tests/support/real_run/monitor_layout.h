// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A desktop of several monitors for the real binary. Xvfb has one RandR
// output whatever it is told, and SDL counts outputs, so these desktops run
// on TigerVNC's X server, which makes an output of every screen a VNC
// client lays out: this side speaks just enough of the RFB protocol to ask
// for that layout once, over the server's own Unix socket.
#pragma once

#include <string>

#include "platform/window_place.h"

// The X screen the monitors lie on: from its origin to the furthest edge.
Size xScreenAround(const Monitors& monitors);

// Asks the VNC server listening at `socketPath`, X's `display`, for one
// output of each of `monitors`, in their order. Returns what went wrong, ""
// once X shows them.
// The monitors lie to the right of and below the X screen's origin.
std::string layOutMonitors(const std::string& socketPath, const Monitors& monitors, const std::string& display);

// The monitors X reports on `display` (xrandr's list), in its order.
Monitors monitorsOf(const std::string& display);
