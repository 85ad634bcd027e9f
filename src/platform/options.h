// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: --scale N, --fullscreen, --window, --help, --version.
#pragma once

#include <string>
#include <vector>

constexpr int kBadUsageStatus = 2;

struct CommandLine {
  bool ends = false;  // --help, --version or a bad option: the run ends here
  int status = 0;     // ...with this status
  bool displayGiven = false;  // --fullscreen or --window: the last one wins
  bool fullscreen = false;
  int scale = 0;      // --scale N; 0 when not given
};

// Reads the arguments after the program's name. Prints the usage or the
// version on stdout, a bad option's one line on stderr.
CommandLine readCommandLine(const std::vector<std::string>& args);

// A scale as written on the command line or in the settings: one or two
// digits; false for anything else.
bool readScaleDigits(const std::string& word, int& scale);

// The one line for a bad option or value, naming it and --help.
std::string badUsageLine(const std::string& what);
