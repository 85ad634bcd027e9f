// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Brings the library up once per test program, in a real window at scale 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/startup.h"
#include "platform/waits.h"
#include "support/in_process/window_mirror.h"

namespace {

class AllegroEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // No files: each test loads them (loadGame) where it needs them.
    StartupPlan plan;
    // Tests are silent unless a test program asks for the real sound drivers
    // (HERDTREK_TEST_SOUND=1 in its environment, e.g. when it re-runs itself
    // with ALSA's output captured to a file).
    const bool sound = std::getenv("HERDTREK_TEST_SOUND") != nullptr;
    plan.digi = sound ? DIGI_AUTODETECT : DIGI_NONE;
    plan.midi = sound ? MIDI_AUTODETECT : MIDI_NONE;
    plan.soundRequired = false;
    plan.display.scale = {Scaling::Integer, 1};
    // A test program that cannot bring the library up must fail, not report
    // its tests as skipped (which CTest would count as passed).
    if (const auto failure = startPlatform(plan)) {
      std::fprintf(stderr, "test harness: %s", failure->message.c_str());
      std::exit(1);
    }
    // The test programs' windows share one server and cover each other.
    keepWindowMirror();
    useInstantWaits();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new AllegroEnvironment);
  return RUN_ALL_TESTS();
}
