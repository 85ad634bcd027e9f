// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/stop_signals.h"

#include <pthread.h>

#include <csignal>

#include "platform/run_end.h"

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

pthread_t gameThread;  // the one that sleeps in the waits; set before any handler is

// Any thread may be handed the signal; only the game's own can break its
// sleep, so the signal is passed on to it.
void onStop(int signal) {
  if (!pthread_equal(pthread_self(), gameThread)) {
    pthread_kill(gameThread, signal);
    return;
  }
  askToStop(signal);
}

}  // namespace

void installStopSignals() {
  gameThread = pthread_self();
  struct sigaction action = {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}
