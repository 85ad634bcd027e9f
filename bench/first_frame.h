// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Start-up as the player sees it: the real binary, started afresh, until its
// window shows the first non-black pixel; and its peak memory.
#pragma once

struct StartFigures {
  double firstFrameMs = -1;  // -1: no frame was seen
  double peakRssMb = -1;
};

#include <string>

// Runs the game in `folder` on the display named by DISPLAY with `--scale
// scale`, ends it a while after the first frame was seen (or after a few
// seconds), and reports. `padMappings` is the text of the player's
// gamecontrollerdb.txt in the run's settings folder.
StartFigures measureStart(const char* binary, const char* folder, const char* scale,
                          const std::string& padMappings = "");
