// Brings the library up once per test program, in a real 640 x 480 window.
#include <gtest/gtest.h>

#include "globals.h"
#include "platform/waits.h"

namespace {

class AllegroEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_EQ(allegro_init(), 0) << "no X display? " << allegro_error;
    install_keyboard();
    install_timer();
    // Tests listen to nothing; the sound capture tests run the real binary.
    install_sound(DIGI_NONE, MIDI_NONE, nullptr);
    set_color_depth(8);
    ASSERT_EQ(set_gfx_mode(GFX_AUTODETECT_WINDOWED, kScreenW, kScreenH, 0, 0), 0) << allegro_error;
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
