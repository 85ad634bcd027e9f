// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The window's pixels read back from the X server, for tests and the
// benchmark: taken once after a present, read as often as asked.
#pragma once

#include <cstdint>

// A pixel of the window as it was last sent, 0xRRGGBB.
std::uint32_t windowPixel(int x, int y);

// What was read back is out of date: the window is drawn on or goes.
void forgetReadBack();
