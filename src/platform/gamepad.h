// SPDX-License-Identifier: GPL-3.0-or-later
// The first gamepad, read through the library's joystick driver. Its presses
// become the game's own keys in the keyboard buffer, so the game reads a pad
// exactly as it reads the keyboard.
//
// Buttons are numbered as the kernel numbers those of the common pads with
// the Xbox layout (the xpad driver, the Steam Deck's pad):
//   d-pad or left stick left/right  the arrow keys
//   d-pad or left stick up, A       Up (jump)
//   d-pad down                      Down
//   Start                           Pause in a game, F2 (a new game) on the title screen
//   Back                            Esc
//   X (left face button)            F1
//   Y (top face button)             F3
//   any other button                a key of no meaning of its own (Space)
// A press gives one key; a button or direction held gives no more.
#pragma once

// After the window opens. Without a pad the game plays on with the keyboard
// and says so once on stderr.
void startGamepad();

// At every wait. A pad that goes away is noticed here, said once on stderr,
// and never read again.
void pollGamepad();
