// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "game_host.h"

#include <string>

#include "datafiles/resources.h"
#include "platform/startup.h"

// Packs the caller's drivers and scale into a start-up plan, runs it, and hands any failure back
// as plain C text.
const char* startGameHost(int digi, int midi, int scale) {
  // Static so that the returned pointer stays valid after the call; a later failure overwrites the
  // text.
  static std::string why;
  StartupPlan plan;
  plan.loadFiles = loadGameResources;
  plan.digi = digi;
  plan.midi = midi;
  plan.soundRequired = false;
  plan.display.scale = {Scaling::Integer, scale};
  const auto failure = startPlatform(plan);
  if (!failure) return nullptr;
  why = failure->message;
  return why.c_str();
}
