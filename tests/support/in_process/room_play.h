// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Playing a real room of the built game.dat through the real play loop, with
// keys pressed at given steps: the replays that prove a room can be won and
// that each hazard kills.
#pragma once

#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/waits.h"

namespace room_play {

// One line of a solution file: a key and the pass of the play loop at which
// it is waiting.
struct Press {
  int step;
  int scancode;
};

struct KeyName {
  const char* name;
  int scancode;
};

constexpr KeyName kKeyNames[] = {
    {"left", KEY_LEFT}, {"right", KEY_RIGHT}, {"up", KEY_UP}, {"down", KEY_DOWN},
};

int scancodeOf(const std::string& name);

const char* keyNameOf(int scancode);

// A solution file: "STEP KEY" a line, '#' starts a comment. An unknown key or
// a step out of order is reported in `error`.
std::vector<Press> readPresses(const std::string& path, std::string& error);

std::string solutionPath(int room);

std::vector<Press> readSolution(int room, std::string& error);

// The most a solution replay plays before it counts as lost: 100 seconds at
// 60 steps a second, far longer than any room takes.
constexpr int kSolutionMostSteps = 6000;

// What a replay saw.
struct Outcome {
  int steps = 0;         // passes of the play loop made
  int deaths = 0;        // key waits made with `level` lowered: a death's message
  int firstDeathStep = -1;
  int deathX = 0, deathY = 0;  // the cow box where it first died
  bool completed = false;  // the next room came into play, or the ending was played
  // The first step after which the cow stood where the step before it had
  // left it with none of its hooves on the map: left standing on air.
  int onAirStep = -1;
  int onAirX = 0, onAirY = 0;
};

// The replay in progress: the room it plays, its step, what it has seen.
extern int roomInPlay;
extern int stepNow;
extern Outcome* watching;
// Called at every retrace wait, once the frame of that retrace is composed.
extern std::function<void()> onRetrace;
// Called at the key wait of a replay's first death, with its picture shown.
extern std::function<void()> onDeath;

// Whether the cow as drawn stands on something: in each of its walking
// images, turned the way drawWorm turns it, some hoof (a pixel of the image's
// lowest row) has a coded pixel of the map just under it. A box that reaches
// a wall's foot with its hooves over a gap stands on air although the walking
// test finds floor one column beyond it.
bool hoovesOnFloor(int x, int y);

// Notes the first step at which the cow, in the room in play, stood still on air.
void watchForStandingOnAir(Outcome& outcome, int step, int lastX, int lastY, int lastLevel);

// What a replay that left the cow on air saw, for a failure message.
std::string onAirReport(const Outcome& outcome);

// A key wait made with `level` below the room in play is a death's: every
// death lowers it before its message waits for a key.
void watchForDeaths(WaitKind kind);

// Puts room `room` in play as a death restart does (no zoom), the cow dropped
// onto its floor and the mission text dismissed.
void startReplayIn(int room);

// Runs the game's own play loop, one playStep at a time, with the presses as
// a key script, each key at its play step. Stops when the room is won, after
// `stopAfterDeaths` deaths (0: never), or at `maxSteps`.
// HERDTREK_TRACE=1 prints the cow's state every step, for writing solutions.
Outcome play(const std::vector<Press>& presses, int maxSteps, int stopAfterDeaths = 0);

}  // namespace room_play
