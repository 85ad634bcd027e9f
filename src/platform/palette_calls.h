// SPDX-License-Identifier: GPL-3.0-or-later
// The game's palette changes and fades are the library's calls, made from the
// game's modules. The link routes them here first (see CMakeLists.txt) so that
// the window shows the newest picture before its colours change, as it would
// if the game drew on the window itself.
#pragma once

#include <allegro.h>

// The library's set_palette itself, for the platform layer's own use.
void setPaletteNow(const RGB* palette);
