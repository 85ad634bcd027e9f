// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/palette_calls.h"

#include "platform/display.h"

extern "C" {

// Each __wrap_ function presents the current picture, then passes its arguments unchanged to its
// __real_ counterpart. The order matters most for fades, which would otherwise run their whole
// length over an older picture.
void __real_set_palette(const RGB* p);
void __real_set_palette_range(const RGB* p, int from, int to, int retracesync);
void __real_fade_out(int speed);
void __real_fade_in(const RGB* p, int speed);
void __real_fade_from(const RGB* source, const RGB* dest, int speed);

void __wrap_set_palette(const RGB* p) {
  presentPicture();
  __real_set_palette(p);
}

void __wrap_set_palette_range(const RGB* p, int from, int to, int retracesync) {
  presentPicture();
  __real_set_palette_range(p, from, to, retracesync);
}

void __wrap_fade_out(int speed) {
  presentPicture();
  __real_fade_out(speed);
}

void __wrap_fade_in(const RGB* p, int speed) {
  presentPicture();
  __real_fade_in(p, speed);
}

void __wrap_fade_from(const RGB* source, const RGB* dest, int speed) {
  presentPicture();
  __real_fade_from(source, dest, speed);
}

}  // extern "C"

// Calls the __real_ function directly, so no picture is presented first.
void setPaletteNow(const RGB* palette) { __real_set_palette(palette); }
