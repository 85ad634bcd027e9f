// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The player's last choice of window or fullscreen and of the picture's
// scale, and the music and effects volumes, kept between runs in
// $XDG_CONFIG_HOME/herdtrek/settings (else ~/.config/herdtrek/settings).
#pragma once

#include <string>

#include "platform/display_choice.h"

struct RememberedDisplay {
  bool fullscreen = false;
  ScaleChoice scale;  // Auto: whatever suits the desktop
};

// How loud the music and the effects play, in hundredths of the volumes the
// game sets itself.
constexpr int kFullSoundLevel = 100;
struct SoundLevels {
  int music = kFullSoundLevel;
  int effects = kFullSoundLevel;
};

struct KeptSettings {
  RememberedDisplay display;
  SoundLevels sound;
};

// The settings folder, where the player may also put files the game reads
// (a gamecontrollerdb.txt); "" when neither variable is set.
std::string settingsFolder();
// The settings file's path; "" when neither variable is set.
std::string settingsPath();

// What was kept; the defaults when the file is missing, unreadable or
// damaged. Only a regular file of at most kLargestSettingsFile bytes is
// read: anything else is said once on stderr and counts as missing.
RememberedDisplay rememberedDisplayChoice();
SoundLevels keptSoundLevels();
constexpr long kLargestSettingsFile = 64 * 1024;

// Keeps the choice, and the volumes the file holds. A folder that cannot be
// written means it is not kept: one line on stderr, once a run, and the game
// goes on.
void rememberDisplayChoice(const RememberedDisplay& choice);

// The settings file's text, and the settings a text holds; false when the
// text is damaged.
std::string settingsText(const KeptSettings& settings);
bool readSettingsText(const std::string& text, KeptSettings& settings);
