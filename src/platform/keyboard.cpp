// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A key reaches the library as two things, taken from two of SDL's reports.
//
// Its code (key[], the high byte of readkey()) comes from the key's symbol
// in the player's layout where that symbol is a letter, so that the key
// labelled Y is KEY_Y on a German keyboard, and M and P are the keys labelled
// M and P wherever they sit; every other key goes by its place on the
// keyboard (SDL's scancode), as the arrows, F-keys, Esc and Enter sit alike
// on every layout.
//
// Its character comes from SDL's text input: the text the desktop's layout
// makes of the key with Shift, AltGr, Caps Lock and Num Lock, the same the
// library's own X11 driver read. The key symbol alone would not do: it is the
// key's unshifted character, so AZERTY's digits (Shift+7), the upper case and
// the keypad digits would all be lost. SDL queues the text right behind the
// key's press, in the same pump, and the two are paired here. Text input
// gives nothing for Ctrl+letter, which is 1..26 as the library has it, nor
// for Esc, Enter, Backspace, Tab and Delete, which give their control codes.
//
// Held keys repeat once, at the desktop's delay and rate: SDL passes the
// desktop's repeats on, and the library runs no repeat timer of its own. A
// key is let go in the library as what it went down as, so a key whose
// meaning changed while it was held (M typed as a letter and let go as the
// sound's key, P pressed on the title and let go in a game, the Enter of
// Alt+Enter) never stays down.
#include "platform/keyboard.h"

#include <SDL.h>
#include <allegro/internal/aintern.h>

#include <array>

#include "platform/display.h"
#include "platform/held_pause.h"
#include "platform/key_bindings.h"
#include "platform/play_state.h"
#include "platform/sound.h"

