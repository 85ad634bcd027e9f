// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/gamepad.h"

#include <SDL.h>
#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/held_pause.h"
#include "platform/pad_bindings.h"
#include "platform/pad_mappings.h"
#include "platform/picture.h"
#include "platform/play_state.h"

namespace {

constexpr const char* kMappingVariable = "SDL_GAMECONTROLLERCONFIG";

// What a button or a direction does.
enum class Does { Left, Right, Jump, Down, Start, Back, Help, Mission, Other };

struct CommandRule {
  PadCommand command;
  Does does;
};

// What each pad command does, on whichever button the player keeps it.
constexpr CommandRule kCommandRules[] = {
    {PadCommand::Jump, Does::Jump},       {PadCommand::Help, Does::Help},
    {PadCommand::Mission, Does::Mission}, {PadCommand::Start, Does::Start},
    {PadCommand::Back, Does::Back},
};

struct ButtonRule {
  int button;
  Does does;
};

// The d-pad walks as the arrows do, where no pad command was moved onto it;
// any button neither bound nor named here is Other.
constexpr ButtonRule kDirectionRules[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Does::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Does::Right},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Does::Jump},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Does::Down},
};

struct TriggerRule {
  SDL_GameControllerAxis axis;
  int button;  // as the pad bindings count it
};

// A trigger is a button like any other: pressed past half way, let go back
// within a quarter.
constexpr TriggerRule kTriggerRules[] = {
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, kLeftTriggerButton},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kRightTriggerButton},
};

struct StickRule {
  SDL_GameControllerAxis axis;
  int sign;  // the way along the axis: -1 left or up, +1 right or down
  Does does;
};

// Down on the left stick does nothing: a stick pushed sideways easily dips
// down, and Down stops no walk nor jump the player meant.
constexpr StickRule kStickRules[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, -1, Does::Left},
    {SDL_CONTROLLER_AXIS_LEFTX, +1, Does::Right},
    {SDL_CONTROLLER_AXIS_LEFTY, -1, Does::Jump},
};
constexpr int kStickRuleCount = sizeof kStickRules / sizeof kStickRules[0];

// A direction counts as pushed past half way and as let go only back within
// a quarter, so that a stick resting near the line does not chatter out a
// stream of presses.
constexpr int kPushedAt = SDL_JOYSTICK_AXIS_MAX / 2;
constexpr int kLetGoWithin = SDL_JOYSTICK_AXIS_MAX / 4;

// Joystick and controller events, and nothing else, lie in this range.
constexpr Uint32 kFirstPadEvent = SDL_JOYAXISMOTION;
constexpr Uint32 kLastPadEvent = SDL_CONTROLLERSENSORUPDATE;
constexpr int kEventsAtOnce = 16;

constexpr int kGuidChars = 33;  // 32 hexadecimal digits and the end
constexpr char kEscChar = 27;
constexpr char kSpaceChar = ' ';

struct Key {
  int scancode;
  char ascii;
};

struct Pad {
  SDL_GameController* controller;
  SDL_JoystickID id;
  std::string name;
  bool buttonHeld[kPadButtonCount];
  bool directionHeld[kStickRuleCount];
};

bool running = false;
std::vector<Pad> pads;
PadBindings bindings = defaultPadBindings();
// The pad the player last pressed: pulled out in play, it leaves the cow
// unattended. Until a pad is pressed, any pad may be the player's.
std::optional<SDL_JoystickID> playingPad;
PadButtonWatch watcher = nullptr;
std::vector<SDL_JoystickID> saidOnce;  // joysticks that cannot play, each said once

void say(const std::string& text) { std::fprintf(stderr, "%s: %s\n", kGameName, text.c_str()); }

Key keyFor(Does does) {
  switch (does) {
    case Does::Left: return {KEY_LEFT, 0};
    case Does::Right: return {KEY_RIGHT, 0};
    case Does::Jump: return {KEY_UP, 0};
    case Does::Down: return {KEY_DOWN, 0};
    // F2 starts a game only where none is in progress, Pause works only in one.
    case Does::Start: return inGame() ? Key{KEY_PAUSE, 0} : Key{KEY_F2, 0};
    case Does::Back: return {KEY_ESC, kEscChar};
    case Does::Help: return {KEY_F1, 0};
    case Does::Mission: return {KEY_F3, 0};
    case Does::Other: break;
  }
  return {KEY_SPACE, kSpaceChar};
}

