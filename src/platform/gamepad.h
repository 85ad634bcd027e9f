// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Every gamepad, read through SDL's game controllers, plugged in before the
// start or at any moment after. Their presses become the game's own keys in
// the keyboard buffer, so the game reads a pad exactly as it reads the
// keyboard.
//
// Buttons go by their place on the pad, as SDL's mapping database names
// them for the common Xbox, PlayStation, Nintendo and 8BitDo pads:
//   d-pad or left stick left/right  the arrow keys
//   d-pad or left stick up, South   Up (jump)
//   d-pad down                      Down
//   Start                           Pause in a game, F2 (a new game) on the title screen
//   Back (Select, Share, -)         Esc
//   West (left face button)         F1
//   North (top face button)         F3
//   any other button, the triggers  a key of no meaning of its own (Space)
// A press gives one key; a button or direction held gives no more. Jump,
// help, mission, Start's and Back's commands go on the buttons the settings
// file keeps for them (pad_bindings.h), these by default; a trigger pressed
// past half way is a button like the others.
//
// A player's own mappings, in SDL's format, are read from gamecontrollerdb.txt
// in the settings folder and from SDL_GAMECONTROLLERCONFIG; the variable's
// mapping wins for a pad that both name.
#pragma once

#include <string>
#include <vector>

#include "platform/pad_bindings.h"

// After the window opens. Without a pad the game plays on with the keyboard
// and says nothing: a pad may come later.
void startGamepad();

// The pads closed and SDL's controllers (and any thread of theirs) shut
// down: a step of the run's end, before the library's shutdown.
void stopGamepad();

// At every wait. A pad that comes is read from its next press; one that goes
// away is said once on stderr, by name, and when it was the pad the player
// played with, the game pauses as if the window had lost the keyboard.
void pollGamepad();

// The buttons the pad commands go on from here on, in place of those the
// settings file kept at the start (setup, as the player moves them).
void useGamepadBindings(const PadBindings& chosen);

// Every button of every pad, the triggers counted as buttons (pad_bindings.h
// numbers them), going down or coming up, for a view of what the pads do;
// nullptr for none. Called from pollGamepad, with the pad's name. While a
// watch is set the pads give no keys: herdtrek-setup reads them whole, and
// the left stick's pushes come to it as the d-pad's buttons.
using PadButtonWatch = void (*)(const char* padName, int button, bool down);
void watchPadButtons(PadButtonWatch watch);

// Each pad plugged in, by name; a joystick SDL has no mapping for too.
struct PadPresent {
  std::string name;
  bool mapped = false;  // false: it cannot play until a mapping line names it
};
std::vector<PadPresent> padsPresent();
// Where the player's own mapping lines go.
std::string padMappingPlace();
