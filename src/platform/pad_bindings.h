// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Which pad button gives each of the pad's commands. Buttons go by their
// place on the pad, as SDL's game controllers name them (South is A on an
// Xbox pad, a cross on a PlayStation one); the triggers count as buttons.
// The player may move a command to another button (herdtrek-setup keeps it
// in the settings file as "pad-jump = east").
#pragma once

#include <array>
#include <string_view>

#include "platform/settings.h"

enum class PadCommand { Jump, Help, Mission, Start, Back };

struct PadBinding {
  PadCommand command;
  const char* settingKey;  // "pad-jump"
  const char* label;       // as setup shows it
  const char* defaultButton;  // a name padButtonNamed knows: "south"
};

constexpr PadBinding kPadBindings[] = {
    {PadCommand::Jump, "pad-jump", "jump", "south"},
    {PadCommand::Help, "pad-help", "help", "west"},
    {PadCommand::Mission, "pad-mission", "mission", "north"},
    {PadCommand::Start, "pad-start", "pause / new game", "start"},
    {PadCommand::Back, "pad-back", "quit", "back"},
};
constexpr std::size_t kPadCommandCount = std::size(kPadBindings);

// A button as the pad code counts them: SDL's SDL_GameControllerButton
// values, then the left and right triggers after SDL_CONTROLLER_BUTTON_MAX.
// Names by place: "south", "east", "west", "north", "back", "guide",
// "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
// "dpup", "dpdown", "dpleft", "dpright", ..., "lefttrigger", "righttrigger".
const char* padButtonName(int button);  // nullptr for none
int padButtonNamed(std::string_view name);  // -1 for none

// The button bound to each pad command, in the order of kPadBindings.
using PadBindings = std::array<int, kPadCommandCount>;
PadBindings defaultPadBindings();
PadBindings keptPadBindings();
KeptChanges padBindingLines(const PadBindings& bindings);
