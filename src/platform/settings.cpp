// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/options.h"
#include "platform/picture.h"

namespace {

// Turns the player's display choice and sound volumes into a text of `key = value` lines and back,
// and keeps that text in a file. Reading goes from the path to the whole text to the parser, and a
// failure at one of these steps leaves the defaults. Keeping a display choice reads the file
// first, changes only the display part and writes everything again. Settings are not held in
// memory between calls; the only shared state is the pair of flags that limit the messages on
// stderr.
constexpr const char* kDisplayKey = "display";
constexpr const char* kScaleKey = "scale";
constexpr const char* kMusicKey = "music-volume";
constexpr const char* kEffectsKey = "effects-volume";
constexpr const char* kWindowWord = "window";
constexpr const char* kFullscreenWord = "fullscreen";
constexpr int kLargestKeptScale = 64;
constexpr std::size_t kLargestLevelDigits = 3;
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;
constexpr std::size_t kReadBlock = 4096;
constexpr long kBytesInKiB = 1024;

// Makes each leading part of the path in turn: for "/home/a/.config" that is "/home", then
// "/home/a", then the whole, taken when no further slash is found. The search starts at 1 to pass
// over the root's slash. A part that already exists is no failure; on false, errno holds mkdir's
// reason for keepText to report.
bool makeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// 0 is kept too: it stands for whatever suits the desktop.
bool readScale(const std::string& word, ScaleChoice& scale) {
  if (word == kFillWord) {
    scale = {Scaling::Fill, 0};
    return true;
  }
  int factor = 0;
  if (!readScaleDigits(word, factor) || factor > kLargestKeptScale) return false;
  scale = integerScaleOrAuto(factor);
  return true;
}

// Gives the word readScale takes back: an integer scale of 2 becomes "2", and a scale that is
// neither Fill nor Integer becomes "0".
std::string scaleWord(const ScaleChoice& scale) {
  if (scale.how == Scaling::Fill) return kFillWord;
  return std::to_string(scale.how == Scaling::Integer ? scale.factor : 0);
}

bool readLevel(const std::string& word, int& level) {
  // Three digits are needed for 100 but would also admit 101 to 999, so the range is tested as
  // well.
  return readWholeNumber(word, kLargestLevelDigits, level) && level <= kFullSoundLevel;
}

// Each trouble with the file is told once a run, however often the file is read or kept.
void tellOnce(bool& told, const std::string& line) {
  if (told) return;
  told = true;
  std::fprintf(stderr, "%s: %s\n", kGameName, line.c_str());
}

// Two flags, so that trouble with reading does not silence a later failure to keep.
bool readTroubleTold = false;
bool keepTroubleTold = false;

void cannotRead(const std::string& path, const std::string& why) {
  tellOnce(readTroubleTold, "the settings file " + path + " " + why + "; using the defaults");
}

void tooLarge(const std::string& path) {
  cannotRead(path, "is larger than " + std::to_string(kLargestSettingsFile / kBytesInKiB) + " KiB");
}

// The file's whole text; false when there is none to read. Opened without
// blocking and looked at before reading: a pipe or a device never ends.
bool readSettingsFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, since building the message may change errno.
    const int reason = errno;
    // No file, or a path that leads through something that is not a folder, simply means nothing
    // was kept, so it passes without a message.
    if (reason != ENOENT && reason != ENOTDIR)
      cannotRead(path, std::string("cannot be read: ") + std::strerror(reason));
    return false;
  }
  struct stat about {};
  bool good = fstat(fd, &about) == 0;
  if (good && !S_ISREG(about.st_mode)) {
    cannotRead(path, "is not a regular file");
    good = false;
  } else if (good && about.st_size > kLargestSettingsFile) {
    tooLarge(path);
    good = false;
  }
  char block[kReadBlock];
  while (good) {
    const ssize_t got = read(fd, block, sizeof block);
    // A signal interrupted the read before any bytes came; it is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      cannotRead(path, std::string("cannot be read: ") + std::strerror(errno));
      good = false;
    } else if (got == 0) {
      break;
    } else {
      text.append(block, static_cast<std::size_t>(got));
    }
    // Read rather than trusting the size: the file may grow while it is read.
    if (good && text.size() > static_cast<std::size_t>(kLargestSettingsFile)) {
      tooLarge(path);
      good = false;
    }
  }
  close(fd);
  // After a failure `text` may hold part of the file, so the caller must use it only on true.
  return good;
}

