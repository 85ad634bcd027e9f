// SPDX-License-Identifier: GPL-3.0-or-later
// Keys as the library's keyboard drivers report them, mended where a driver
// gets a key wrong. The filters see the low-level reports (a scancode, with
// kKeyReleased set when the key goes up) on the library's input thread.
#pragma once

constexpr int kKeyReleased = 0x80;

// The X11 driver treats Pause as a switch: one press is reported as the key
// going down, the next as the key going up, and only the first reaches the
// key buffer, so every second press would be lost. Returns the key code (as
// readkey gives it) to queue for this report besides what the driver queued,
// or 0 for none.
int mendPauseReport(int scancode);

// Hands the low-level reports to the filters; once, after install_keyboard.
void installKeyboardQuirks();
