// herdTrek: bring the library up, play the opening, the title screen with its
// games and the credits, shut down and say goodbye.
#include <cstdio>
#include <string>

#include "globals.h"
#include "platform/display_loss.h"
#include "platform/keyboard_quirks.h"
#include "platform/waits.h"

namespace {

// One line on the console and status 1: how every start-up failure ends.
int failStartup(const char* what, const char* detail) {
  allegro_exit();
  std::printf("%s: %s\n", what, detail);
  return 1;
}

// Without a sound card the digital driver is the silent one, which has no
// voices for the MIDI synthesizer to play on once its patch set is found;
// then the game goes on without music rather than not at all.
bool startSound() {
  if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr) == 0) return true;
  const std::string firstError = allegro_error;
  if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0) return true;
  ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, firstError.c_str());
  return false;
}

}  // namespace

int main() {
  if (allegro_init() != 0) {
    std::printf("herdTrek: cannot start the game library: %s\n", allegro_error);
    return 1;
  }

  // The library must be up before files are loaded and bitmaps made.
  createRbuffer();
  if (const char* why = loadGameResources()) return failStartup(kGameName, why);
  createRoombuffer();

  install_keyboard();
  installKeyboardQuirks();
  three_finger_flag = 0;
  install_timer();
  if (!startSound()) {
    std::printf("Error initialising sound system\n%s\n", allegro_error);
    return 1;
  }
  set_volume(startvols, startvolm);

  set_color_depth(kColorDepth);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, kScreenW, kScreenH, 0, 0) != 0) {
    return failStartup("herdTrek: cannot set the 640 x 480 graphics mode", allegro_error);
  }
  watchDisplayConnection();
  set_window_title(kGameName);
  installCloseButton();
  text_mode(-1);
  clear_keybuf();

  if (intro() == 1) return 1;
  clear_keybuf();
  clear(screen);
  game();
  if (credits() == 1) return 1;

  allegro_exit();
  std::fputs(kFarewell, stdout);
  std::fflush(stdout);
  return 0;
}
END_OF_MAIN()
