// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Which key gives each of the game's commands. The game reads the keys of its
// own key table; a player who moved a command to another key (herdtrek-setup
// writes the binding into the settings file) has the keyboard driver turn
// that key into the one the game expects. While a password is typed every
// key is the letter it is labelled with, never a command; F11, Alt+Enter and
// M are the desktop's and cannot be bound.
#pragma once

#include <allegro.h>

#include <array>
#include <string_view>

#include "platform/settings.h"

enum class Command { TurnLeft, TurnRight, Jump, LookDown, Help, NewGame, Mission, Password, Pause, Quit };

struct CommandBinding {
  Command command;
  const char* settingKey;  // its line in the settings file: "key-jump = SPACE"
  const char* label;       // as setup shows it
  int defaultKey;          // the library's scancode the game's key table reads
};

inline constexpr CommandBinding kCommandBindings[] = {
    {Command::TurnLeft, "key-left", "turn left", KEY_LEFT},
    {Command::TurnRight, "key-right", "turn right", KEY_RIGHT},
    {Command::Jump, "key-jump", "jump", KEY_UP},
    {Command::LookDown, "key-down", "look down", KEY_DOWN},
    {Command::Help, "key-help", "help", KEY_F1},
    {Command::NewGame, "key-new-game", "new game", KEY_F2},
    {Command::Mission, "key-mission", "mission", KEY_F3},
    {Command::Password, "key-password", "password", KEY_F4},
    {Command::Pause, "key-pause", "pause", KEY_PAUSE},
    {Command::Quit, "key-quit", "quit", KEY_ESC},
};
constexpr std::size_t kCommandCount = std::size(kCommandBindings);

// The scancode bound to each command, in the order of kCommandBindings.
using KeyBindings = std::array<int, kCommandCount>;
KeyBindings defaultKeyBindings();

// A key's name in the settings file: the library's KEY_ constant without its
// prefix ("SPACE", "A", "LEFT", "F1"); nullptr for a scancode of no name.
const char* keyName(int scancode);
// The scancode of a name as keyName gives it; 0 for none.
int keyNamed(std::string_view name);

// The bindings kept in the settings file: the default for a command whose
// line is missing, and for one whose line is refused (said once), as for a
// key bound twice.
KeyBindings keptKeyBindings();
// The settings lines that keep `bindings`.
KeptChanges keyBindingLines(const KeyBindings& bindings);
// The command that a bound key would give, or nullptr: two commands on one
// key are refused.
const CommandBinding* commandOnKey(const KeyBindings& bindings, int scancode);

// The key a command is bound to.
int boundKey(const KeyBindings& bindings, Command command);
// Whether a command may be moved to this key: not M or F11 (the desktop's),
// and not a key that only changes others (Shift, Ctrl, Alt, the locks).
bool bindable(int scancode);

// What a command's own key gives once the command moved to another key: no
// command at all, though it still answers a wait for any key.
constexpr int kKeyOfNoCommand = KEY_UNKNOWN1;
// The key the game's key table expects for the key the player pressed: the
// command's own key for a bound key, kKeyOfNoCommand for the key a command
// moved away from, any other key as it is.
int keyForTheGame(const KeyBindings& bindings, int pressed);