// Reads the file afresh at each call. `kept` starts as the defaults and readSettingsText changes
// it only on success, so every failure returns the defaults untouched.
KeptSettings readKept() {
  KeptSettings kept;
  std::string text;
  const std::string path = settingsPath();
  if (!path.empty() && readSettingsFile(path, text)) readSettingsText(text, kept);
  return kept;
}

// One write may take fewer bytes than asked: if 40 of 70 go out, the next starts at byte 40 with
// 30 left. On false, errno is that of the failed write.
bool writeWhole(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Written whole beside it and renamed: a run cut short never leaves half a
// file. 0 when kept, else the reason.
int keepText(const std::string& path, const std::string& text) {
  if (!makeFolders(path.substr(0, path.rfind('/')))) return errno;
  const std::string partial = path + ".new";
  const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFileMode);
  if (fd < 0) return errno;
  // The first failure is the one reported, and it is stored before close or unlink can overwrite
  // errno. close is checked too because a write error may show only there, and the rename must not
  // put such a file in place of the good one.
  int reason = writeWhole(fd, text) ? 0 : errno;
  if (close(fd) != 0 && reason == 0) reason = errno;
  if (reason == 0 && std::rename(partial.c_str(), path.c_str()) != 0) reason = errno;
  if (reason != 0) unlink(partial.c_str());
  return reason;
}

}  // namespace

std::string settingsFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over and HOME is tried, so the folder does not depend on
  // where the game was started.
  if (xdg && *xdg == '/') return std::string(xdg) + "/herdtrek";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/herdtrek";
  return "";
}

std::string settingsPath() {
  const std::string folder = settingsFolder();
  return folder.empty() ? "" : folder + "/settings";
}

// Writes all four keys, with spaces around each "=" because the parser splits at white space. A
// fullscreen choice at scale 2 with full volumes begins "display = fullscreen", "scale = 2",
// "music-volume = 100".
std::string settingsText(const KeptSettings& settings) {
  std::ostringstream text;
  text << kDisplayKey << " = " << (settings.display.fullscreen ? kFullscreenWord : kWindowWord)
       << "\n"
       << kScaleKey << " = " << scaleWord(settings.display.scale) << "\n"
       << kMusicKey << " = " << settings.sound.music << "\n"
       << kEffectsKey << " = " << settings.sound.effects << "\n";
  return text.str();
}

// Fills a scratch copy and hands it over only at the end, so a damaged text leaves `settings` as
// it was. Keys may come in any order and blank lines are skipped, but an unknown key, a bad value
// or an extra word damages the whole text.
bool readSettingsText(const std::string& text, KeptSettings& settings) {
  KeptSettings read;
  bool sawDisplay = false, sawScale = false, sawMusic = false, sawEffects = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string key, equals, value, more;
    if (!(words >> key)) continue;
    // Exactly three words are wanted: "scale=2" is a single word and is refused, as is "scale = 2
    // 3".
    if (!(words >> equals >> value) || equals != "=" || (words >> more)) return false;
    // A key seen before fails its own test here and falls through to the last branch, so a
    // repeated key counts as damage.
    if (key == kDisplayKey && !sawDisplay) {
      if (value != kWindowWord && value != kFullscreenWord) return false;
      read.display.fullscreen = value == kFullscreenWord;
      sawDisplay = true;
    } else if (key == kScaleKey && !sawScale) {
      if (!readScale(value, read.display.scale)) return false;
      sawScale = true;
    } else if (key == kMusicKey && !sawMusic) {
      if (!readLevel(value, read.sound.music)) return false;
      sawMusic = true;
    } else if (key == kEffectsKey && !sawEffects) {
      if (!readLevel(value, read.sound.effects)) return false;
      sawEffects = true;
    } else {
      return false;
    }
  }
  // The volumes came later: a file kept before them holds only the display.
  if (!sawDisplay || !sawScale) return false;
  settings = read;
  return true;
}

RememberedDisplay rememberedDisplayChoice() { return readKept().display; }

SoundLevels keptSoundLevels() { return readKept().sound; }

void rememberDisplayChoice(const RememberedDisplay& choice) {
  const std::string path = settingsPath();
  if (path.empty()) return;
  // Read just before writing, to carry over the volumes in the file. If it is missing or damaged,
  // the new file gets the default volumes.
  KeptSettings settings = readKept();
  settings.display = choice;
  if (const int reason = keepText(path, settingsText(settings)))
    tellOnce(keepTroubleTold,
             "cannot keep the display settings in " + path + ": " + std::strerror(reason));
}
