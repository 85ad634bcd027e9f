// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/key_bindings.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Pairs a scancode with its settings-file spelling; keyName and keyNamed scan the same table in
// opposite directions, so a name written by one is found by the other.
struct NamedKey {
  int scancode;
  const char* name;
};

// The keys a command can be given, by their names in the settings file.
constexpr NamedKey kKeyNames[] = {
    {KEY_A, "A"}, {KEY_B, "B"}, {KEY_C, "C"}, {KEY_D, "D"}, {KEY_E, "E"}, {KEY_F, "F"}, {KEY_G, "G"},
    {KEY_H, "H"}, {KEY_I, "I"}, {KEY_J, "J"}, {KEY_K, "K"}, {KEY_L, "L"}, {KEY_M, "M"}, {KEY_N, "N"},
    {KEY_O, "O"}, {KEY_P, "P"}, {KEY_Q, "Q"}, {KEY_R, "R"}, {KEY_S, "S"}, {KEY_T, "T"}, {KEY_U, "U"},
    {KEY_V, "V"}, {KEY_W, "W"}, {KEY_X, "X"}, {KEY_Y, "Y"}, {KEY_Z, "Z"},
    {KEY_0, "0"}, {KEY_1, "1"}, {KEY_2, "2"}, {KEY_3, "3"}, {KEY_4, "4"},
    {KEY_5, "5"}, {KEY_6, "6"}, {KEY_7, "7"}, {KEY_8, "8"}, {KEY_9, "9"},
    {KEY_0_PAD, "0_PAD"}, {KEY_1_PAD, "1_PAD"}, {KEY_2_PAD, "2_PAD"}, {KEY_3_PAD, "3_PAD"},
    {KEY_4_PAD, "4_PAD"}, {KEY_5_PAD, "5_PAD"}, {KEY_6_PAD, "6_PAD"}, {KEY_7_PAD, "7_PAD"},
    {KEY_8_PAD, "8_PAD"}, {KEY_9_PAD, "9_PAD"},
    {KEY_F1, "F1"}, {KEY_F2, "F2"}, {KEY_F3, "F3"}, {KEY_F4, "F4"}, {KEY_F5, "F5"}, {KEY_F6, "F6"},
    {KEY_F7, "F7"}, {KEY_F8, "F8"}, {KEY_F9, "F9"}, {KEY_F10, "F10"}, {KEY_F11, "F11"}, {KEY_F12, "F12"},
    {KEY_ESC, "ESC"}, {KEY_TILDE, "TILDE"}, {KEY_MINUS, "MINUS"}, {KEY_EQUALS, "EQUALS"},
    {KEY_BACKSPACE, "BACKSPACE"}, {KEY_TAB, "TAB"}, {KEY_OPENBRACE, "OPENBRACE"},
    {KEY_CLOSEBRACE, "CLOSEBRACE"}, {KEY_ENTER, "ENTER"}, {KEY_COLON, "COLON"}, {KEY_QUOTE, "QUOTE"},
    {KEY_BACKSLASH, "BACKSLASH"}, {KEY_BACKSLASH2, "BACKSLASH2"}, {KEY_COMMA, "COMMA"}, {KEY_STOP, "STOP"},
    {KEY_SLASH, "SLASH"}, {KEY_SPACE, "SPACE"}, {KEY_INSERT, "INSERT"}, {KEY_DEL, "DEL"},
    {KEY_HOME, "HOME"}, {KEY_END, "END"}, {KEY_PGUP, "PGUP"}, {KEY_PGDN, "PGDN"},
    {KEY_LEFT, "LEFT"}, {KEY_RIGHT, "RIGHT"}, {KEY_UP, "UP"}, {KEY_DOWN, "DOWN"},
    {KEY_SLASH_PAD, "SLASH_PAD"}, {KEY_ASTERISK, "ASTERISK"}, {KEY_MINUS_PAD, "MINUS_PAD"},
    {KEY_PLUS_PAD, "PLUS_PAD"}, {KEY_DEL_PAD, "DEL_PAD"}, {KEY_ENTER_PAD, "ENTER_PAD"},
    {KEY_PRTSCR, "PRTSCR"}, {KEY_PAUSE, "PAUSE"},
    {KEY_LSHIFT, "LSHIFT"}, {KEY_RSHIFT, "RSHIFT"}, {KEY_LCONTROL, "LCONTROL"}, {KEY_RCONTROL, "RCONTROL"},
    {KEY_ALT, "ALT"}, {KEY_ALTGR, "ALTGR"}, {KEY_LWIN, "LWIN"}, {KEY_RWIN, "RWIN"}, {KEY_MENU, "MENU"},
    {KEY_SCRLOCK, "SCRLOCK"}, {KEY_NUMLOCK, "NUMLOCK"}, {KEY_CAPSLOCK, "CAPSLOCK"},
};

// M and F11 are the desktop's whatever the game does; the others only
// change the keys pressed with them and never reach the game's key table.
constexpr int kUnbindableKeys[] = {
    KEY_M,     KEY_F11,   KEY_LSHIFT, KEY_RSHIFT, KEY_LCONTROL, KEY_RCONTROL, KEY_ALT,
    KEY_ALTGR, KEY_LWIN,  KEY_RWIN,   KEY_MENU,   KEY_SCRLOCK,  KEY_NUMLOCK,  KEY_CAPSLOCK,
};

