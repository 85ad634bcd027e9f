// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// herdtrek-setup: a program beside the game, in the game's own window, to
// choose the display, the sound, the keys and the pad's buttons, to see the
// rooms reached with their passwords, and to save and play. The game's own
// screens stay as they are.
#pragma once

#include <string>
#include <vector>

// Runs setup in the window start-up opened. "Play" saves and starts the
// game afresh with `args` (the command line without --setup), so that it
// reads the new settings; leaving ends the run.
[[noreturn]] void runSetup(const std::vector<std::string>& args);