namespace {

constexpr int kKeyboardDriverId = AL_ID('H', 'T', 'K', 'B');
constexpr int kNoCharacter = 0;
constexpr int kNotForTheBuffer = -1;  // modifiers change key[] and key_shifts only
constexpr int kScancodeShift = 8;
constexpr int kCtrlA = 1;  // Ctrl+A; the letters follow in order
constexpr int kDeleteCode = 127;

struct KeyName {
  SDL_Scancode sdl;
  int allegro;
  // 0 still queues a press, one that carries only its scancode; kNotForTheBuffer queues nothing.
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

// A scancode of 0, the default, means that the library has no such key; handleKeyEvent then drops
// the event.
struct Pressed {
  int scancode = 0;
  int character = kNoCharacter;
};

// Letters and the digits 1 to 9 run in the same order in SDL, Allegro and ASCII, so an offset
// translates them: SDL_SCANCODE_C is 2 past A and gives KEY_C and 'c'. Other keys are searched for
// in kKeys, and one found nowhere gives an empty Pressed.
Pressed lookUp(SDL_Scancode sdl) {
  if (sdl >= SDL_SCANCODE_A && sdl <= SDL_SCANCODE_Z)
    return {KEY_A + (sdl - SDL_SCANCODE_A), 'a' + (sdl - SDL_SCANCODE_A)};
  // SDL counts the digits from 1 to 9 and then 0, as the keyboard has them.
  if (sdl >= SDL_SCANCODE_1 && sdl <= SDL_SCANCODE_9)
    return {KEY_1 + (sdl - SDL_SCANCODE_1), '1' + (sdl - SDL_SCANCODE_1)};
  // Zero needs its own line: SDL has it after 9, the library and ASCII before 1, so the offset
  // above would give ':' for it.
  if (sdl == SDL_SCANCODE_0) return {KEY_0, '0'};
  for (const KeyName& k : kKeys)
    if (k.sdl == sdl) return {k.allegro, k.character};
  return {};
}

struct Punctuation {
  SDL_Keycode symbol;
  int allegro;
};

// Punctuation that some layouts put where a US keyboard has letters (Dvorak's
// ' , . ;), by the US key that carries it: the letter's code stays with the
// key labelled with the letter.
constexpr Punctuation kPunctuation[] = {
    {SDLK_SEMICOLON, KEY_COLON},     {SDLK_QUOTE, KEY_QUOTE},          {SDLK_COMMA, KEY_COMMA},
    {SDLK_PERIOD, KEY_STOP},         {SDLK_SLASH, KEY_SLASH},          {SDLK_MINUS, KEY_MINUS},
    {SDLK_EQUALS, KEY_EQUALS},       {SDLK_LEFTBRACKET, KEY_OPENBRACE}, {SDLK_RIGHTBRACKET, KEY_CLOSEBRACE},
    {SDLK_BACKSLASH, KEY_BACKSLASH}, {SDLK_BACKQUOTE, KEY_TILDE},
};

bool atALetterPlace(SDL_Scancode sdl) { return sdl >= SDL_SCANCODE_A && sdl <= SDL_SCANCODE_Z; }

// The library's code of the key, by its label where that is a letter.
Pressed labelled(const SDL_Keysym& k) {
  Pressed key = lookUp(k.scancode);
  if (k.sym >= SDLK_a && k.sym <= SDLK_z) {
    key.scancode = KEY_A + static_cast<int>(k.sym - SDLK_a);
  } else if (atALetterPlace(k.scancode)) {
    for (const Punctuation& p : kPunctuation)
      if (p.symbol == k.sym) key.scancode = p.allegro;
  }
  return key;
}

bool isControlCode(int character) { return character == kDeleteCode || (character > 0 && character < ' '); }

int characterOf(const Pressed& key, Uint16 modifiers, int typed) {
  if (key.character == kNotForTheBuffer) return kNotForTheBuffer;
  const bool letter = key.scancode >= KEY_A && key.scancode <= KEY_Z;
  if (letter && (modifiers & KMOD_CTRL)) return key.scancode - KEY_A + kCtrlA;
  if (typed != kNoCharacter) return typed;
  return isControlCode(key.character) ? key.character : kNoCharacter;
}

// The first character of SDL's UTF-8 text; kNoCharacter for a broken one.
int firstCharacter(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return lead;
  int length = 0, code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return kNoCharacter;
  }
  for (int i = 1; i < length; i++) {
    if ((bytes[i] & 0xC0) != 0x80) return kNoCharacter;
    code = (code << 6) | (bytes[i] & 0x3F);
  }
  return code;
}

// The text SDL queued behind a key's press, taken; kNoCharacter for none.
int textOfThePress() {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) <= 0 || next.type != SDL_TEXTINPUT)
    return kNoCharacter;
  SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  return firstCharacter(next.text.text);
}

// The flags are built from nothing at each event, so a modifier that was let go, even outside the
// window, leaves no flag behind.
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

// F11 counts with any modifiers held; either Enter key counts only with an Alt key, left or right.
bool isDisplaySwitch(SDL_Scancode sdl, Uint16 modifiers) {
  const bool enter = sdl == SDL_SCANCODE_RETURN || sdl == SDL_SCANCODE_KP_ENTER;
  return sdl == SDL_SCANCODE_F11 || (enter && (modifiers & KMOD_ALT));
}

// Keys the desktop takes for itself; true when the game must not see it.
bool takenByTheDesktop(const SDL_KeyboardEvent& k, const Pressed& key) {
  if (isDisplaySwitch(k.keysym.scancode, k.keysym.mod)) {
    requestDisplaySwitch();
    return true;
  }
  if (key.scancode == KEY_M && !typingText()) {
    toggleSound();
    return true;
  }
  return false;
}

KeyBindings bindings = defaultKeyBindings();

