// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// herdtrek-floor: what any program with the game's window costs. It opens
// an 8-bit window of the game's size with the library's keyboard, timer and
// sound installed, and does nothing but wait for a 60 Hz retrace; it says
// "ready" once its window is open, and then the share of a core it used and
// its threads' wake-ups a second.
// Usage: herdtrek-floor WIDTH HEIGHT SECONDS
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/cpu_seconds.h"
#include "bench/wake_ups.h"

namespace {

constexpr long kNanosPerSecond = 1000000000L;
constexpr long kRetraceNanos = kNanosPerSecond / 60;

long nowNanos() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * kNanosPerSecond + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  const double seconds = std::atof(argv[3]);
  if (allegro_init() != 0) return 1;
  install_keyboard();
  install_timer();
  install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
  set_color_depth(8);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0) != 0) return 1;
  // The benchmark starts the game's loop beside this one at this word.
  std::printf("ready\n");
  std::fflush(stdout);
  const double cpuStart = cpuSeconds();
  const long wakeStart = wakeUps();
  const long start = nowNanos();
  for (long due = start + kRetraceNanos; due - start < seconds * kNanosPerSecond; due += kRetraceNanos) {
    const timespec when{due / kNanosPerSecond, due % kNanosPerSecond};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &when, nullptr) != 0) {
    }
  }
  const double wall = (nowNanos() - start) / 1e9;
  std::printf("%f %f\n", 100 * (cpuSeconds() - cpuStart) / wall, (wakeUps() - wakeStart) / wall);
  allegro_exit();
  return 0;
}
END_OF_MAIN()
