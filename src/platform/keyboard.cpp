// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/keyboard.h"

#include <SDL.h>
#include <allegro/internal/aintern.h>

#include "platform/display.h"
#include "platform/held_pause.h"
#include "platform/play_state.h"
#include "platform/sound.h"

namespace {

constexpr int kKeyboardDriverId = AL_ID('H', 'T', 'K', 'B');
constexpr int kNoCharacter = 0;
constexpr int kNotForTheBuffer = -1;  // modifiers change key[] and key_shifts only
constexpr int kScancodeShift = 8;

struct KeyName {
  SDL_Scancode sdl;
  int allegro;
  int character;  // without Shift
};

// Every key the library knows that a PC keyboard has, by where it sits.
constexpr KeyName kKeys[] = {
    {SDL_SCANCODE_ESCAPE, KEY_ESC, 27},       {SDL_SCANCODE_RETURN, KEY_ENTER, 13},
    {SDL_SCANCODE_KP_ENTER, KEY_ENTER_PAD, 13}, {SDL_SCANCODE_BACKSPACE, KEY_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, KEY_TAB, 9},           {SDL_SCANCODE_SPACE, KEY_SPACE, ' '},
    {SDL_SCANCODE_MINUS, KEY_MINUS, '-'},     {SDL_SCANCODE_EQUALS, KEY_EQUALS, '='},
    {SDL_SCANCODE_LEFTBRACKET, KEY_OPENBRACE, '['}, {SDL_SCANCODE_RIGHTBRACKET, KEY_CLOSEBRACE, ']'},
    {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH, '\\'}, {SDL_SCANCODE_NONUSBACKSLASH, KEY_BACKSLASH2, '\\'},
    {SDL_SCANCODE_SEMICOLON, KEY_COLON, ';'}, {SDL_SCANCODE_APOSTROPHE, KEY_QUOTE, '\''},
    {SDL_SCANCODE_GRAVE, KEY_TILDE, '`'},     {SDL_SCANCODE_COMMA, KEY_COMMA, ','},
    {SDL_SCANCODE_PERIOD, KEY_STOP, '.'},     {SDL_SCANCODE_SLASH, KEY_SLASH, '/'},
    {SDL_SCANCODE_F1, KEY_F1, 0},   {SDL_SCANCODE_F2, KEY_F2, 0},   {SDL_SCANCODE_F3, KEY_F3, 0},
    {SDL_SCANCODE_F4, KEY_F4, 0},   {SDL_SCANCODE_F5, KEY_F5, 0},   {SDL_SCANCODE_F6, KEY_F6, 0},
    {SDL_SCANCODE_F7, KEY_F7, 0},   {SDL_SCANCODE_F8, KEY_F8, 0},   {SDL_SCANCODE_F9, KEY_F9, 0},
    {SDL_SCANCODE_F10, KEY_F10, 0}, {SDL_SCANCODE_F11, KEY_F11, 0}, {SDL_SCANCODE_F12, KEY_F12, 0},
    {SDL_SCANCODE_INSERT, KEY_INSERT, 0}, {SDL_SCANCODE_DELETE, KEY_DEL, 127},
    {SDL_SCANCODE_HOME, KEY_HOME, 0},     {SDL_SCANCODE_END, KEY_END, 0},
    {SDL_SCANCODE_PAGEUP, KEY_PGUP, 0},   {SDL_SCANCODE_PAGEDOWN, KEY_PGDN, 0},
    {SDL_SCANCODE_LEFT, KEY_LEFT, 0},     {SDL_SCANCODE_RIGHT, KEY_RIGHT, 0},
    {SDL_SCANCODE_UP, KEY_UP, 0},         {SDL_SCANCODE_DOWN, KEY_DOWN, 0},
    {SDL_SCANCODE_KP_DIVIDE, KEY_SLASH_PAD, '/'}, {SDL_SCANCODE_KP_MULTIPLY, KEY_ASTERISK, '*'},
    {SDL_SCANCODE_KP_MINUS, KEY_MINUS_PAD, '-'},  {SDL_SCANCODE_KP_PLUS, KEY_PLUS_PAD, '+'},
    {SDL_SCANCODE_KP_PERIOD, KEY_DEL_PAD, 0},     {SDL_SCANCODE_KP_0, KEY_0_PAD, 0},
    {SDL_SCANCODE_KP_1, KEY_1_PAD, 0}, {SDL_SCANCODE_KP_2, KEY_2_PAD, 0}, {SDL_SCANCODE_KP_3, KEY_3_PAD, 0},
    {SDL_SCANCODE_KP_4, KEY_4_PAD, 0}, {SDL_SCANCODE_KP_5, KEY_5_PAD, 0}, {SDL_SCANCODE_KP_6, KEY_6_PAD, 0},
    {SDL_SCANCODE_KP_7, KEY_7_PAD, 0}, {SDL_SCANCODE_KP_8, KEY_8_PAD, 0}, {SDL_SCANCODE_KP_9, KEY_9_PAD, 0},
    {SDL_SCANCODE_PRINTSCREEN, KEY_PRTSCR, 0}, {SDL_SCANCODE_PAUSE, KEY_PAUSE, 0},
    {SDL_SCANCODE_SCROLLLOCK, KEY_SCRLOCK, kNotForTheBuffer},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUMLOCK, kNotForTheBuffer},
    {SDL_SCANCODE_CAPSLOCK, KEY_CAPSLOCK, kNotForTheBuffer},
    {SDL_SCANCODE_LSHIFT, KEY_LSHIFT, kNotForTheBuffer}, {SDL_SCANCODE_RSHIFT, KEY_RSHIFT, kNotForTheBuffer},
    {SDL_SCANCODE_LCTRL, KEY_LCONTROL, kNotForTheBuffer}, {SDL_SCANCODE_RCTRL, KEY_RCONTROL, kNotForTheBuffer},
    {SDL_SCANCODE_LALT, KEY_ALT, kNotForTheBuffer},       {SDL_SCANCODE_RALT, KEY_ALTGR, kNotForTheBuffer},
    {SDL_SCANCODE_LGUI, KEY_LWIN, kNotForTheBuffer},      {SDL_SCANCODE_RGUI, KEY_RWIN, kNotForTheBuffer},
    {SDL_SCANCODE_APPLICATION, KEY_MENU, kNotForTheBuffer},
};

