// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>

namespace {

constexpr const char kLostLine[] = "herdTrek: lost the connection to the display\n";
constexpr int kLostStatus = 1;

// Xlib calls this from whichever call met the loss, and ends the process if
// it returns: no stdio, no exit handlers, nothing that could wait on the
// connection that is gone. Should two threads meet it at once, the first
// says it and the other waits for its _exit.
std::atomic_flag lossSaid = ATOMIC_FLAG_INIT;

int onIoError(Display*) {
  if (lossSaid.test_and_set()) {
    for (;;) pause();
  }
  // An error belongs on stderr; stdout, the game's console, keeps its copy.
  for (int fd : {STDERR_FILENO, STDOUT_FILENO}) {
    const ssize_t written = write(fd, kLostLine, sizeof kLostLine - 1);
    (void)written;
  }
  _exit(kLostStatus);
}

}  // namespace

void watchDisplayConnection() { XSetIOErrorHandler(onIoError); }