// The key the game's key table is to see. While a password is typed every
// key is the letter it is labelled with.
int forTheGame(int key, bool waitingForKey) {
  if (typingText()) return key;
  const int expected = keyForTheGame(bindings, key);
  // Many laptops have no Pause key: in play P does its work, while Pause
  // has its own key; at a wait P is any other key.
  const bool inPlay = inGame() && !waitingForKey;
  if (expected == KEY_P && inPlay && boundKey(bindings, Command::Pause) == KEY_PAUSE) return KEY_PAUSE;
  return expected;
}

// Pause toggles the game and Esc asks a question that Esc answers: a repeat
// of either would undo or answer its own press, so each gives one press
// however long it is held.
bool isSwitch(int key) { return key == KEY_PAUSE || key == KEY_ESC; }

// What each of SDL's keys went down as in the library, 0 while it is up.
std::array<int, SDL_NUM_SCANCODES> pressedAs{};

// A repeat is one more of what the key went down as, whatever the key means
// by now (M held from the password's last letter into its answer); a key
// the desktop took repeats nothing.
void press(const SDL_KeyboardEvent& k, int typed, bool waitingForKey) {
  const Pressed key = labelled(k.keysym);
  int& held = pressedAs[k.keysym.scancode];
  if (k.repeat) {
    if (held && !isSwitch(held)) _handle_key_press(characterOf(key, k.keysym.mod, typed), held);
    return;
  }
  if (held) _handle_key_release(held);
  held = 0;
  if (takenByTheDesktop(k, key) || !key.scancode) return;
  held = forTheGame(key.scancode, waitingForKey);
  _handle_key_press(characterOf(key, k.keysym.mod, typed), held);
}

void letGo(const SDL_KeyboardEvent& k) {
  int& held = pressedAs[k.keysym.scancode];
  if (held) _handle_key_release(held);
  held = 0;
}

int startKeyboard() {
  bindings = keptKeyBindings();
  pressedAs.fill(0);
  SDL_StartTextInput();
  return 0;
}
void stopKeyboard() {}

// The game's own loops (the title's, the credits') ask keypressed() between
// their waits; the library asks the driver first, which asks the desktop.
KeyboardPoll pollDesktop = nullptr;
void pollKeyboard() {
  if (pollDesktop) pollDesktop();
}

// Searches lookUp backwards: it tries SDL's scancodes from A up until one translates to the
// scancode asked for. The character is the one without Shift, and modifiers and unknown scancodes
// give 0.
int scancodeToAscii(int scancode) {
  for (int s = SDL_SCANCODE_A; s < SDL_NUM_SCANCODES; s++) {
    const Pressed key = lookUp(static_cast<SDL_Scancode>(s));
    if (key.scancode == scancode) return key.character == kNotForTheBuffer ? 0 : key.character;
  }
  return 0;
}

KEYBOARD_DRIVER keyboardDriver = {
    kKeyboardDriverId, empty_string, empty_string, "herdTrek keyboard",
    FALSE,  // the library repeats nothing itself: the desktop's repeats come in as presses
    startKeyboard, stopKeyboard, pollKeyboard,
    nullptr, nullptr,  // LEDs, rate: the desktop's
    nullptr, nullptr,  // waiting for input: the waits do that
    scancodeToAscii, nullptr,
};

// The entry with id 0 ends the list; the library reads on until it meets it.
_DRIVER_INFO keyboardDriverList[] = {{kKeyboardDriverId, &keyboardDriver, TRUE}, {0, nullptr, 0}};

}  // namespace

_DRIVER_INFO* keyboardDrivers() { return keyboardDriverList; }

void pollKeyboardWith(KeyboardPoll poll) { pollDesktop = poll; }

void handleKeyEvents(bool waitingForKey) {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) > 0) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) continue;  // text of no key press
    noteShifts(event.key.keysym.mod);
    if (event.type == SDL_KEYDOWN) {
      press(event.key, textOfThePress(), waitingForKey);
    } else {
      letGo(event.key);
    }
  }
}

void keyboardFocusLost(bool waitingForKey) {
  // At a key wait the game stands still anyway.
  if (!waitingForKey) playerLookedAway();
}
