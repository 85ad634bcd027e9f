// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The test's end of the fake gamepad (support/fake_pad, preloaded into the
// real program): a FIFO in the game's folder into which the test writes what
// the pad does, as it plugs it in, presses, lets go and pulls it out.
#pragma once

#include <string>

#include "support/real_run/game_process.h"

// The "xbox" pad's controls, numbered as SDL numbers its own layout.
namespace pad {
constexpr int kA = 0;  // South
constexpr int kB = 1;  // East
constexpr int kX = 2;  // West
constexpr int kY = 3;  // North
constexpr int kBack = 4;
constexpr int kGuide = 5;
constexpr int kStart = 6;
constexpr int kDPadUp = 11;
constexpr int kDPadDown = 12;
constexpr int kDPadLeft = 13;
constexpr int kDPadRight = 14;
constexpr int kLeftStickX = 0;
constexpr int kLeftStickY = 1;
constexpr int kLeftTrigger = 4;
constexpr int kRightTrigger = 5;
constexpr int kFull = 32767;  // an axis pushed all the way
constexpr int kTriggerLetGo = -32768;  // a trigger at rest, as the kernel reports it
}  // namespace pad

// The "playstation" pad's buttons, numbered as the kernel numbers a DualShock 4's.
namespace playstation {
constexpr int kCross = 0;  // South
constexpr int kCircle = 1;
constexpr int kTriangle = 2;  // North
constexpr int kSquare = 3;    // West
constexpr int kShare = 8;     // Back
constexpr int kOptions = 9;   // Start
}  // namespace playstation

// The sockets a test plugs pads into; the first unless it says otherwise.
class FakePad {
 public:
  explicit FakePad(const std::string& folder);
  ~FakePad();
  FakePad(const FakePad&) = delete;
  FakePad& operator=(const FakePad&) = delete;

  // Preloads the fake into the program started by `launch`, with pads of
  // `kinds` (split by commas, into sockets 0, 1, ...) plugged in before the
  // start; none for "".
  void plugInto(GameLaunch& launch, const std::string& kinds = "xbox") const;

  // A pad of `kind` plugged in while the game runs. What the test sends
  // after it waits, in the fake, until the game has taken the pad up.
  void attach(const std::string& kind, int socket = 0);
  // As if the pad were pulled out.
  void pullOut(int socket = 0);

  void button(int number, bool down, int socket = 0);
  void axis(int number, int value, int socket = 0);
  // Pressed, held long enough for the game to see it, let go.
  void tap(int number, int socket = 0);

 private:
  void send(int socket, const std::string& command);
  std::string path_;
  int fd_ = -1;
};

// The GUID SDL gives a fake pad of `kind`, as a mapping line names it.
std::string fakePadGuid(const std::string& kind);
