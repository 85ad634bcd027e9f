// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The cow's walking picture, shared with the rooms' scenery (the psycho cow).
#pragma once

#include <allegro.h>

constexpr int kWalkingFrames = 4;

// A new bitmap of walking frame 0..kWalkingFrames-1, facing right.
BITMAP* makeWalkingCow(int frame);
