// SPDX-License-Identifier: GPL-3.0-or-later
// Playing a real room of the built game.dat through the real play loop, with
// keys pressed at given steps: the replays that prove a room can be won and
// that each hazard kills. Header only: each test program gets its own copy.
#pragma once

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/in_process/levels_probe.h"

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

inline int scancodeOf(const std::string& name) {
  for (const KeyName& k : kKeyNames)
    if (name == k.name) return k.scancode;
  return -1;
}

inline const char* keyNameOf(int scancode) {
  for (const KeyName& k : kKeyNames)
    if (k.scancode == scancode) return k.name;
  return "?";
}

// A solution file: "STEP KEY" a line, '#' starts a comment. An unknown key or
// a step out of order is reported in `error`.
inline std::vector<Press> readPresses(const std::string& path, std::string& error) {
  std::vector<Press> presses;
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return presses;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); number++) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    int step;
    std::string key;
    if (!(in >> step)) continue;
    const int scancode = (in >> key) ? scancodeOf(key) : -1;
    if (scancode < 0 || (!presses.empty() && step < presses.back().step)) {
      error = path + ":" + std::to_string(number) + ": bad line";
      return presses;
    }
    presses.push_back({step, scancode});
  }
  return presses;
}

inline std::string solutionPath(int room) {
  return std::string(HERDTREK_SOURCE_DIR) + "/assets/solutions/room" + std::to_string(room) + ".txt";
}

inline std::vector<Press> readSolution(int room, std::string& error) {
  return readPresses(solutionPath(room), error);
}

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
inline int roomInPlay = 0;
inline int stepNow = 0;
inline Outcome* watching = nullptr;
// Called at every retrace wait, once the frame of that retrace is composed.
inline std::function<void()> onRetrace;
// Called at the key wait of a replay's first death, with its picture shown.
inline std::function<void()> onDeath;

// Whether the cow as drawn stands on something: in each of its walking
// images, turned the way drawWorm turns it, some hoof (a pixel of the image's
// lowest row) has a coded pixel of the map just under it. A box that reaches
// a wall's foot with its hooves over a gap stands on air although the walking
// test finds floor one column beyond it.
inline bool hoovesOnFloor(int x, int y) {
  const bool sideways = wormHeading == kHeadingLeft || wormHeading == kHeadingRight;
  const int facing = sideways ? wormHeading : wormHeadingold;
  for (BITMAP* image : {cow, cow2, cow3, cow4}) {
    const int bottom = image->h - 1;
    bool standing = false;
    for (int column = 0; column < image->w && !standing; column++) {
      if (getpixel(image, column, bottom) == 0) continue;
      const int drawnAt = facing == kHeadingRight ? column : image->w - 1 - column;
      standing = mapCode(getpixel(boundaries, x + drawnAt, y + cow->h)) != kHitFree;
    }
    if (!standing) return false;
  }
  return true;
}

// Notes the first step at which the cow, in the room in play, stood still on air.
inline void watchForStandingOnAir(Outcome& outcome, int step, int lastX, int lastY, int lastLevel) {
  if (outcome.onAirStep >= 0 || level != roomInPlay || lastLevel != level) return;
  if (wormx != lastX || wormy != lastY || hoovesOnFloor(wormx, wormy)) return;
  outcome.onAirStep = step;
  outcome.onAirX = wormx;
  outcome.onAirY = wormy;
}

// What a replay that left the cow on air saw, for a failure message.
inline std::string onAirReport(const Outcome& outcome) {
  return "the cow stood still on air after step " + std::to_string(outcome.onAirStep) +
         ", its box at " + std::to_string(outcome.onAirX) + "," + std::to_string(outcome.onAirY);
}

// A key wait made with `level` below the room in play is a death's: every
// death lowers it before its message waits for a key.
inline void watchForDeaths(WaitKind kind) {
  if (kind == WaitKind::Retrace && onRetrace) onRetrace();
  if (kind != WaitKind::Key || !watching || level != roomInPlay - 1 || roomInPlay <= 0) return;
  if (watching->deaths == 0) {
    watching->firstDeathStep = stepNow;
    watching->deathX = wormx;
    watching->deathY = wormy;
    if (onDeath) onDeath();
  }
  watching->deaths++;
}

// The replay's keys, each at its step; every key wait (a mission text, a
// death's message) is answered with a space.
inline void answerWaits(const std::vector<Press>& presses = {}) {
  Keys keys;
  for (const Press& press : presses) keys.push_back({press.scancode, atPlayStep(press.step), {}, 0});
  runKeyScript(std::move(keys), Unscripted::Space, watchForDeaths);
}

// Puts room `room` in play as a death restart does (no zoom), the cow dropped
// onto its floor and the mission text dismissed.
inline void startReplayIn(int room) {
  answerWaits();
  roomInPlay = room;
  loadRoomAsRestart(room);
}

// Runs the game's own play loop, one playStep at a time, with the presses as
// a key script, each key at its play step. Stops when the room is won, after
// `stopAfterDeaths` deaths (0: never), or at `maxSteps`.
// HERDTREK_TRACE=1 prints the cow's state every step, for writing solutions.
inline Outcome play(const std::vector<Press>& presses, int maxSteps, int stopAfterDeaths = 0) {
  Outcome outcome;
  watching = &outcome;
  answerWaits(presses);
  const bool trace = std::getenv("HERDTREK_TRACE") != nullptr;
  for (stepNow = 0; stepNow < maxSteps; stepNow++) {
    pressKeysDueAt(stepNow);
    const int lastX = wormx, lastY = wormy, lastLevel = level;
    playStep();
    watchForStandingOnAir(outcome, stepNow, lastX, lastY, lastLevel);
    if (trace)
      std::printf("step %d x %d y %d speed %d dir %c level %d\n", stepNow, wormx, wormy, wormSpeed,
                  dummyDir ? dummyDir : '-', level);
    if (level > roomInPlay || gamecomplete == 1) {
      outcome.completed = true;
      break;
    }
    if (stopAfterDeaths && outcome.deaths >= stopAfterDeaths) break;
  }
  outcome.steps = stepNow;
  watching = nullptr;
  return outcome;
}

}  // namespace room_play
