// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include "platform/options.h"
#include "platform/picture.h"
#include "platform/settings_file.h"

namespace {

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
constexpr mode_t kModeBits = 07777;
constexpr std::size_t kReadBlock = 4096;
constexpr long kBytesInKiB = 1024;
// Links followed from the settings path to the file a save replaces, as
// many as the system itself follows.
constexpr int kMostLinks = 40;
// A temporary's name is the target's and a dot and these many letters;
// tried again under another name while one is taken (one left by a crash).
constexpr std::size_t kTemporaryLetters = 6;
constexpr int kTemporaryAttempts = 100;
constexpr std::string_view kTemporaryAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Another game saving holds the folder's lock for a moment; one that holds
// it longer is not waited for, and the save goes ahead without it.
constexpr auto kLockRetry = std::chrono::milliseconds(10);
constexpr int kLockAttempts = 500;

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

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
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

bool readDisplay(const std::string& word, bool& fullscreen) {
  if (word != kWindowWord && word != kFullscreenWord) return false;
  fullscreen = word == kFullscreenWord;
  return true;
}

bool readLevel(const std::string& word, int& level) {
  // Three digits are needed for 100 but would also admit 101 to 999, so the range is tested as
  // well.
  return readWholeNumber(word, kLargestLevelDigits, level) && level <= kFullSoundLevel;
}

// What a refused value is not, and the default used instead.
std::string notADisplay() {
  return std::string("is neither ") + kWindowWord + " nor " + kFullscreenWord + "; using " + kWindowWord;
}
std::string notAScale() {
  return "is not 0, a whole scale from 1 to " + std::to_string(kLargestKeptScale) + " or " + kFillWord +
         "; using 0";
}
std::string notAVolume() {
  const std::string full = std::to_string(kFullSoundLevel);
  return "is not a volume from 0 to " + full + "; using " + full;
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

// Each trouble with the file is told once a run, however often the file is read or kept.
void tellOnce(bool& told, const std::string& line) {
  if (told) return;
  told = true;
  std::fprintf(stderr, "%s: %s\n", kGameName, line.c_str());
}

bool readTroubleTold = false;
bool keepTroubleTold = false;
std::set<std::string, std::less<>> refusedKeys;

// A player's line goes to the terminal as text: a control byte in it is shown
// as '?' rather than sent on.
std::string printable(std::string_view text) {
  constexpr unsigned char kFirstPrintable = 0x20;
  constexpr unsigned char kDelete = 0x7f;
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < kFirstPrintable || static_cast<unsigned char>(c) == kDelete)
      c = '?';
  return shown;
}

// ---------------------------------------------------------------------------
// Reading the file
// ---------------------------------------------------------------------------

enum class Trouble { None, Missing, NotRegular, Folder, TooLarge, Unreadable };

struct FileText {
  Trouble trouble = Trouble::None;
  int reason = 0;     // errno, when Unreadable
  mode_t mode = 0;    // of the file read
  std::string text;
};

std::string largestSize() { return std::to_string(kLargestSettingsFile / kBytesInKiB) + " KiB"; }

// As a reader is told it: "the settings file PATH is ...".
std::string toldOnReading(const FileText& file) {
  switch (file.trouble) {
    case Trouble::NotRegular:
    case Trouble::Folder:
      return "is not a regular file";
    case Trouble::TooLarge:
      return "is larger than " + largestSize();
    default:
      return std::string("cannot be read: ") + std::strerror(file.reason);
  }
}

// As a save is told it: "cannot keep the settings in PATH: ...".
std::string toldOnKeeping(const FileText& file) {
  switch (file.trouble) {
    case Trouble::NotRegular:
      return "not a regular file";
    case Trouble::Folder:
      return std::strerror(EISDIR);
    case Trouble::TooLarge:
      return "larger than " + largestSize();
    default:
      return std::strerror(file.reason);
  }
}

// The file's whole text. Opened without blocking and looked at before
// reading: a pipe or a device never ends.
FileText readSettingsFile(const std::string& path, int flags = 0) {
  FileText file;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags);
  if (fd < 0) {
    file.reason = errno;
    file.trouble = file.reason == ENOENT || file.reason == ENOTDIR ? Trouble::Missing : Trouble::Unreadable;
    return file;
  }
  struct stat about {};
  if (fstat(fd, &about) != 0) {
    file.trouble = Trouble::Unreadable;
    file.reason = errno;
  } else if (!S_ISREG(about.st_mode)) {
    file.trouble = S_ISDIR(about.st_mode) ? Trouble::Folder : Trouble::NotRegular;
  } else if (about.st_size > kLargestSettingsFile) {
    file.trouble = Trouble::TooLarge;
  }
  file.mode = about.st_mode;
  char block[kReadBlock];
  while (file.trouble == Trouble::None) {
    const ssize_t got = read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.trouble = Trouble::Unreadable;
      file.reason = errno;
    } else if (got == 0) {
      break;
    } else {
      file.text.append(block, static_cast<std::size_t>(got));
    }
    // Read rather than trusting the size: the file may grow while it is read.
    if (file.text.size() > static_cast<std::size_t>(kLargestSettingsFile)) file.trouble = Trouble::TooLarge;
  }
  close(fd);
  return file;
}

