// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/rooms_reached.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/options.h"
#include "platform/picture.h"
#include "platform/settings.h"

namespace {

// Keeps a set of room numbers as a text file in the settings folder, one number a line. No list is
// held in memory between calls: noting a room reads and parses the file, adds the number and
// replaces the file whole.
constexpr const char* kRoomsFileName = "rooms";
constexpr std::size_t kRoomDigits = 2;
constexpr int kFirstRoom = 1;
constexpr int kLastRoom = 99;

bool troubleTold = false;

// Lines that are no room number are passed over: the list only ever grows
// by the game's own lines.
std::vector<int> roomsIn(const std::string& text) {
  std::vector<int> rooms;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    int room = 0;
    if (!readWholeNumber(line, kRoomDigits, room) || room < kFirstRoom || room > kLastRoom) continue;
    // Repeats are dropped here and order restored below, so "3\n1\n3\n" gives {1, 3}.
    if (std::find(rooms.begin(), rooms.end(), room) == rooms.end()) rooms.push_back(room);
  }
  std::sort(rooms.begin(), rooms.end());
  return rooms;
}

std::string roomsText(const std::vector<int>& rooms) {
  std::string text;
  for (int room : rooms) text += std::to_string(room) + "\n";
  return text;
}

}  // namespace

void noteRoomReached(int level) {
  if (level < kFirstRoom || level > kLastRoom) return;
  std::vector<int> rooms = roomsReached();
  // A room already listed returns before any write.
  if (std::find(rooms.begin(), rooms.end(), level) != rooms.end()) return;
  rooms.push_back(level);
  std::sort(rooms.begin(), rooms.end());
  // The text is rebuilt from the parsed numbers, so lines passed over in reading are gone after
  // this.
  const std::string trouble = replaceSettingsFolderFile(kRoomsFileName, roomsText(rooms));
  if (!trouble.empty() && !troubleTold) {
    troubleTold = true;
    std::fprintf(stderr, "%s: cannot keep the rooms reached in %s\n", kGameName, trouble.c_str());
  }
}

// A file that is missing or cannot be read gives empty text, hence an empty list.
std::vector<int> roomsReached() { return roomsIn(settingsFolderFileText(kRoomsFileName)); }
