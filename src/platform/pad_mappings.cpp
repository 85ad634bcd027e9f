// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/pad_mappings.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/picture.h"
#include "platform/settings.h"

namespace {

constexpr const char* kMappingFileName = "gamecontrollerdb.txt";
// The whole community database is well under a mebibyte; more than this is
// no file of mappings.
constexpr int kMebibyteShift = 20;
constexpr off_t kMostMappingBytes = off_t{4} << kMebibyteShift;
constexpr std::size_t kReadChunk = 4096;

// Where SDL's joystick GUIDs keep the two fields its matching passes over:
// a checksum of the name, never written in a mapping, and the product's
// version, which a mapping may leave at zero to name every version.
constexpr std::size_t kCrcAt = 2, kVersionAt = 12, kFieldBytes = 2;

// The file's text, and where the lines of each GUID lie in it, in the
// file's order: SDL takes a later line for a GUID over an earlier one.
struct Line {
  std::size_t at, length;
};
std::string fileText;
std::unordered_map<std::string, std::vector<Line>> linesOf;
bool watching = false;

void say(const std::string& text) { std::fprintf(stderr, "%s: %s\n", kGameName, text.c_str()); }

std::string_view trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
}

// The value of a mapping's platform field, or "" when it names none.
std::string_view platformOf(std::string_view mapping) {
  constexpr std::string_view kField = "platform:";
  const std::size_t at = mapping.find(kField);
  if (at == std::string_view::npos) return {};
  const std::size_t from = at + kField.size();
  return mapping.substr(from, mapping.find(',', from) - from);
}

std::string withoutField(std::string guid, std::size_t at) {
  guid.replace(at, kFieldBytes, kFieldBytes, '\0');
  return guid;
}

// A GUID as SDL matches mappings to joysticks: without the name's checksum.
std::string keyOf(const SDL_JoystickGUID& guid) {
  return withoutField(std::string(reinterpret_cast<const char*>(guid.data), sizeof guid.data), kCrcAt);
}

// What SDL reads of a line: a GUID, a name and the buttons, each ended by a
// comma but the last.
bool shapedAsAMapping(std::string_view line) {
  const std::size_t first = line.find(',');
  return first != std::string_view::npos && line.find(',', first + 1) != std::string_view::npos;
}

void noteLines() {
  const std::string_view text = fileText;
  int lineNumber = 0, refused = 0, firstRefused = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(at, end - at));
    at = end + 1;
    lineNumber++;
    if (line.empty() || line[0] == '#') continue;
    const std::string_view platform = platformOf(line);
    if (!platform.empty() && platform != SDL_GetPlatform()) continue;
    if (!shapedAsAMapping(line)) {
      if (refused++ == 0) firstRefused = lineNumber;
      continue;
    }
    const std::string guid(line.substr(0, line.find(',')));
    const std::size_t from = static_cast<std::size_t>(line.data() - text.data());
    linesOf[keyOf(SDL_JoystickGetGUIDFromString(guid.c_str()))].push_back({from, line.size()});
  }
  if (refused == 0) return;
  say(padMappingFilePath() + ", line " + std::to_string(firstRefused) +
      " is no gamepad mapping (it needs a GUID, a name and the buttons, split by commas)" +
      (refused == 1 ? "" : ", nor are " + std::to_string(refused - 1) + " more lines") + "; passed over");
}

void addLinesOf(const std::string& key) {
  const auto found = linesOf.find(key);
  if (found == linesOf.end()) return;
  for (const Line& line : found->second) SDL_GameControllerAddMapping(fileText.substr(line.at, line.length).c_str());
}

// The lines a joystick may take: those of its GUID, and those that name
// its product in every version.
void addLinesFor(int device) {
  const std::string key = keyOf(SDL_JoystickGetDeviceGUID(device));
  addLinesOf(key);
  const std::string anyVersion = withoutField(key, kVersionAt);
  if (anyVersion != key) addLinesOf(anyVersion);
}

// Called by SDL as it queues an event, before the game sees it: a joystick
// just plugged in has its lines before the game asks whether it is a pad.
int onEvent(void*, SDL_Event* event) {
  if (event->type == SDL_JOYDEVICEADDED) addLinesFor(event->jdevice.which);
  return 0;
}

std::string tooLarge() { return "larger than " + std::to_string(kMostMappingBytes >> kMebibyteShift) + " MiB"; }

// A regular file of a sensible size only: a FIFO or a device there must not
// hold up the start.
bool readMappingFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) say(path + ": " + std::strerror(errno) + "; its gamepad mappings are not read");
    return false;
  }
  struct stat info {};
  std::string why;
  if (fstat(fd, &info) != 0) why = std::strerror(errno);
  else if (!S_ISREG(info.st_mode)) why = "not a regular file";
  else if (info.st_size > kMostMappingBytes) why = tooLarge();
  char buffer[kReadChunk];
  for (ssize_t got = 0; why.empty() && (got = read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno != EINTR) why = std::strerror(errno);
    if (got > 0) text.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read is no better.
    if (text.size() > static_cast<std::size_t>(kMostMappingBytes)) why = tooLarge();
  }
  close(fd);
  if (!why.empty()) say(path + ": " + why + "; its gamepad mappings are not read");
  return why.empty();
}

}  // namespace

std::string padMappingFilePath() {
  const std::string folder = settingsFolder();
  return folder.empty() ? "" : folder + "/" + kMappingFileName;
}

void addPlayersMappings() {
  const std::string path = padMappingFilePath();
  if (path.empty() || !readMappingFile(path, fileText) || fileText.empty()) return;
  noteLines();
  // Watching first, then the joysticks there now: one that comes between
  // has its lines twice, which changes nothing.
  SDL_AddEventWatch(onEvent, nullptr);
  watching = true;
  for (int device = 0; device < SDL_NumJoysticks(); device++) addLinesFor(device);
}

void forgetPlayersMappings() {
  if (watching) SDL_DelEventWatch(onEvent, nullptr);
  watching = false;
  linesOf.clear();
  fileText.clear();
}