struct Pressed {
  int scancode = 0;
  int character = kNoCharacter;
};

Pressed lookUp(SDL_Scancode sdl) {
  if (sdl >= SDL_SCANCODE_A && sdl <= SDL_SCANCODE_Z)
    return {KEY_A + (sdl - SDL_SCANCODE_A), 'a' + (sdl - SDL_SCANCODE_A)};
  // SDL counts the digits from 1 to 9 and then 0, as the keyboard has them.
  if (sdl >= SDL_SCANCODE_1 && sdl <= SDL_SCANCODE_9)
    return {KEY_1 + (sdl - SDL_SCANCODE_1), '1' + (sdl - SDL_SCANCODE_1)};
  if (sdl == SDL_SCANCODE_0) return {KEY_0, '0'};
  for (const KeyName& k : kKeys)
    if (k.sdl == sdl) return {k.allegro, k.character};
  return {};
}

int characterOf(const Pressed& key, Uint16 modifiers) {
  const bool letter = key.character >= 'a' && key.character <= 'z';
  if (letter && (modifiers & KMOD_CTRL)) return key.character - 'a' + 1;
  const bool shift = (modifiers & KMOD_SHIFT) != 0, caps = (modifiers & KMOD_CAPS) != 0;
  const bool upper = shift != caps;
  if (letter && upper) return key.character - 'a' + 'A';
  return key.character;
}

