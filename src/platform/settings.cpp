// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "globals.h"
#include "platform/options.h"

namespace {

constexpr const char* kDisplayKey = "display";
constexpr const char* kScaleKey = "scale";
constexpr const char* kWindowWord = "window";
constexpr const char* kFullscreenWord = "fullscreen";
constexpr int kLargestKeptScale = 64;

std::string configFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/herdtrek";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/herdtrek";
  return "";
}

bool makeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// 0 is kept too: it stands for the largest that fits.
bool readScale(const std::string& word, int& scale) {
  return readScaleDigits(word, scale) && scale <= kLargestKeptScale;
}

}  // namespace

std::string settingsPath() {
  const std::string folder = configFolder();
  return folder.empty() ? "" : folder + "/settings";
}

std::string settingsText(const RememberedDisplay& choice) {
  std::ostringstream text;
  text << kDisplayKey << " = " << (choice.fullscreen ? kFullscreenWord : kWindowWord) << "\n"
       << kScaleKey << " = " << choice.scale << "\n";
  return text.str();
}

bool readSettingsText(const std::string& text, RememberedDisplay& choice) {
  RememberedDisplay read;
  bool sawDisplay = false, sawScale = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string key, equals, value, more;
    if (!(words >> key)) continue;
    if (!(words >> equals >> value) || equals != "=" || (words >> more)) return false;
    if (key == kDisplayKey && !sawDisplay) {
      if (value != kWindowWord && value != kFullscreenWord) return false;
      read.fullscreen = value == kFullscreenWord;
      sawDisplay = true;
    } else if (key == kScaleKey && !sawScale) {
      if (!readScale(value, read.scale)) return false;
      sawScale = true;
    } else {
      return false;
    }
  }
  if (!sawDisplay || !sawScale) return false;
  choice = read;
  return true;
}

RememberedDisplay rememberedDisplayChoice() {
  RememberedDisplay choice;
  const std::string path = settingsPath();
  if (path.empty()) return choice;
  std::ifstream in(path);
  if (!in) return choice;
  std::stringstream text;
  text << in.rdbuf();
  readSettingsText(text.str(), choice);
  return choice;
}

void rememberDisplayChoice(const RememberedDisplay& choice) {
  const std::string path = settingsPath();
  if (path.empty()) return;
  const std::string folder = path.substr(0, path.rfind('/'));
  // Written whole beside it and renamed: a run cut short never leaves half a file.
  const std::string partial = path + ".new";
  bool kept = makeFolders(folder);
  if (kept) {
    std::ofstream out(partial, std::ios::trunc);
    out << settingsText(choice);
    out.close();
    kept = out.good() && std::rename(partial.c_str(), path.c_str()) == 0;
    if (!kept) std::remove(partial.c_str());
  }
  if (!kept)
    std::fprintf(stderr, "%s: cannot keep the display settings in %s: %s\n", kGameName,
                 folder.c_str(), std::strerror(errno));
}
