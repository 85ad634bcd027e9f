// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/in_process/room_play.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/key_script.h"
#include "support/in_process/levels_probe.h"

namespace room_play {

// Replays timed key presses through the game's play loop and records how the room went. These
// globals link play, which sets the step and the Outcome, with watchForDeaths, which the key
// script calls at waits inside a step. startReplayIn has to come before play, as it loads the room
// and sets roomInPlay, against which wins and deaths are judged.
int roomInPlay = 0;
int stepNow = 0;
Outcome* watching = nullptr;
std::function<void()> onRetrace;
std::function<void()> onDeath;

int scancodeOf(const std::string& name) {
  for (const KeyName& k : kKeyNames)
    if (name == k.name) return k.scancode;
  return -1;
}

const char* keyNameOf(int scancode) {
  for (const KeyName& k : kKeyNames)
    if (k.scancode == scancode) return k.name;
  return "?";
}

std::vector<Press> readPresses(const std::string& path, std::string& error) {
  std::vector<Press> presses;
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return presses;
  }
  std::string line;
  // The count includes skipped lines, so an error names the line as an editor shows it.
  for (int number = 1; std::getline(file, line); number++) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    int step;
    std::string key;
    // A line that does not begin with a number, such as a blank or comment-only one, is passed
    // over.
    if (!(in >> step)) continue;
    const int scancode = (in >> key) ? scancodeOf(key) : -1;
    // Two presses may share a step; only a step lower than the one before is refused. The presses
    // read so far are still returned with the error.
    if (scancode < 0 || (!presses.empty() && step < presses.back().step)) {
      error = path + ":" + std::to_string(number) + ": bad line";
      return presses;
    }
    presses.push_back({step, scancode});
  }
  return presses;
}

std::string solutionPath(int room) {
  return std::string(HERDTREK_SOURCE_DIR) + "/assets/solutions/room" + std::to_string(room) + ".txt";
}

std::vector<Press> readSolution(int room, std::string& error) {
  return readPresses(solutionPath(room), error);
}

bool hoovesOnFloor(int x, int y) {
  const bool sideways = wormHeading == kHeadingLeft || wormHeading == kHeadingRight;
  // While the heading is neither left nor right, wormHeadingold decides which way the images are
  // turned.
  const int facing = sideways ? wormHeading : wormHeadingold;
  for (BITMAP* image : {cow, cow2, cow3, cow4}) {
    const int bottom = image->h - 1;
    bool standing = false;
    for (int column = 0; column < image->w && !standing; column++) {
      if (getpixel(image, column, bottom) == 0) continue;
      // Images count as stored facing right, so any other facing mirrors the column: in an image 8
      // wide, column 0 lands at 7.
      const int drawnAt = facing == kHeadingRight ? column : image->w - 1 - column;
      standing = mapCode(getpixel(boundaries, x + drawnAt, y + cow->h)) != kHitFree;
    }
    if (!standing) return false;
  }
  return true;
}

void watchForStandingOnAir(Outcome& outcome, int step, int lastX, int lastY, int lastLevel) {
  // Only the first sighting is kept, and a step that changed the level is ignored because its
  // positions belong to different rooms.
  if (outcome.onAirStep >= 0 || level != roomInPlay || lastLevel != level) return;
  if (wormx != lastX || wormy != lastY || hoovesOnFloor(wormx, wormy)) return;
  outcome.onAirStep = step;
  outcome.onAirX = wormx;
  outcome.onAirY = wormy;
}

std::string onAirReport(const Outcome& outcome) {
  return "the cow stood still on air after step " + std::to_string(outcome.onAirStep) +
         ", its box at " + std::to_string(outcome.onAirX) + "," + std::to_string(outcome.onAirY);
}

void watchForDeaths(WaitKind kind) {
  if (kind == WaitKind::Retrace && onRetrace) onRetrace();
  // A wait counts as a death only while play has set `watching`, so the mission text answered in
  // startReplayIn is not counted.
  if (kind != WaitKind::Key || !watching || level != roomInPlay - 1 || roomInPlay <= 0) return;
  if (watching->deaths == 0) {
    watching->firstDeathStep = stepNow;
    watching->deathX = wormx;
    watching->deathY = wormy;
    // The hook runs before the count goes up, so it still sees `deaths` at 0.
    if (onDeath) onDeath();
  }
  watching->deaths++;
}

namespace {

// The replay's keys, each at its step; every key wait (a mission text, a
// death's message) is answered with a space.
void answerWaits(const std::vector<Press>& presses = {}) {
  Keys keys;
  for (const Press& press : presses) keys.push_back({press.scancode, atPlayStep(press.step), {}, 0});
  runKeyScript(std::move(keys), Unscripted::Space, watchForDeaths);
}

}  // namespace

void startReplayIn(int room) {
  // The script must be in place before the load, which waits for a key at the mission text.
  answerWaits();
  roomInPlay = room;
  loadRoomAsRestart(room);
}

Outcome play(const std::vector<Press>& presses, int maxSteps, int stopAfterDeaths) {
  Outcome outcome;
  // This points at a local, so it is cleared again before play returns.
  watching = &outcome;
  answerWaits(presses);
  const bool trace = std::getenv("HERDTREK_TRACE") != nullptr;
  // The counter is the global one, so that watchForDeaths can note the step a death falls in.
  for (stepNow = 0; stepNow < maxSteps; stepNow++) {
    pressKeysDueAt(stepNow);
    // Taken before the step, so that standing still can be told from moving afterwards.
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
