// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/waits.h"

#include <allegro.h>
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/desktop_events.h"
#include "platform/display.h"
#include "platform/run_end.h"

namespace {

constexpr long kNanosPerSecond = 1000000000L;
constexpr long kNanosPerMilli = 1000000L;
constexpr long kRetraceNanos = kNanosPerSecond / 60;
// An observer that never queues a key would hang a test; give up instead.
constexpr int kKeyWaitPatience = 100000;

bool instant = false;
std::function<void(WaitKind)> observer;
long counts[3] = {0, 0, 0};
int lastMs = 0;
timespec nextRetrace = {0, 0};
// The close button is heard in the desktop's pump, which a library call may
// run from inside; the flag is answered at the next wait.
std::atomic<bool> closeRequested{false};

long toNanos(const timespec& t) { return t.tv_sec * kNanosPerSecond + t.tv_nsec; }

timespec fromNanos(long n) { return timespec{n / kNanosPerSecond, n % kNanosPerSecond}; }

timespec now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t;
}

// Sleeps until `when`, or until the desktop speaks: its events are taken at
// once, and a desktop that has gone away is noticed at once too. A stop
// signal breaks the sleep (its handler does not restart calls) and is
// answered at once, however long the wait was to be.
void sleepUntil(const timespec& when) {
  for (;;) {
    const long left = toNanos(when) - toNanos(now());
    if (left <= 0) return;
    pollfd desktop{desktopConnection(), POLLIN, 0};
    const int ms = static_cast<int>((left + kNanosPerMilli - 1) / kNanosPerMilli);
    const int woken = poll(&desktop, desktop.fd >= 0 ? 1 : 0, ms);
    if (woken < 0 && errno == EINTR) endRunIfStopped();
    if (woken > 0) pumpDesktop();
  }
}

// Only raise the flag: the run ends at a wait, never inside a library call.
void onCloseButton() { closeRequested = true; }

void endRunIfClosed() {
  endRunIfStopped();
  if (closeRequested) endRunWithFarewell();
}

bool observe(WaitKind kind) {
  counts[static_cast<int>(kind)]++;
  pumpDesktop();
  endRunIfClosed();
  if (!instant) {
    presentPicture();
    return false;
  }
  if (observer) observer(kind);
  return true;
}

}  // namespace

void waitRetrace() {
  lastMs = static_cast<int>(kRetraceNanos / 1000000L);
  if (observe(WaitKind::Retrace)) return;
  const long current = toNanos(now());
  long due = toNanos(nextRetrace) + kRetraceNanos;
  // After a long sequence (a key wait, a fade) the clock starts afresh rather
  // than rushing through the frames it missed.
  if (due < current || due > current + kRetraceNanos) due = current + kRetraceNanos;
  nextRetrace = fromNanos(due);
  sleepUntil(nextRetrace);
}

void delay(int ms) {
  lastMs = ms;
  if (observe(WaitKind::Delay)) return;
  if (ms <= 0) {
    rest(0);
    return;
  }
  sleepUntil(fromNanos(toNanos(now()) + ms * kNanosPerMilli));
}

void waitForKey() {
  counts[static_cast<int>(WaitKind::Key)]++;
  lastMs = 0;
  int patience = kKeyWaitPatience;
  if (!instant) presentPicture();
  noteWaitingForKey(true);
  while (!keypressed()) {
    endRunIfClosed();
    if (instant) {
      if (observer) observer(WaitKind::Key);
      if (--patience == 0) {
        std::fprintf(stderr, "waitForKey: no key was ever queued\n");
        std::abort();
      }
    } else {
      // Once a retrace is often enough to notice a key, and the picture
      // goes out at the same moment.
      sleepUntil(fromNanos(toNanos(now()) + kRetraceNanos));
      presentPicture();
    }
  }
  noteWaitingForKey(false);
}

int readKey() {
  waitForKey();
  return readkey();
}

void installCloseButton() { set_close_button_callback(onCloseButton); }

void useInstantWaits(std::function<void(WaitKind)> newObserver) {
  instant = true;
  observer = std::move(newObserver);
}

void useRealWaits() {
  instant = false;
  observer = nullptr;
}

int lastWaitMs() { return lastMs; }

long waitsDone(WaitKind kind) { return counts[static_cast<int>(kind)]; }
