// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The player's last choice of window or fullscreen and of the picture's
// scale, and the music and effects volumes, kept between runs in
// $XDG_CONFIG_HOME/herdtrek/settings (else ~/.config/herdtrek/settings).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The settings folder, where the player may also put files the game reads
// (a gamecontrollerdb.txt); "" when neither variable is set.
std::string settingsFolder();
// The settings file's path; "" when neither variable is set.
std::string settingsPath();

// What was kept, each setting on its own: the default for a setting whose
// line is missing or refused (said once, with its line), and for all of
// them when the file is missing or unreadable. Only a regular file of at
// most kLargestSettingsFile bytes is read: anything else is said once on
// stderr and counts as missing.
RememberedDisplay rememberedDisplayChoice();
SoundLevels keptSoundLevels();
constexpr long kLargestSettingsFile = 64 * 1024;

// Keeps the choice, and adds the volumes at their defaults where the file
// has none. A file that cannot be written means it is not kept: one line on
// stderr, once a run, and the game goes on.
void rememberDisplayChoice(const RememberedDisplay& choice);

// Any kept value by its key, for the parts of the platform (and setup) that
// keep settings of their own: key bindings, pad buttons, the window's place.
// The file keeps what the game does not know (comments, blank lines, other
// keys, their order); a save rewrites only the lines of the keys it changes.
struct KeptValue {
  std::string text;  // the value as written, spaces around it left out
  int line = 0;      // its line in the file, counted from 1, for a message
};
// The value of `key`; nullopt when the file or the key is missing.
std::optional<KeptValue> keptValue(std::string_view key);
// A value the reader of `key` refuses, said once a run on stderr with its
// line: "herdTrek: settings line 3: music-volume = 101 " and then `why`
// ("is not a volume from 0 to 100; using 100"). The caller uses its default
// for that key alone.
void refuseKeptValue(std::string_view key, const KeptValue& value, std::string_view why);
// Keeps these values (the missing keys added at the end), written as editors
// save, every other line as it was. false when it could not: said once on
// stderr, naming the file it failed on; the old file stays whole.
using KeptChanges = std::vector<std::pair<std::string, std::string>>;
bool keepValues(const KeptChanges& changes);

// Whether two words of the file are the same, whatever their case: names of
// keys and buttons may be written either way.
bool sameSettingWord(std::string_view a, std::string_view b);

// Files of the game's own beside the settings file (the rooms reached), read
// and replaced with the settings file's care: a regular file of at most
// kLargestSettingsFile bytes is read, anything else reads as ""; a save
// replaces it whole through a temporary of a unique name, links followed.
std::string settingsFolderFileText(const std::string& name);
// "" when kept, else why not, naming the file it failed on.
std::string replaceSettingsFolderFile(const std::string& name, const std::string& text);

// The settings lines that keep a display choice and the volumes, for a save
// of many settings at once (herdtrek-setup's).
KeptChanges displayAndSoundLines(const RememberedDisplay& choice, const SoundLevels& levels);