void press(Does does) {
  const Key key = keyFor(does);
  simulate_keypress((key.scancode << 8) | key.ascii);
}

Does buttonDoes(int button) {
  if (const PadBinding* bound = padCommandOnButton(bindings, button))
    for (const CommandRule& rule : kCommandRules)
      if (rule.command == bound->command) return rule.does;
  for (const ButtonRule& rule : kDirectionRules)
    if (rule.button == button) return rule.does;
  return Does::Other;
}

bool pushedPast(int value, bool wasPushed) { return value >= (wasPushed ? kLetGoWithin : kPushedAt); }

bool pushed(const StickRule& rule, int value, bool wasPushed) { return pushedPast(rule.sign * value, wasPushed); }

// True where the input goes from let go to held.
bool pressedNow(bool& held, bool now) {
  const bool edge = now && !held;
  held = now;
  return edge;
}

// ---------------------------------------------------------------------------
// Pads coming and going
// ---------------------------------------------------------------------------

Pad* padWithId(SDL_JoystickID id) {
  for (Pad& pad : pads)
    if (pad.id == id) return &pad;
  return nullptr;
}

// What is held as the pad arrives counts as already pressed.
void noteHeld(Pad& pad) {
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; b++)
    pad.buttonHeld[b] =
        SDL_GameControllerGetButton(pad.controller, static_cast<SDL_GameControllerButton>(b)) != 0;
  for (const TriggerRule& rule : kTriggerRules)
    pad.buttonHeld[rule.button] = pushedPast(SDL_GameControllerGetAxis(pad.controller, rule.axis), false);
  for (int r = 0; r < kStickRuleCount; r++)
    pad.directionHeld[r] =
        pushed(kStickRules[r], SDL_GameControllerGetAxis(pad.controller, kStickRules[r].axis), false);
}

// A device that cannot play is said once, not at every pad that comes after it.
bool sayingFirstTime(int device) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  if (std::find(saidOnce.begin(), saidOnce.end(), id) != saidOnce.end()) return false;
  saidOnce.push_back(id);
  return true;
}

void sayUnmapped(int device) {
  if (!sayingFirstTime(device)) return;
  char guid[kGuidChars];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(device), guid, sizeof guid);
  const char* name = SDL_JoystickNameForIndex(device);
  say(std::string("the joystick \"") + (name ? name : "?") + "\" (" + guid +
      ") has no gamepad mapping; a line for it in " + padMappingPlace() + " lets it play");
}

void openPad(int device) {
  SDL_GameController* controller = SDL_GameControllerOpen(device);
  if (!controller) {
    if (!sayingFirstTime(device)) return;
    const char* name = SDL_JoystickNameForIndex(device);
    say(std::string("the gamepad \"") + (name ? name : "?") + "\" cannot be read (" + SDL_GetError() + ")");
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  Pad pad{controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)),
          name ? name : "?", {}, {}};
  noteHeld(pad);
  pads.push_back(pad);
}

// Every device that is not open yet: called at the start and whenever one comes.
void openNewPads() {
  for (int device = 0; device < SDL_NumJoysticks(); device++) {
    if (padWithId(SDL_JoystickGetDeviceInstanceID(device))) continue;
    if (SDL_IsGameController(device)) openPad(device);
    else sayUnmapped(device);
  }
}

void padGone(SDL_JoystickID id) {
  Pad* pad = padWithId(id);
  if (!pad) return;
  const std::string name = pad->name;
  SDL_GameControllerClose(pad->controller);
  pads.erase(pads.begin() + (pad - pads.data()));
  // A pad that lay unused while another played leaves nobody's cow alone.
  if (!playingPad || *playingPad == id) {
    playingPad.reset();
    playerLookedAway();
  }
  say("the gamepad \"" + name + "\" is gone; playing on with the keyboard" +
      (pads.empty() ? "" : " and the other gamepads"));
}

// ---------------------------------------------------------------------------
// Presses
// ---------------------------------------------------------------------------

