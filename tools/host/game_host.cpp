#include "game_host.h"

#include "globals.h"

const char* startGameHost(int digi, int midi) {
  if (allegro_init() != 0) return "cannot start the game library";
  createRbuffer();
  if (const char* why = loadGameResources()) return why;
  createRoombuffer();
  install_keyboard();
  install_timer();
  install_sound(digi, midi, nullptr);
  set_color_depth(kColorDepth);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, kScreenW, kScreenH, 0, 0) != 0)
    return "cannot open the 640 x 480 window";
  text_mode(-1);
  return nullptr;
}