void noteShifts(Uint16 modifiers) {
  int shifts = 0;
  if (modifiers & KMOD_SHIFT) shifts |= KB_SHIFT_FLAG;
  if (modifiers & KMOD_CTRL) shifts |= KB_CTRL_FLAG;
  if (modifiers & KMOD_LALT) shifts |= KB_ALT_FLAG;
  if (modifiers & KMOD_RALT) shifts |= KB_ALT_FLAG;
  if (modifiers & KMOD_GUI) shifts |= KB_LWIN_FLAG;
  if (modifiers & KMOD_NUM) shifts |= KB_NUMLOCK_FLAG;
  if (modifiers & KMOD_CAPS) shifts |= KB_CAPSLOCK_FLAG;
  _key_shifts = shifts;
}

bool isDisplaySwitch(SDL_Scancode sdl, Uint16 modifiers) {
  const bool enter = sdl == SDL_SCANCODE_RETURN || sdl == SDL_SCANCODE_KP_ENTER;
  return sdl == SDL_SCANCODE_F11 || (enter && (modifiers & KMOD_ALT));
}

// Keys the desktop takes for itself; true when the game must not see it.
bool takenByTheDesktop(const SDL_KeyboardEvent& k) {
  const SDL_Scancode sdl = k.keysym.scancode;
  if (isDisplaySwitch(sdl, k.keysym.mod)) {
    if (k.type == SDL_KEYDOWN && !k.repeat) requestDisplaySwitch();
    return true;
  }
  if (sdl == SDL_SCANCODE_M && !typingText()) {
    if (k.type == SDL_KEYDOWN && !k.repeat) toggleSound();
    return true;
  }
  return false;
}

Pressed whatTheGameSees(SDL_Scancode sdl) {
  // Many laptops have no Pause key; in a game P does its work.
  if (sdl == SDL_SCANCODE_P && inGame()) return {KEY_PAUSE, kNoCharacter};
  return lookUp(sdl);
}

int startKeyboard() { return 0; }
void stopKeyboard() {}

// The game's own loops (the title's, the credits') ask keypressed() between
// their waits; the library asks the driver first, which asks the desktop.
KeyboardPoll pollDesktop = nullptr;
void pollKeyboard() {
  if (pollDesktop) pollDesktop();
}

int scancodeToAscii(int scancode) {
  for (int s = SDL_SCANCODE_A; s < SDL_NUM_SCANCODES; s++) {
    const Pressed key = lookUp(static_cast<SDL_Scancode>(s));
    if (key.scancode == scancode) return key.character == kNotForTheBuffer ? 0 : key.character;
  }
  return 0;
}

KEYBOARD_DRIVER keyboardDriver = {
    kKeyboardDriverId, empty_string, empty_string, "herdTrek keyboard",
    TRUE,  // the desktop repeats held keys itself
    startKeyboard, stopKeyboard, pollKeyboard,
    nullptr, nullptr,  // LEDs, rate: the desktop's
    nullptr, nullptr,  // waiting for input: the waits do that
    scancodeToAscii, nullptr,
};

_DRIVER_INFO keyboardDriverList[] = {{kKeyboardDriverId, &keyboardDriver, TRUE}, {0, nullptr, 0}};

}  // namespace

_DRIVER_INFO* keyboardDrivers() { return keyboardDriverList; }

void pollKeyboardWith(KeyboardPoll poll) { pollDesktop = poll; }

void handleKeyEvent(const SDL_Event& event) {
  const SDL_KeyboardEvent& k = event.key;
  noteShifts(k.keysym.mod);
  if (takenByTheDesktop(k)) return;
  const Pressed key = whatTheGameSees(k.keysym.scancode);
  if (!key.scancode) return;
  if (k.type == SDL_KEYUP) {
    _handle_key_release(key.scancode);
    return;
  }
  // Pause is a switch: one press however long it is held.
  if (k.repeat && key.scancode == KEY_PAUSE) return;
  const int character = key.character == kNotForTheBuffer ? kNotForTheBuffer : characterOf(key, k.keysym.mod);
  _handle_key_press(character, key.scancode);
}

void keyboardFocusLost(bool waitingForKey) {
  // At a key wait the game stands still anyway.
  if (!waitingForKey) playerLookedAway();
}