std::size_t indexOf(Command command) {
  for (std::size_t i = 0; i < kCommandCount; i++)
    if (kCommandBindings[i].command == command) return i;
  // Every Command has a row in kCommandBindings, so this is not reached; a command added without a
  // row would silently get the first row's index.
  return 0;
}

// The later of two lines that put two commands on one key gives way, and a
// line that takes another command's own key gives way to it.
std::optional<std::size_t> lineToRefuse(const KeyBindings& bindings,
                                        const std::array<std::optional<KeptValue>, kCommandCount>& lines) {
  // Checks each pair once, i before j in table order, and reports the first clash; the caller asks
  // again after every change.
  for (std::size_t i = 0; i < kCommandCount; i++)
    for (std::size_t j = i + 1; j < kCommandCount; j++) {
      if (bindings[i] != bindings[j]) continue;
      // Without a line, i sits on its default key. Defaults are all different, so j must have a
      // line here, and the index returned always has one for the caller to dereference.
      if (!lines[i]) return j;
      if (!lines[j]) return i;
      return lines[j]->line > lines[i]->line ? j : i;
    }
  return std::nullopt;
}

// The default key needs an entry in kKeyNames: keyName would otherwise give nullptr, which must
// not be added to a string.
std::string usingDefault(std::size_t command) {
  return std::string("; using ") + keyName(kCommandBindings[command].defaultKey);
}

}  // namespace

// Reads only constant tables, so it can also initialise a global before main runs.
KeyBindings defaultKeyBindings() {
  KeyBindings bindings{};
  for (std::size_t i = 0; i < kCommandCount; i++) bindings[i] = kCommandBindings[i].defaultKey;
  return bindings;
}

const char* keyName(int scancode) {
  for (const NamedKey& k : kKeyNames)
    if (k.scancode == scancode) return k.name;
  return nullptr;
}

int keyNamed(std::string_view name) {
  for (const NamedKey& k : kKeyNames)
    if (sameSettingWord(k.name, name)) return k.scancode;
  // No entry in the table has scancode 0, so callers can test the result as a truth value.
  return 0;
}

// A key without a name is refused too, as the settings file could not spell it.
bool bindable(int scancode) {
  return keyName(scancode) && std::find(std::begin(kUnbindableKeys), std::end(kUnbindableKeys), scancode) ==
                                  std::end(kUnbindableKeys);
}

// Works in two passes: each line is first judged alone, then clashes between the accepted ones are
// settled until none is left.
KeyBindings keptKeyBindings() {
  KeyBindings bindings = defaultKeyBindings();
  std::array<std::optional<KeptValue>, kCommandCount> lines;
  for (std::size_t i = 0; i < kCommandCount; i++) {
    const char* setting = kCommandBindings[i].settingKey;
    const std::optional<KeptValue> value = keptValue(setting);
    if (!value) continue;
    const int key = keyNamed(value->text);
    if (!key) {
      refuseKeptValue(setting, *value, "is not the name of a key" + usingDefault(i));
    } else if (!bindable(key)) {
      refuseKeptValue(setting, *value, "is a key no command can have (M, F11, a modifier)" + usingDefault(i));
    } else {
      bindings[i] = key;
      // Only accepted lines are noted; a command whose line was refused counts as being on its
      // default, and so wins that key in lineToRefuse.
      lines[i] = value;
    }
  }
  // Falling back to a default can cause a new clash, hence the loop. With left = SPACE, then jump
  // = SPACE, then down = UP, jump goes back to UP, which in turn sends down back to DOWN. Each
  // round clears one line, so the loop ends.
  while (const std::optional<std::size_t> refused = lineToRefuse(bindings, lines)) {
    const std::size_t i = *refused;
    const CommandBinding* other = nullptr;
    // The refused command shares its key with at least one other, so a match is always found.
    for (std::size_t j = 0; j < kCommandCount; j++)
      if (j != i && bindings[j] == bindings[i]) other = &kCommandBindings[j];
    refuseKeptValue(kCommandBindings[i].settingKey, *lines[i],
                    std::string("is already the key of ") + other->label + usingDefault(i));
    bindings[i] = kCommandBindings[i].defaultKey;
    // From now on the command holds its own key by right, and cannot be picked again.
    lines[i].reset();
  }
  return bindings;
}

// Commands still on their default get a line too; a binding whose key has no name is left out.
KeptChanges keyBindingLines(const KeyBindings& bindings) {
  KeptChanges lines;
  for (std::size_t i = 0; i < kCommandCount; i++)
    if (const char* name = keyName(bindings[i])) lines.emplace_back(kCommandBindings[i].settingKey, name);
  return lines;
}

const CommandBinding* commandOnKey(const KeyBindings& bindings, int scancode) {
  for (std::size_t i = 0; i < kCommandCount; i++)
    if (bindings[i] == scancode) return &kCommandBindings[i];
  return nullptr;
}

int boundKey(const KeyBindings& bindings, Command command) { return bindings[indexOf(command)]; }

// With jump moved to SPACE, SPACE gives KEY_UP, UP gives kKeyOfNoCommand and A stays A.
int keyForTheGame(const KeyBindings& bindings, int pressed) {
  // Bound keys must be looked up before the defaults: if left and right are swapped, each key is
  // also the other command's default and would otherwise give no command.
  if (const CommandBinding* bound = commandOnKey(bindings, pressed)) return bound->defaultKey;
  for (const CommandBinding& c : kCommandBindings)
    if (c.defaultKey == pressed) return kKeyOfNoCommand;
  return pressed;
}
