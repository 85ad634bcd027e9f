// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The six rooms, one row each: where the cow starts and how it moves, the
// room's tune, its mission and password, and how its completion is told.
// The levels module plays from this table, the password entry matches
// against it, and tests read the starts from it.
#pragma once

#include "globals.h"

// How a room's completion message stays: until a key, or for a set while.
enum class Shown { UntilKey, ForAWhile };

struct RoomRow {
  int x, y;      // the cow's start, before it drops onto the floor
  char letter;   // the command letter in force at the start
  int heading;   // also the last horizontal heading
  int speed;     // pixels per step at the start
  int gravity;   // jump: pixels each step rises or sinks
  int gravityh;  // jump: length, 10 x gravityh steps up and as many down
  MIDI* const* tune;  // a tune of the room's own, started before it is drawn
  const char* password;  // starts a game in this room
  const char* mission;   // the mission text; %s stands for the password, within kMissionTextSize
  SAMPLE* const* completionSound;
  const char* completionText;
  Shown shown;
};

// Longer than any mission text with its password filled in.
constexpr int kMissionTextSize = 80;

constexpr const char* kVictoryText = "victory!";

// Rooms 1..6, in the order they are played.
inline constexpr RoomRow kRoomTable[kRooms] = {
    // x, y, letter, heading, speed, gravity, gravityh, tune, password, mission,
    // completion sound, text, how long it stays
    {10, 15, 'r', kHeadingRight, 1, 2, 1, nullptr, "barnyard",
     "mission1 (%s) - enter the gate to the c-dimension", &muu, "mission1 complete!!!",
     Shown::UntilKey},
    {470, 15, 'l', kHeadingLeft, 1, 2, 1, nullptr, "silo7272", "mission2 (%s) - board the raft",
     &muu, "mission2 complete!!!", Shown::UntilKey},
    {580, 15, 'l', kHeadingLeft, 1, 2, 2, nullptr, "haybales", "mission3 (%s) - get to the tower",
     &muu, "mission3 complete!!!", Shown::UntilKey},
    {30, 5, 'r', kHeadingRight, 1, 2, 2, nullptr, "buzzbuzz",
     "mission4 (%s) - enter the portal of the hellcow", &muu, "mission4 complete!!!",
     Shown::UntilKey},
    {65, 300, 'r', kHeadingRight, 0, 2, 2, nullptr, "glimpses",
     "mission5 (%s) - board the rocketship", &muu, "mission5 complete!!!", Shown::UntilKey},
    {25, 15, 'r', kHeadingRight, 0, 2, 2, &finalevel_theme, "revealed",
     "(%s) defeat that evil silly psycho cow!", &moof, kVictoryText, Shown::ForAWhile},
};

// The row of room 1..6.
constexpr const RoomRow& roomRow(int room) { return kRoomTable[room - 1]; }
