// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/options.h"

#include <cstdio>
#include <cstdlib>

#include "platform/picture.h"
#include "platform/version.h"

namespace {

// Turns the argument words into a CommandLine in one pass from left to right, in which a bad word
// stops the reading at once. Help and version requests are only noted during the pass and printed
// after it, so an error further along wins over them. The number and message helpers stand outside
// the anonymous namespace, so that other code can apply the same digit rules and wording.
constexpr const char* kProgram = "herdtrek";
constexpr const char* kUsage =
    "Usage: herdtrek [OPTION]...\n"
    "Lead a cow through six rooms.\n"
    "\n"
    "  --scale N      show the 640 x 480 picture N times as big, every pixel\n"
    "                 an N x N square\n"
    "  --scale fill   show the picture as big as the window holds\n"
    "                 (default: N times when that is at least 80 % of the\n"
    "                 height fill gives, else fill)\n"
    "  --fullscreen   cover the whole desktop, the picture as big as fits\n"
    "  --window       play in a window\n"
    "  --nosound      play without any sound\n"
    "  --nomusic      play the sound effects without the music\n"
    "  --setup        choose the display, the sound, the keys and the pad's\n"
    "                 buttons, see the rooms reached, then play\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Alt+Enter or F11 switches between window and fullscreen while playing.\n"
    "The last choice is kept in $XDG_CONFIG_HOME/herdtrek/settings\n"
    "(else ~/.config/herdtrek/settings); an option given here wins over it.\n"
    "The music and effects volumes (0 to 100) are kept there too.\n";
// Two digits make 99 the largest scale: "100" is refused for its length, before its value is
// looked at.
constexpr std::size_t kLargestScaleDigits = 2;
constexpr const char* kSetupOption = "--setup";

// What a run that ends at once shows, when the whole line is good.
enum class Shown { Nothing, Help, Version };

CommandLine endWith(int status) {
  CommandLine line;
  line.ends = true;
  line.status = status;
  return line;
}

CommandLine bad(const std::string& what) {
  std::fprintf(stderr, "%s\n", badUsageLine(what).c_str());
  return endWith(kBadUsageStatus);
}

// Leaves `scale` as it was on failure. "0" and "00" pass the digit check, so the test for at least
// 1 is what refuses them; "07" gives 7.
bool readScale(const std::string& word, ScaleChoice& scale) {
  if (word == kFillWord) {
    scale = {Scaling::Fill, 0};
    return true;
  }
  int factor = 0;
  if (!readScaleDigits(word, factor) || factor < 1) return false;
  scale = {Scaling::Integer, factor};
  return true;
}

CommandLine show(Shown shown) {
  if (shown == Shown::Help)
    std::fputs(kUsage, stdout);
  else
    std::printf("%s %s\n", kGameName, kGameVersion);
  return endWith(0);
}

}  // namespace

// Leaves `value` alone on failure. The length is checked before atoi, whose behaviour is undefined
// when the number does not fit an int, so `digits` must stay small enough: nine always fit a
// 32-bit int.
bool readWholeNumber(const std::string& word, std::size_t digits, int& value) {
  if (word.empty() || word.size() > digits || word.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = std::atoi(word.c_str());
  return true;
}

bool readScaleDigits(const std::string& word, int& scale) {
  return readWholeNumber(word, kLargestScaleDigits, scale);
}

std::string badUsageLine(const std::string& what) {
  return std::string(kProgram) + ": " + what + " (see " + kProgram + " --help)";
}

CommandLine readCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  Shown shown = Shown::Nothing;
  for (std::size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "--version") {
      // The first one asked for is shown, once the rest of the line proves good.
      if (shown == Shown::Nothing) shown = arg == "--help" ? Shown::Help : Shown::Version;
    } else if (arg == "--fullscreen" || arg == "--window") {
      line.displayGiven = true;
      line.fullscreen = arg == "--fullscreen";
    } else if (arg == "--nosound") {
      line.noSound = true;
    } else if (arg == "--nomusic") {
      line.noMusic = true;
    } else if (arg == kSetupOption) {
      line.setup = true;
    } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
      const bool joined = arg != "--scale";
      // Must come before the ++i below, which would otherwise read past the end of `args`.
      if (!joined && i + 1 == args.size())
        return bad("option '--scale' needs a whole number or 'fill'");
      // The word after "--scale" is taken whatever it is, so "--scale --help" is an invalid scale
      // and not a call for help. "--scale=" gives an empty value, which readScale refuses.
      const std::string value = joined ? arg.substr(arg.find('=') + 1) : args[++i];
      if (!readScale(value, line.scale))
        return bad("invalid scale '" + value + "': a whole number from 1 up or 'fill' is needed");
    } else if (arg.rfind("-", 0) == 0) {
      return bad("unknown option '" + arg + "'");
    } else {
      return bad("unexpected argument '" + arg + "'");
    }
  }
  // show() starts from a fresh CommandLine, so the other options on the line are dropped.
  return shown == Shown::Nothing ? line : show(shown);
}

// Dropping the word cannot part "--scale" from its value on a line readCommandLine accepted, as
// "--setup" is no valid scale.
std::vector<std::string> withoutSetup(const std::vector<std::string>& args) {
  std::vector<std::string> kept;
  for (const std::string& arg : args)
    if (arg != kSetupOption) kept.push_back(arg);
  return kept;
}
