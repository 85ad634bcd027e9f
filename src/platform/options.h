// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The command line: --scale N or fill, --fullscreen, --window, --nosound,
// --nomusic, --setup, --help, --version.
#pragma once

#include <string>
#include <vector>

#include "platform/display_choice.h"

constexpr int kBadUsageStatus = 2;

struct CommandLine {
  bool ends = false;  // --help, --version or a bad option: the run ends here
  int status = 0;     // ...with this status
  bool displayGiven = false;  // --fullscreen or --window: the last one wins
  bool fullscreen = false;
  ScaleChoice scale;  // --scale N or --scale fill; Auto when not given
  bool noSound = false;  // --nosound: no sound at all
  bool noMusic = false;  // --nomusic: the effects without the tunes
  bool setup = false;    // --setup: herdtrek-setup's pages rather than the game
};

// Reads the arguments after the program's name. Prints the usage or the
// version on stdout, a bad option's one line on stderr. A bad option
// anywhere on the line refuses the run, whatever else it asks for.
CommandLine readCommandLine(const std::vector<std::string>& args);

// A whole number of at most `digits` digits and nothing else; false for anything else.
bool readWholeNumber(const std::string& word, std::size_t digits, int& value);

// A scale as written on the command line or in the settings: one or two
// digits; false for anything else.
bool readScaleDigits(const std::string& word, int& scale);

// The word that chooses the filling scale, on the command line and in the settings.
constexpr const char* kFillWord = "fill";

// The one line for a bad option or value, naming it and --help.
std::string badUsageLine(const std::string& what);

// The command line without --setup: the game as setup starts it.
std::vector<std::string> withoutSetup(const std::vector<std::string>& args);
