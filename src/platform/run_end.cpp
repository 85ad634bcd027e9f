// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/run_end.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// The library's shutdown is the one step today; room for a few more.
constexpr int kMostSteps = 8;
constexpr int kFailedStatus = 1;

RunEndStep steps[kMostSteps] = {};
int stepCount = 0;
const char* farewell = nullptr;

// Written by the stop signals' handler on the game's thread, read there.
volatile std::sig_atomic_t stopSignal = 0;

std::atomic_flag endingAtOnce = ATOMIC_FLAG_INIT;

// Each step once, the last given first; a step is gone before it runs.
void runSteps() {
  while (stepCount > 0) steps[--stepCount]();
}

bool say(const std::string& text, std::FILE* stream) {
  if (text.empty()) return true;
  const bool written = std::fputs(text.c_str(), stream) >= 0;
  return std::fflush(stream) == 0 && written;
}

// By the signal's own default action, as the asker expects; the signal is
// blocked while its handler runs, so it is let through here.
[[noreturn]] void endBySignal(int signal) {
  struct sigaction byDefault = {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  raise(signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  // A signal whose default is not to end the process: the nearest status.
  _exit(kFailedStatus);
}

}  // namespace

void atRunEnd(RunEndStep step) {
  if (stepCount < kMostSteps) steps[stepCount++] = step;
}

void endRun(int status, const LastLines& lines) {
  runSteps();
  const bool outSaid = say(lines.out, stdout);
  const bool errSaid = say(lines.err, stderr);
  if (stopSignal) endBySignal(stopSignal);
  std::exit(status == 0 && !(outSaid && errSaid) ? kFailedStatus : status);
}

void farewellWith(const char* line) { farewell = line; }

void endRunWithFarewell() { endRun(0, {farewell ? farewell : "", ""}); }

void askToStop(int signal) {
  if (stopSignal) endBySignal(signal);
  stopSignal = signal;
}

void endRunIfStopped() {
  if (stopSignal) endRun(kFailedStatus);
}

void endRunAtOnce(const char* line, int status) {
  if (endingAtOnce.test_and_set()) {
    for (;;) pause();
  }
  // An error belongs on stderr; stdout, the game's console, keeps its copy.
  for (int fd : {STDERR_FILENO, STDOUT_FILENO}) {
    const ssize_t written = write(fd, line, std::strlen(line));
    (void)written;
  }
  _exit(status);
}