void pressOn(Pad& pad, Does does) {
  playingPad = pad.id;
  press(does);
}

// A button or a trigger went down or came up; on its way down it gives its
// key, unless setup watches the pads.
void buttonMoved(Pad& pad, int button, bool down) {
  bool& held = pad.buttonHeld[button];
  if (held == down) return;
  held = down;
  if (watcher) watcher(pad.name.c_str(), button, down);
  else if (down) pressOn(pad, buttonDoes(button));
}

void buttonChanged(const SDL_ControllerButtonEvent& event) {
  Pad* pad = padWithId(event.which);
  if (!pad || event.button >= SDL_CONTROLLER_BUTTON_MAX) return;
  buttonMoved(*pad, event.button, event.state == SDL_PRESSED);
}

// The d-pad's button that a push of the stick stands for, for a watcher.
int dpadButtonOf(Does does) {
  switch (does) {
    case Does::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case Does::Right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default: return SDL_CONTROLLER_BUTTON_DPAD_UP;
  }
}

void triggerMoved(Pad& pad, const SDL_ControllerAxisEvent& event) {
  for (const TriggerRule& rule : kTriggerRules)
    if (rule.axis == event.axis) buttonMoved(pad, rule.button, pushedPast(event.value, pad.buttonHeld[rule.button]));
}

void axisMoved(const SDL_ControllerAxisEvent& event) {
  Pad* pad = padWithId(event.which);
  if (!pad) return;
  triggerMoved(*pad, event);
  for (int r = 0; r < kStickRuleCount; r++) {
    const StickRule& rule = kStickRules[r];
    if (rule.axis != event.axis) continue;
    const bool now = pushed(rule, event.value, pad->directionHeld[r]);
    if (watcher && now != pad->directionHeld[r]) watcher(pad->name.c_str(), dpadButtonOf(rule.does), now);
    if (pressedNow(pad->directionHeld[r], now) && !watcher) pressOn(*pad, rule.does);
  }
}

void handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED: openNewPads(); break;
    case SDL_JOYDEVICEREMOVED: padGone(event.jdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: padGone(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: buttonChanged(event.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: axisMoved(event.caxis); break;
    default: break;  // the joysticks' own events, and the pads' sensors
  }
}

void setHints() {
  // The game answers stop signals itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // South jumps on every pad: on Nintendo's pads SDL would otherwise put its
  // A on the button labelled A, which sits East.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  // A player on a pad cannot click the window back into focus after a
  // notification took it; the pad must still reach the game.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
}

}  // namespace

void startGamepad() {
  setHints();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    say(std::string("no gamepads (") + SDL_GetError() + "); playing on with the keyboard");
    return;
  }
  running = true;
  bindings = keptPadBindings();
  addPlayersMappings();
  openNewPads();
}

void stopGamepad() {
  if (!running) return;
  running = false;
  for (Pad& pad : pads) SDL_GameControllerClose(pad.controller);
  pads.clear();
  forgetPlayersMappings();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void useGamepadBindings(const PadBindings& chosen) { bindings = chosen; }

void watchPadButtons(PadButtonWatch watch) { watcher = watch; }

void pollGamepad() {
  // The desktop's pump (desktop_events.cpp) has just fetched the events.
  if (!running) return;
  SDL_Event events[kEventsAtOnce];
  for (int got; (got = SDL_PeepEvents(events, kEventsAtOnce, SDL_GETEVENT, kFirstPadEvent, kLastPadEvent)) > 0;)
    for (int i = 0; i < got; i++) handle(events[i]);
}

std::vector<PadPresent> padsPresent() {
  std::vector<PadPresent> present;
  if (!running) return present;
  for (int device = 0; device < SDL_NumJoysticks(); device++) {
    const Pad* pad = padWithId(SDL_JoystickGetDeviceInstanceID(device));
    const char* name = pad ? pad->name.c_str() : SDL_JoystickNameForIndex(device);
    present.push_back({name ? name : "?", pad != nullptr});
  }
  return present;
}

std::string padMappingPlace() {
  const std::string path = padMappingFilePath();
  return path.empty() ? kMappingVariable : path;
}
