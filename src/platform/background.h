// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The library's background: the thread that calls the sound driver's update
// (and whatever else a driver registers). The library's own one wakes every
// millisecond whether or not there is anything to do; ours sleeps for good
// while nothing is registered, and otherwise wakes once for each fragment of
// the sound device's buffer, on a clock, so that the mixed stream keeps the
// pace of real time even where the device has none (a capture to a file).
#pragma once

#include <allegro.h>
#include <allegro/platform/aintunix.h>

// The background manager to give the library (_unix_bg_man). Its init also
// tells the library's ALSA driver the fragments it is to use, so that the
// period it wakes at and the device's buffer agree.
bg_manager* sleepingBackground();