// The settings as the player's file holds them; none when it cannot be read.
SettingsDocument keptDocument() {
  const std::string path = settingsPath();
  if (path.empty()) return {};
  const FileText file = readSettingsFile(path);
  if (file.trouble == Trouble::None) return readSettingsDocument(file.text);
  if (file.trouble != Trouble::Missing)
    tellOnce(readTroubleTold, "the settings file " + path + " " + toldOnReading(file) + "; using the defaults");
  return {};
}

// The value of `key` as `read` takes it, else `fallback` (said when refused).
template <typename Value, typename Read>
Value keptOr(const SettingsDocument& document, const char* key, Value fallback, Read read,
             const std::string& why) {
  const std::optional<KeptValue> kept = findValue(document, key);
  if (!kept) return fallback;
  Value value = fallback;
  if (read(kept->text, value)) return value;
  refuseKeptValue(key, *kept, why);
  return fallback;
}

// ---------------------------------------------------------------------------
// Saving, as editors save
// ---------------------------------------------------------------------------

struct SaveFailure {
  std::string file;  // the one it failed on
  std::string reason;
};

// The file a save replaces: the settings path, or where its links lead (a
// player's settings kept elsewhere stay there, linked). A missing target is
// made.
std::optional<SaveFailure> followLinks(std::string& path) {
  for (int hop = 0;; ++hop) {
    struct stat about {};
    if (lstat(path.c_str(), &about) != 0) {
      if (errno == ENOENT) return std::nullopt;
      return SaveFailure{path, std::strerror(errno)};
    }
    if (!S_ISLNK(about.st_mode)) return std::nullopt;
    if (hop == kMostLinks) return SaveFailure{path, std::strerror(ELOOP)};
    std::string link(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return SaveFailure{path, std::strerror(errno)};
    if (static_cast<std::size_t>(length) == link.size())
      return SaveFailure{path, std::strerror(ENAMETOOLONG)};
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : folderOf(path) + "/" + link;
  }
}

// Held while a game reads, changes and replaces the file, so that a second
// game saving at the same moment reads the first one's file before it
// writes its own.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder)
      : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    for (int attempt = 0; fd_ >= 0 && attempt < kLockAttempts; ++attempt) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) return;
      std::this_thread::sleep_for(kLockRetry);
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // The file's name in the folder is there for good once this returns.
  void sync() const {
    if (fd_ >= 0) fsync(fd_);
  }

 private:
  int fd_;
};

