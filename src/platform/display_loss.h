// SPDX-License-Identifier: GPL-3.0-or-later
// The X server going away under the game: the server ends, the game's
// connection is killed, or the window is destroyed from outside. Left to
// Xlib and the library, the process aborts, faults while another thread shuts
// the library down, or runs on invisibly waiting for a key. Instead the game
// ends at once, in any phase, with one line on the console and status 1.
#pragma once

// Once, after the graphics mode is set. The handlers are the process's own
// and outlive a window made again for another mode.
void watchDisplayConnection();
