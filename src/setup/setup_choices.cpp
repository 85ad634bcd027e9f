// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "setup/setup_choices.h"

#include <algorithm>

#include "platform/sound.h"

namespace {

// Automatic is place 0, 1 x to `largest` x the places 1..largest, fill the last.
int placeOf(const ScaleChoice& scale, int largest) {
  // A factor outside 1..largest is pulled to the nearest end, so 6 x with `largest` 3 counts as
  // place 3.
  switch (scale.how) {
    case Scaling::Auto: return 0;
    case Scaling::Integer: return std::clamp(scale.factor, 1, largest);
    case Scaling::Fill: break;
  }
  return largest + 1;
}

// The inverse of placeOf for places 0 to largest + 1; fill carries factor 0.
ScaleChoice scaleAt(int place, int largest) {
  if (place == 0) return {};
  if (place > largest) return {Scaling::Fill, 0};
  return {Scaling::Integer, place};
}

void append(KeptChanges& lines, const KeptChanges& more) { lines.insert(lines.end(), more.begin(), more.end()); }

}  // namespace

// The factor counts even under automatic or fill, so two fills with different factors are unequal.
bool operator==(const SetupChoices& a, const SetupChoices& b) {
  return a.display.fullscreen == b.display.fullscreen && a.display.scale.how == b.display.scale.how &&
         a.display.scale.factor == b.display.scale.factor && a.levels.music == b.levels.music &&
         a.levels.effects == b.levels.effects && a.soundOn == b.soundOn && a.keys == b.keys &&
         a.padButtons == b.padButtons;
}

SetupChoices keptChoices() {
  SetupChoices kept;
  kept.display = rememberedDisplayChoice();
  kept.levels = keptSoundLevels();
  kept.soundOn = keptSoundOn();
  kept.keys = keptKeyBindings();
  kept.padButtons = keptPadBindings();
  return kept;
}

KeptChanges choiceLines(const SetupChoices& choices) {
  KeptChanges lines = displayAndSoundLines(choices.display, choices.levels);
  append(lines, soundSwitchLines(choices.soundOn));
  append(lines, keyBindingLines(choices.keys));
  append(lines, padBindingLines(choices.padButtons));
  return lines;
}

// Negative `steps` lower the volume. The ends cut a step short: 98 goes up to 100, and the next
// step down gives 95, not 98.
int stepVolume(int volume, int steps) { return std::clamp(volume + steps * kVolumeStep, 0, kFullSoundLevel); }

ScaleChoice stepScale(const ScaleChoice& scale, int steps, int largest) {
  // Keeps 1 x on offer, and std::clamp in placeOf needs its upper bound no lower than 1.
  largest = std::max(largest, 1);
  // With `largest` 3 the places run 0..4: one step up from 3 x gives fill, and a further one stays
  // there.
  return scaleAt(std::clamp(placeOf(scale, largest) + steps, 0, largest + 1), largest);
}

// Shows the factor as stored, not limited to what the desktop holds.
std::string scaleText(const ScaleChoice& scale) {
  switch (scale.how) {
    case Scaling::Auto: return "automatic";
    case Scaling::Integer: return std::to_string(scale.factor) + " x";
    case Scaling::Fill: break;
  }
  return "fill";
}
