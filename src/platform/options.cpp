// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/options.h"

#include <cstdio>
#include <cstdlib>

#include "globals.h"
#include "platform/version.h"

namespace {

constexpr const char* kProgram = "herdtrek";
constexpr const char* kUsage =
    "Usage: herdtrek [OPTION]...\n"
    "Lead a cow through six rooms.\n"
    "\n"
    "  --scale N      show the 640 x 480 picture N times as big in a window\n"
    "                 (default: the largest that fits the desktop)\n"
    "  --fullscreen   cover the whole desktop, the picture as big as fits\n"
    "  --window       play in a window\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Alt+Enter or F11 switches between window and fullscreen while playing.\n"
    "The last choice is kept in $XDG_CONFIG_HOME/herdtrek/settings\n"
    "(else ~/.config/herdtrek/settings); an option given here wins over it.\n";
constexpr int kLargestScaleDigits = 2;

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

bool readScale(const std::string& word, int& scale) { return readScaleDigits(word, scale) && scale >= 1; }

}  // namespace

bool readScaleDigits(const std::string& word, int& scale) {
  if (word.empty() || word.size() > kLargestScaleDigits ||
      word.find_first_not_of("0123456789") != std::string::npos)
    return false;
  scale = std::atoi(word.c_str());
  return true;
}

std::string badUsageLine(const std::string& what) {
  return std::string(kProgram) + ": " + what + " (see " + kProgram + " --help)";
}

CommandLine readCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); i++) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return endWith(0);
    }
    if (arg == "--version") {
      std::printf("%s %s\n", kGameName, kGameVersion);
      return endWith(0);
    }
    if (arg == "--fullscreen" || arg == "--window") {
      line.displayGiven = true;
      line.fullscreen = arg == "--fullscreen";
    } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
      const bool joined = arg != "--scale";
      if (!joined && i + 1 == args.size()) return bad("option '--scale' needs a whole number");
      const std::string value = joined ? arg.substr(arg.find('=') + 1) : args[++i];
      if (!readScale(value, line.scale))
        return bad("invalid scale '" + value + "': a whole number from 1 up is needed");
    } else if (arg.rfind("-", 0) == 0) {
      return bad("unknown option '" + arg + "'");
    } else {
      return bad("unexpected argument '" + arg + "'");
    }
  }
  return line;
}
