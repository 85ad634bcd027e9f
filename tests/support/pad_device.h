// SPDX-License-Identifier: GPL-3.0-or-later
// The test's end of the fake gamepad (support/fake_pad, preloaded into the
// real program): a FIFO in the game's folder, named by the folder's
// allegro.cfg as the library's first joystick device, into which the test
// writes the pad's events as it presses and lets go.
#pragma once

#include <string>

#include "support/game_process.h"

// Button and axis numbers as the kernel gives them for a pad of the Xbox layout.
namespace pad {
constexpr int kA = 0;  // the bottom face button
constexpr int kB = 1;
constexpr int kX = 2;  // the left face button
constexpr int kY = 3;  // the top face button
constexpr int kBack = 6;
constexpr int kStart = 7;
constexpr int kDPadLeftButton = 11;  // on the pads that give the d-pad as buttons
constexpr int kLeftStickX = 0;
constexpr int kLeftStickY = 1;
constexpr int kDPadX = 6;
constexpr int kDPadY = 7;
constexpr int kAxes = 8;
constexpr int kButtons = 15;  // with the d-pad's four buttons
constexpr int kFull = 32767;  // an axis pushed all the way
}  // namespace pad

class FakePad {
 public:
  explicit FakePad(const std::string& folder);
  ~FakePad();
  FakePad(const FakePad&) = delete;
  FakePad& operator=(const FakePad&) = delete;

  // Preloads the fake device into the program started by `launch`.
  void plugInto(GameLaunch& launch) const;

  void button(int number, bool down);
  void axis(int number, int value);
  // Pressed, held long enough for the game to see it, let go.
  void tap(int number);

  // As if the pad were pulled out: the device goes away.
  void pullOut();

 private:
  std::string path_;
  int fd_ = -1;
};

// An allegro.cfg in `folder` that names `device` as the first joystick.
void nameJoystickDevice(const std::string& folder, const std::string& device);
