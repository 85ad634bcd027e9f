// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/stop_signals.h"

#include <allegro.h>

#include <csignal>

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t asked = 0;

void endBy(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void onStop(int signal) {
  if (asked) endBy(signal);
  asked = signal;
}

}  // namespace

void installStopSignals() {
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
