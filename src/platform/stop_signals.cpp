// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stop_signals.h"

#include <allegro.h>

#include <pthread.h>

#include <csignal>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t asked = 0;
pthread_t gameThread;  // the one that sleeps in the waits

void endBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Any thread may be handed the signal; only the game's own can break its
// sleep, so the signal is passed on to it.
void onStop(int signal) {
  if (!pthread_equal(pthread_self(), gameThread)) {
    pthread_kill(gameThread, signal);
    return;
  }
  if (asked) endBy(signal);
  asked = signal;
}

}  // namespace

void installStopSignals() {
  gameThread = pthread_self();
  struct sigaction action = {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  for (int signal : kStopSignals) sigaction(signal, &action, nullptr);
}

void endRunIfStopped() {
  if (!asked) return;
  allegro_exit();
  endBy(asked);
}
