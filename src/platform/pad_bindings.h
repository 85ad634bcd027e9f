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

inline constexpr PadBinding kPadBindings[] = {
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
constexpr int kLeftTriggerButton = 21;  // SDL_CONTROLLER_BUTTON_MAX
constexpr int kRightTriggerButton = kLeftTriggerButton + 1;
constexpr int kPadButtonCount = kRightTriggerButton + 1;
constexpr int kNoPadButton = -1;
// A command the player took off every button: "pad-help = none".
constexpr const char* kNoPadButtonName = "none";
const char* padButtonName(int button);  // nullptr for none
int padButtonNamed(std::string_view name);  // -1 for none; any case

// The button bound to each pad command, in the order of kPadBindings.
using PadBindings = std::array<int, kPadCommandCount>;
PadBindings defaultPadBindings();
// The bindings kept in the settings file. A line that names no button, or a
// button an earlier command's line took, is refused (said once) and that
// command keeps its default; a default another command's line took leaves
// its command on no button (kNoPadButton).
PadBindings keptPadBindings();
// The settings lines that keep `bindings`; a command on no button is "none".
KeptChanges padBindingLines(const PadBindings& bindings);
// The command `button` gives under `bindings`, or nullptr: then the d-pad's
// buttons walk, jump and look down, and any other button is a key of no
// command of its own, which answers waits and prompts.
const PadBinding* padCommandOnButton(const PadBindings& bindings, int button);