std::string temporaryName(const std::string& target) {
  static std::mt19937 draw(std::random_device{}() ^ static_cast<unsigned>(getpid()));
  std::uniform_int_distribution<std::size_t> letter(0, kTemporaryAlphabet.size() - 1);
  std::string name = target + ".";
  for (std::size_t i = 0; i < kTemporaryLetters; ++i) name += kTemporaryAlphabet[letter(draw)];
  return name;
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

// A new file of a unique name beside the target, never a link or a file
// that was there; -1 with errno when none can be made.
int openTemporary(const std::string& target, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    name = temporaryName(target);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// `text` written whole and synced beside the target, then put in its place:
// the target is the old file or the new one, whole, at every moment.
std::optional<SaveFailure> replaceWith(const std::string& target, const std::string& text,
                                       const FileText& old) {
  const bool existed = old.trouble == Trouble::None;
  std::string temporary;
  const int fd = openTemporary(target, existed ? old.mode & kModeBits : kFileMode, temporary);
  if (fd < 0) return SaveFailure{folderOf(target), std::strerror(errno)};
  // The target's own mode, which the umask may have narrowed at the open.
  int reason = existed && fchmod(fd, old.mode & kModeBits) != 0 ? errno : 0;
  if (reason == 0 && !writeWhole(fd, text)) reason = errno;
  if (reason == 0 && fsync(fd) != 0) reason = errno;
  if (close(fd) != 0 && reason == 0) reason = errno;
  if (reason != 0) {
    unlink(temporary.c_str());
    return SaveFailure{temporary, std::strerror(reason)};
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    const int renameReason = errno;
    unlink(temporary.c_str());
    return SaveFailure{target, std::strerror(renameReason)};
  }
  return std::nullopt;
}

// The file at `path` (its links followed) replaced, under the folder's lock,
// by the text `change` makes of the old one, which it may refuse to make.
// Left as it is when the text comes out the same.
template <typename Change>
std::optional<SaveFailure> replaceLocked(const std::string& path, Change change) {
  if (!makeFolders(folderOf(path))) return SaveFailure{path, std::strerror(errno)};
  std::string target = path;
  if (auto failure = followLinks(target)) return failure;
  const FolderLock lock(folderOf(target));
  const FileText old = readSettingsFile(target, O_NOFOLLOW);
  if (old.trouble != Trouble::None && old.trouble != Trouble::Missing)
    return SaveFailure{target, toldOnKeeping(old)};
  std::string text;
  if (auto failure = change(old.text, target, text)) return failure;
  if (old.trouble == Trouble::None && text == old.text) return std::nullopt;
  if (auto failure = replaceWith(target, text, old)) return failure;
  lock.sync();
  return std::nullopt;
}

// `changes` kept, and `fillIns` for the keys the file does not have.
std::optional<SaveFailure> save(const std::string& path, const KeptChanges& changes,
                                const KeptChanges& fillIns) {
  return replaceLocked(path, [&](const std::string& oldText, const std::string& target,
                                 std::string& text) -> std::optional<SaveFailure> {
    SettingsDocument document = readSettingsDocument(oldText);
    KeptChanges all = changes;
    for (const auto& fillIn : fillIns)
      if (!findValue(document, fillIn.first)) all.push_back(fillIn);
    changeValues(document, all);
    text = settingsDocumentText(document);
    if (text.size() > static_cast<std::size_t>(kLargestSettingsFile))
      return SaveFailure{target, "it would grow larger than " + largestSize()};
    return std::nullopt;
  });
}

std::optional<SaveFailure> replaceWhole(const std::string& path, const std::string& whole) {
  return replaceLocked(path, [&](const std::string&, const std::string&, std::string& text) {
    text = whole;
    return std::optional<SaveFailure>{};
  });
}

bool keep(const KeptChanges& changes, const KeptChanges& fillIns) {
  const std::string path = settingsPath();
  if (path.empty()) return false;
  const std::optional<SaveFailure> failure = save(path, changes, fillIns);
  if (failure)
    tellOnce(keepTroubleTold, "cannot keep the settings in " + failure->file + ": " + failure->reason);
  return !failure;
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

bool sameSettingWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string settingsFolderFileText(const std::string& name) {
  const std::string folder = settingsFolder();
  if (folder.empty()) return "";
  FileText file = readSettingsFile(folder + "/" + name);
  return file.trouble == Trouble::None ? std::move(file.text) : "";
}

std::string replaceSettingsFolderFile(const std::string& name, const std::string& text) {
  const std::string folder = settingsFolder();
  if (folder.empty()) return "there is no settings folder (neither XDG_CONFIG_HOME nor HOME is set)";
  const std::optional<SaveFailure> failure = replaceWhole(folder + "/" + name, text);
  return failure ? failure->file + ": " + failure->reason : "";
}

std::string settingsPath() {
  const std::string folder = settingsFolder();
  return folder.empty() ? "" : folder + "/settings";
}

std::optional<KeptValue> keptValue(std::string_view key) { return findValue(keptDocument(), key); }

void refuseKeptValue(std::string_view key, const KeptValue& value, std::string_view why) {
  if (!refusedKeys.emplace(key).second) return;
  const std::string written = value.text.empty() ? " =" : " = " + value.text;
  std::fprintf(stderr, "%s: settings line %d: %s %s\n", kGameName, value.line,
               printable(std::string(key) + written).c_str(), std::string(why).c_str());
}

bool keepValues(const KeptChanges& changes) { return keep(changes, {}); }

RememberedDisplay rememberedDisplayChoice() {
  const SettingsDocument document = keptDocument();
  const RememberedDisplay defaults;
  return {keptOr(document, kDisplayKey, defaults.fullscreen, readDisplay, notADisplay()),
          keptOr(document, kScaleKey, defaults.scale, readScale, notAScale())};
}

SoundLevels keptSoundLevels() {
  const SettingsDocument document = keptDocument();
  return {keptOr(document, kMusicKey, kFullSoundLevel, readLevel, notAVolume()),
          keptOr(document, kEffectsKey, kFullSoundLevel, readLevel, notAVolume())};
}

void rememberDisplayChoice(const RememberedDisplay& choice) {
  const std::string level = std::to_string(kFullSoundLevel);
  keep({{kDisplayKey, choice.fullscreen ? kFullscreenWord : kWindowWord}, {kScaleKey, scaleWord(choice.scale)}},
       {{kMusicKey, level}, {kEffectsKey, level}});
}

KeptChanges displayAndSoundLines(const RememberedDisplay& choice, const SoundLevels& levels) {
  return {{kDisplayKey, choice.fullscreen ? kFullscreenWord : kWindowWord},
          {kScaleKey, scaleWord(choice.scale)},
          {kMusicKey, std::to_string(levels.music)},
          {kEffectsKey, std::to_string(levels.effects)}};
}
