// Brings the library up once per test program, in a real 640 x 480 window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "globals.h"
#include "platform/waits.h"

namespace {

// A test program that cannot bring the library up must fail, not report its
// tests as skipped (which CTest would count as passed).
[[noreturn]] void cannotStart(const char* what) {
  std::fprintf(stderr, "test harness: %s: %s\n", what, allegro_error);
  std::exit(1);
}

class AllegroEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (allegro_init() != 0) cannotStart("cannot start the library (no X display?)");
    install_keyboard();
    install_timer();
    // Tests are silent unless a test program asks for the real sound drivers
    // (HERDTREK_TEST_SOUND=1 in its environment, e.g. when it re-runs itself
    // with ALSA's output captured to a file).
    if (std::getenv("HERDTREK_TEST_SOUND"))
      install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr);
    else
      install_sound(DIGI_NONE, MIDI_NONE, nullptr);
    set_color_depth(8);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, kScreenW, kScreenH, 0, 0) != 0)
      cannotStart("cannot open the 640 x 480 window");
    text_mode(-1);
    useInstantWaits();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new AllegroEnvironment);
  return RUN_ALL_TESTS();
}
