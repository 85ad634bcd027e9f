// SPDX-License-Identifier: GPL-3.0-or-later
// The library's background: the functions its drivers register to be called
// often (here only the sound driver's, which mixes the next stretch of sound
// and hands it to the device). The library's own background calls them every
// millisecond; this one calls them only as often as the sound device's
// buffer needs it, and sleeps for good while nothing is registered.
#pragma once

#include <allegro.h>
#include <allegro/platform/aintunix.h>

extern bg_manager soundBackground;

// How often the registered functions are called, and the device buffer the
// sound driver is asked for so that a call this often never lets it run dry.
constexpr int kBackgroundPeriodMs = 20;
constexpr int kSoundFragmentFrames = 1024;
constexpr int kSoundFragments = 4;  // 4 x 1024 frames: 93 ms at 44.1 kHz, over four periods
