// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/rooms_reached.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "platform/options.h"
#include "platform/picture.h"
#include "platform/settings.h"

namespace {

constexpr const char* kRoomsFileName = "rooms";
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;
// One room number a line: a handful of bytes. A file far larger is no list
// of ours and is not read.
constexpr off_t kLargestRoomsFile = 4096;
constexpr std::size_t kRoomDigits = 2;
constexpr int kFirstRoom = 1;
constexpr int kLastRoom = 99;

bool troubleTold = false;

std::string roomsPath() {
  const std::string folder = settingsFolder();
  return folder.empty() ? "" : folder + "/" + kRoomsFileName;
}

void tellOnce(const std::string& line) {
  if (troubleTold) return;
  troubleTold = true;
  std::fprintf(stderr, "%s: %s\n", kGameName, line.c_str());
}

// The folder and the one above it (~/.config), as a fresh home lacks both.
bool makeFolder(const std::string& folder) {
  const std::string above = folder.substr(0, folder.rfind('/'));
  if (!above.empty() && mkdir(above.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
  return mkdir(folder.c_str(), kFolderMode) == 0 || errno == EEXIST;
}

// A regular file only: a FIFO there must not hold the game up.
std::string readRoomsText(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return "";
  std::string text;
  struct stat about {};
  if (fstat(fd, &about) == 0 && S_ISREG(about.st_mode) && about.st_size <= kLargestRoomsFile) {
    char block[kLargestRoomsFile];
    ssize_t got = 0;
    while ((got = read(fd, block, sizeof block)) > 0 && text.size() <= static_cast<std::size_t>(kLargestRoomsFile))
      text.append(block, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

// Lines that are no room number are passed over: the list only ever grows
// by the game's own lines.
std::vector<int> roomsIn(const std::string& text) {
  std::vector<int> rooms;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    int room = 0;
    if (!readWholeNumber(line, kRoomDigits, room) || room < kFirstRoom || room > kLastRoom) continue;
    if (std::find(rooms.begin(), rooms.end(), room) == rooms.end()) rooms.push_back(room);
  }
  std::sort(rooms.begin(), rooms.end());
  return rooms;
}

// Written whole beside it and renamed over it: a run cut short leaves the
// old list or the new one, never half of one. 0, or the reason.
int keepRooms(const std::string& path, const std::vector<int>& rooms) {
  if (!makeFolder(path.substr(0, path.rfind('/')))) return errno;
  const std::string partial = path + ".new";
  const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kFileMode);
  std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "w");
  if (!file) {
    const int reason = errno;
    if (fd >= 0) close(fd);
    return reason;
  }
  bool written = true;
  for (int room : rooms) written = written && std::fprintf(file, "%d\n", room) > 0;
  written = written && std::fflush(file) == 0 && fsync(fd) == 0;
  int reason = written ? 0 : (errno != 0 ? errno : EIO);
  if (std::fclose(file) != 0 && reason == 0) reason = errno;
  if (reason == 0 && std::rename(partial.c_str(), path.c_str()) != 0) reason = errno;
  if (reason != 0) unlink(partial.c_str());
  return reason;
}

}  // namespace

void noteRoomReached(int level) {
  const std::string path = roomsPath();
  if (path.empty() || level < kFirstRoom || level > kLastRoom) return;
  std::vector<int> rooms = roomsIn(readRoomsText(path));
  if (std::find(rooms.begin(), rooms.end(), level) != rooms.end()) return;
  rooms.push_back(level);
  std::sort(rooms.begin(), rooms.end());
  if (const int reason = keepRooms(path, rooms))
    tellOnce("cannot keep the rooms reached in " + path + ": " + std::strerror(reason));
}

std::vector<int> roomsReached() {
  const std::string path = roomsPath();
  return path.empty() ? std::vector<int>{} : roomsIn(readRoomsText(path));
}
