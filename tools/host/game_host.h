// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Bringing the game up inside a program of our own that is not the game (the
// benchmark, the screenshot tool): the library, the resource files from the
// current folder and the window, as start-up does, without the
// opening and the phases.
#pragma once

// Returns nullptr when everything is up, else what failed. `digi` and `midi`
// are the library's sound driver ids (DIGI_NONE / DIGI_AUTODETECT...); the
// window is 640·scale x 480·scale.
const char* startGameHost(int digi, int midi, int scale = 1);
