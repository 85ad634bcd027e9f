// SPDX-License-Identifier: GPL-3.0-or-later
// The player's last choice of window or fullscreen and of the window's
// scale, kept between runs in $XDG_CONFIG_HOME/herdtrek/settings (else
// ~/.config/herdtrek/settings).
#pragma once

#include <string>

struct RememberedDisplay {
  bool fullscreen = false;
  int scale = 0;  // 0: the largest that fits
};

// The settings file's path; "" when neither variable is set.
std::string settingsPath();

// What was kept; the defaults when the file is missing, unreadable or damaged.
RememberedDisplay rememberedDisplayChoice();

// Keeps the choice. A folder that cannot be written means it is not kept:
// one line on stderr, and the game goes on.
void rememberDisplayChoice(const RememberedDisplay& choice);

// The settings file's text for a choice, and the choice a text holds; false
// when the text is damaged.
std::string settingsText(const RememberedDisplay& choice);
bool readSettingsText(const std::string& text, RememberedDisplay& choice);
