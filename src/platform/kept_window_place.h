// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The window's place and size as the settings file keeps them between runs
// (window-x, window-y, window-width, window-height, relative to the
// desktop's whole area: window_place.h), and the desktop as SDL reports it.
#pragma once

#include <optional>

#include "platform/window_place.h"

// Every monitor's bounds now, the primary first.
Monitors desktopMonitors();

// Where the pointer is on the desktop.
Point pointerOnDesktop();

// The kept place as the file has it; nullopt when any of its four lines is
// missing or refused (said once on stderr, with its line).
std::optional<Area> keptWindowArea();

// Keeps `relative` where it differs from what the file has.
void keepWindowArea(const Area& relative);
