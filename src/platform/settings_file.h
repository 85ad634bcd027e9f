// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The settings file's text as the player wrote it, line by line: the game
// reads the keys it knows and, when it keeps a value, rewrites that key's
// line alone. Comments, blank lines, lines it cannot read, other keys and
// their order stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings.h"

struct SettingsLine {
  std::string text;   // the line as written, without its end
  std::string end;    // "\n", "\r\n", or "" for a last line without one
  std::string key;    // "" for a comment, a blank line or a line without '='
  std::string value;  // spaces and tabs around it left out
};

struct SettingsDocument {
  bool byteOrderMark = false;  // a UTF-8 one before the first line, kept
  std::vector<SettingsLine> lines;
};

// Lines are "key = value" with or without spaces around '=', a '#' starts a
// comment line; any line end (LF or CR LF) is taken.
SettingsDocument readSettingsDocument(std::string_view text);

// The value of `key`'s first line, with its line number: the first is the
// one a reader of the file sees, and the one a save rewrites.
std::optional<KeptValue> findValue(const SettingsDocument& document, std::string_view key);

// The document with each key of `changes` holding its value: its first line
// rewritten as "key = value" where it held another value, a key the file
// does not have added at the end, in the line ends the file uses.
void changeValues(SettingsDocument& document, const KeptChanges& changes);

// The document's text, byte for byte what it was read from where unchanged.
std::string settingsDocumentText(const SettingsDocument& document);
