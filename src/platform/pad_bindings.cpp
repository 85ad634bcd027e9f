// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/pad_bindings.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace {

struct ButtonName {
  int button;
  const char* name;
};

// By the button's place on the pad, never by its label: South is A on an
// Xbox pad and B on a Nintendo one.
constexpr ButtonName kButtonNames[] = {
    {SDL_CONTROLLER_BUTTON_A, "south"},
    {SDL_CONTROLLER_BUTTON_B, "east"},
    {SDL_CONTROLLER_BUTTON_X, "west"},
    {SDL_CONTROLLER_BUTTON_Y, "north"},
    {SDL_CONTROLLER_BUTTON_BACK, "back"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "guide"},
    {SDL_CONTROLLER_BUTTON_START, "start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "leftstick"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightstick"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftshoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightshoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "dpup"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "dpdown"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "dpleft"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "dpright"},
    {SDL_CONTROLLER_BUTTON_MISC1, "misc1"},
    {SDL_CONTROLLER_BUTTON_PADDLE1, "paddle1"},
    {SDL_CONTROLLER_BUTTON_PADDLE2, "paddle2"},
    {SDL_CONTROLLER_BUTTON_PADDLE3, "paddle3"},
    {SDL_CONTROLLER_BUTTON_PADDLE4, "paddle4"},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, "touchpad"},
    {kLeftTriggerButton, "lefttrigger"},
    {kRightTriggerButton, "righttrigger"},
};
static_assert(std::size(kButtonNames) == kPadButtonCount, "every button has its name");
static_assert(kLeftTriggerButton == SDL_CONTROLLER_BUTTON_MAX, "the triggers follow SDL's own buttons");

// A command's own line as it was read.
struct OwnLine {
  std::optional<KeptValue> value;
  std::optional<int> button;  // nothing when there is no line or it is refused
  std::string refusal;        // why it is refused
};

// `accepted` holds the buttons of the lines read before it.
OwnLine readOwnLine(const PadBinding& binding, const PadBindings& accepted, std::size_t index) {
  OwnLine line{keptValue(binding.settingKey), std::nullopt, ""};
  if (!line.value) return line;
  if (sameSettingWord(line.value->text, kNoPadButtonName)) {
    line.button = kNoPadButton;
    return line;
  }
  const int button = padButtonNamed(line.value->text);
  if (button == kNoPadButton) {
    line.refusal = "names no button of a pad";
    return line;
  }
  for (std::size_t other = 0; other < index; other++)
    if (accepted[other] == button) {
      line.refusal = std::string("is the button of \"") + kPadBindings[other].label + "\" already";
      return line;
    }
  line.button = button;
  return line;
}

}  // namespace

const char* padButtonName(int button) {
  for (const ButtonName& entry : kButtonNames)
    if (entry.button == button) return entry.name;
  return nullptr;
}

int padButtonNamed(std::string_view name) {
  for (const ButtonName& entry : kButtonNames)
    if (sameSettingWord(entry.name, name)) return entry.button;
  return kNoPadButton;
}

PadBindings defaultPadBindings() {
  PadBindings bindings{};
  for (std::size_t i = 0; i < kPadCommandCount; i++) bindings[i] = padButtonNamed(kPadBindings[i].defaultButton);
  return bindings;
}

// A command whose line is missing or refused keeps its default button, unless
// another command's line took that button: then it has none, as the player's
// own choice for the other command wins over a default.
PadBindings keptPadBindings() {
  PadBindings bindings{};
  bindings.fill(kNoPadButton);
  std::array<OwnLine, kPadCommandCount> lines;
  for (std::size_t i = 0; i < kPadCommandCount; i++) {
    lines[i] = readOwnLine(kPadBindings[i], bindings, i);
    if (lines[i].button) bindings[i] = *lines[i].button;
  }
  const PadBindings defaults = defaultPadBindings();
  for (std::size_t i = 0; i < kPadCommandCount; i++) {
    if (lines[i].button) continue;
    const bool taken = std::find(bindings.begin(), bindings.end(), defaults[i]) != bindings.end();
    bindings[i] = taken ? kNoPadButton : defaults[i];
    // Said once the button it keeps instead is known.
    if (lines[i].value)
      refuseKeptValue(kPadBindings[i].settingKey, *lines[i].value,
                      lines[i].refusal + "; using " + (taken ? kNoPadButtonName : padButtonName(defaults[i])));
  }
  return bindings;
}

KeptChanges padBindingLines(const PadBindings& bindings) {
  KeptChanges lines;
  for (std::size_t i = 0; i < kPadCommandCount; i++) {
    const char* name = padButtonName(bindings[i]);
    lines.emplace_back(kPadBindings[i].settingKey, name ? name : kNoPadButtonName);
  }
  return lines;
}

const PadBinding* padCommandOnButton(const PadBindings& bindings, int button) {
  if (button == kNoPadButton) return nullptr;
  for (std::size_t i = 0; i < kPadCommandCount; i++)
    if (bindings[i] == button) return &kPadBindings[i];
  return nullptr;
}
