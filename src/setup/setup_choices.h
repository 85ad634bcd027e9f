// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// What the player chooses in herdtrek-setup, read from the settings file and
// written back to it in one save.
#pragma once

#include <string>

#include "platform/key_bindings.h"
#include "platform/pad_bindings.h"
#include "platform/settings.h"

struct SetupChoices {
  RememberedDisplay display;
  SoundLevels levels;
  bool soundOn = true;
  KeyBindings keys = defaultKeyBindings();
  PadBindings padButtons = defaultPadBindings();
};
bool operator==(const SetupChoices& a, const SetupChoices& b);
inline bool operator!=(const SetupChoices& a, const SetupChoices& b) { return !(a == b); }

// What the settings file holds now, each setting by the game's own rules.
SetupChoices keptChoices();
// The lines of the settings file that keep `choices`.
KeptChanges choiceLines(const SetupChoices& choices);

// A volume moves in steps of this many hundredths, and stays within 0..100.
constexpr int kVolumeStep = 5;
int stepVolume(int volume, int steps);

// The scales in the order setup offers them: automatic, 1 x up to the
// largest whole scale the desktop holds, fill. A step past either end
// stays there.
ScaleChoice stepScale(const ScaleChoice& scale, int steps, int largest);
std::string scaleText(const ScaleChoice& scale);
