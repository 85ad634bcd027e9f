// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/stop_signals.h"

#include <pthread.h>

#include <csignal>
#include <iterator>

#include "platform/run_end.h"

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t kStopSignalCount = std::size(kStopSignals);

pthread_t gameThread;  // the one that sleeps in the waits; set before any handler is

// Who started the game may have told it to ignore a stop (nohup for SIGHUP,
// a shell for SIGINT of a job in the background): that stays so. Looked at
// once, at the first installation, before any handler of ours hides it.
bool ignoredAtStart[kStopSignalCount] = {};
bool startLookedAt = false;

// Any thread may be handed the signal; only the game's own can break its
// sleep, so the signal is passed on to it.
void onStop(int signal) {
  if (!pthread_equal(pthread_self(), gameThread)) {
    pthread_kill(gameThread, signal);
    return;
  }
  askToStop(signal);
}

bool ignoredNow(int signal) {
  struct sigaction now = {};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

}  // namespace

void installStopSignals() {
  gameThread = pthread_self();
  if (!startLookedAt) {
    for (std::size_t i = 0; i < kStopSignalCount; i++) ignoredAtStart[i] = ignoredNow(kStopSignals[i]);
    startLookedAt = true;
  }
  struct sigaction action = {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (std::size_t i = 0; i < kStopSignalCount; i++)
    sigaction(kStopSignals[i], ignoredAtStart[i] ? &ignore : &action, nullptr);
}
