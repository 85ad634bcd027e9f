// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/keyboard_quirks.h"

#include <allegro.h>

namespace {

constexpr int kScancodeShift = 8;  // readkey's value holds the scancode above the character

// Queuing a key can report it again to the callback on the same thread.
volatile int queuing = 0;

void onLowLevelReport(int scancode) {
  if (queuing) return;
  // Pause counts as let go once it has gone down: otherwise the driver lets
  // go of it for us when the window loses the keyboard (as it does when
  // fullscreen is switched), and that report would read as one more press.
  if (scancode == KEY_PAUSE) key[KEY_PAUSE] = 0;
  if (const int key = mendPauseReport(scancode)) {
    queuing = 1;
    simulate_keypress(key);
    queuing = 0;
  }
}

}  // namespace

int mendPauseReport(int scancode) {
  return scancode == (KEY_PAUSE | kKeyReleased) ? KEY_PAUSE << kScancodeShift : 0;
}

void installKeyboardQuirks() {
  // Other drivers report Pause as any other key.
  if (keyboard_driver && keyboard_driver->id == KEYBOARD_XWINDOWS)
    keyboard_lowlevel_callback = onLowLevelReport;
}
