// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Each hazard of the rooms kills: a short replay in a room that has it walks
// or jumps the cow into it, the cow dies there, seen touching it, and the room
// starts again with the cow back at its start. A drowned cow lies in the water.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/room_looks.h"
#include "support/in_process/room_play.h"

namespace {

using room_play::Press;

// 50 seconds of play: every hazard below is met within the first few seconds,
// so a replay that runs this long has walked past it.
constexpr int kMostSteps = 3000;

struct HazardCase {
  const char* name;
  int room;
  std::vector<Press> presses;
  int mapIndex;  // what the cow touched
};

const HazardCase kHazards[] = {
    // Never turning back in the farm: into the duck pond.
    {"pond", 1, {}, kMapWater},
    // Walking on from the first ledge of the cavern: down into the lava.
    {"lavalake", 4, {}, kMapLava},
    // Setting off in the snow and walking on: the first mine.
    {"mine", 5, {{0, KEY_RIGHT}}, kMapMine},
    // Over the mine, then on into the frozen puddle.
    {"frozenpuddle", 5, {{0, KEY_RIGHT}, {2, KEY_RIGHT}, {40, KEY_UP}}, kMapIce},
    // Jumping the mine too early in the lair: the rise meets the icicles.
    {"icicles", 6, {{20, KEY_RIGHT}, {150, KEY_RIGHT}, {168, KEY_UP}}, kMapIce},
    // Over the mine in the lair, but no leap after it: off the ledge into the
    // lava floor.
    {"lavafloor", 6, {{20, KEY_RIGHT}, {150, KEY_RIGHT}, {182, KEY_UP}}, kMapLava},
    // Never jumping at the tower: off the first terrace into the ditch.
    {"firstditch", 3, {}, kMapWater},
    // Onto the second terrace, but no jump at its end: into the other ditch.
    {"secondditch", 3, {{263, KEY_UP}}, kMapWater},
    // Jumping too late at the first ditch: the rise meets the terrace's wall
    // and the cow drops into the water at its foot.
    {"wallfoot", 3, {{290, KEY_UP}}, kMapWater},
};

void PrintTo(const HazardCase& h, std::ostream* os) { *os << h.name; }

// Whether `index` lies where the step that killed the cow reads the map: its
// box at (x, y) and floor row, one step of a walk (two pixels sideways and the
// column beyond) or of a jump's rise (two pixels up) further.
bool touches(int x, int y, int index) {
  constexpr int kStep = 2;
  for (int yy = y - kStep; yy <= y + cow->h; yy++)
    for (int xx = x - kStep - 1; xx <= x + cow->w + kStep; xx++)
      if (getpixel(boundaries, xx, yy) == index) return true;
  return false;
}

// Each hazard's replay runs in the game's own rooms.
class InTheGamesRooms : public ::testing::TestWithParam<HazardCase> {
 protected:
  void SetUp() override { loadGame(); }
};

class HazardReplay : public InTheGamesRooms {};

TEST_P(HazardReplay, KillsTheCowAndRestartsTheRoom) {
  const HazardCase& h = GetParam();
  room_play::startReplayIn(h.room);
  const int startX = wormx, startY = wormy, startSpeed = wormSpeed;

  const room_play::Outcome outcome = room_play::play(h.presses, kMostSteps, 1);
  ASSERT_EQ(outcome.deaths, 1) << h.name << ": the cow did not die";
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.onAirStep, -1) << h.name << ": " << room_play::onAirReport(outcome);
  EXPECT_TRUE(touches(outcome.deathX, outcome.deathY, h.mapIndex))
      << h.name << ": died at " << outcome.deathX << "," << outcome.deathY << " away from it";

  EXPECT_EQ(level, h.room) << "the same room again";
  EXPECT_EQ(wormx, startX);
  EXPECT_EQ(wormy, startY);
  EXPECT_EQ(wormSpeed, startSpeed);
}

// The frame shown last before a death: play draws one at each retrace. A
// death sequence that goes on drawing (a mine's blast pushes the cow into
// it, then throws it) begins with the cow's box over the hazard; from there
// on, and after the death, no frame is taken.
struct LastFrame {
  BITMAP* picture = create_bitmap(kRoomW, kRoomH);
  int x = 0, y = 0;
  ~LastFrame() { destroy_bitmap(picture); }
};

bool boxOver(int x, int y, int index) {
  for (int yy = y; yy < y + cow->h; yy++)
    for (int xx = x; xx < x + cow->w; xx++)
      if (getpixel(boundaries, xx, yy) == index) return true;
  return false;
}

// How far from a pixel of the hazard's map its drawing may reach: the cow
// box's reach beyond a hoof, and more.
constexpr int kDrawnReach = 16;

bool nearMapOf(int x, int y, int index) {
  for (int dy = -kDrawnReach; dy <= kDrawnReach; dy++)
    for (int dx = -kDrawnReach; dx <= kDrawnReach; dx++)
      if (getpixel(boundaries, x + dx, y + dy) == index) return true;
  return false;
}

// The ways a frame of play draws the cow: a walking image as stored or
// mirrored, or, tumbling in a long fall, the first image turned any way.
enum class Turn { None, Mirrored, UpsideDown, Both };

void drawTurned(BITMAP* onto, BITMAP* image, int x, int y, Turn turn) {
  switch (turn) {
    case Turn::None: return draw_sprite(onto, image, x, y);
    case Turn::Mirrored: return draw_sprite_h_flip(onto, image, x, y);
    case Turn::UpsideDown: return draw_sprite_v_flip(onto, image, x, y);
    case Turn::Both: return draw_sprite_vh_flip(onto, image, x, y);
  }
}

struct CowDrawing {
  BITMAP* image;
  Turn turn;
};

std::vector<CowDrawing> cowDrawings() {
  std::vector<CowDrawing> out;
  for (BITMAP* image : {cow, cow2, cow3, cow4})
    for (Turn turn : {Turn::None, Turn::Mirrored}) out.push_back({image, turn});
  for (Turn turn : {Turn::UpsideDown, Turn::Both}) out.push_back({cow, turn});
  return out;
}

// The cow's own pixels in a frame: the drawing of it that, over the room
// picture, gives that frame.
std::vector<std::pair<int, int>> cowPixelsIn(const LastFrame& f) {
  BITMAP* trial = create_bitmap(kRoomW, kRoomH);
  BITMAP* alone = create_bitmap(cow->w, cow->h);
  std::vector<std::pair<int, int>> pixels;
  for (const CowDrawing& drawing : cowDrawings()) {
    if (!pixels.empty()) break;
    blit(roomlayout, trial, 0, 0, 0, 0, kRoomW, kRoomH);
    clear_to_color(alone, 0);
    drawTurned(trial, drawing.image, f.x, f.y, drawing.turn);
    drawTurned(alone, drawing.image, 0, 0, drawing.turn);
    bool same = true;
    for (int y = f.y; same && y < f.y + cow->h; y++)
      for (int x = f.x; same && x < f.x + cow->w; x++)
        same = getpixel(trial, x, y) == getpixel(f.picture, x, y);
    if (!same) continue;
    for (int y = 0; y < alone->h; y++)
      for (int x = 0; x < alone->w; x++)
        if (getpixel(alone, x, y) != 0) pixels.push_back({f.x + x, f.y + y});
  }
  destroy_bitmap(alone);
  destroy_bitmap(trial);
  return pixels;
}

// A pixel of the cow beside or on a pixel painted as the hazard, part of the
// hazard's drawing.
bool cowSeenTouching(const LastFrame& f, const room_looks::HazardLook& look) {
  for (const auto& [x, y] : cowPixelsIn(f))
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        const int hx = x + dx, hy = y + dy;
        if (room_looks::paintedAs(look, getpixel(roomlayout, hx, hy)) &&
            nearMapOf(hx, hy, look.mapIndex))
          return true;
      }
  return false;
}

TEST_P(HazardReplay, TheLastFrameBeforeTheDeathShowsTheCowTouchingIt) {
  const HazardCase& h = GetParam();
  room_play::startReplayIn(h.room);
  LastFrame last;
  bool dying = false;
  room_play::onRetrace = [&] {
    const bool died = room_play::watching && room_play::watching->deaths > 0;
    dying = dying || died || (level == h.room && boxOver(wormx, wormy, h.mapIndex));
    if (dying || level != h.room) return;
    blit(gameroom, last.picture, 0, 0, 0, 0, kRoomW, kRoomH);
    last.x = wormx;
    last.y = wormy;
  };
  const room_play::Outcome outcome = room_play::play(h.presses, kMostSteps, 1);
  room_play::onRetrace = nullptr;
  ASSERT_EQ(outcome.deaths, 1) << h.name << ": the cow did not die";
  EXPECT_TRUE(cowSeenTouching(last, room_looks::lookOf(h.mapIndex)))
      << h.name << ": the last frame shows the cow at " << last.x << "," << last.y
      << ", clear of the " << room_looks::lookOf(h.mapIndex).name << " it died in";
}

INSTANTIATE_TEST_SUITE_P(Rooms, HazardReplay, ::testing::ValuesIn(kHazards),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The drowned cow
// ---------------------------------------------------------------------------

std::vector<HazardCase> drownings() {
  std::vector<HazardCase> out;
  for (const HazardCase& h : kHazards)
    if (h.mapIndex == kMapWater) out.push_back(h);
  return out;
}

// The drowned picture is the cow upside down at its box. Most of it, its
// body, lies over the water of the room picture; only its legs, in the air,
// may reach above the surface.
constexpr double kLeastShareInWater = 0.6;

struct Drowned {
  int pixels = 0, overWater = 0, shown = 0;
  int x = 0, y = 0;
};

Drowned drownedPicture(const room_looks::HazardLook& water) {
  Drowned d;
  d.x = wormx;
  d.y = wormy;
  for (int y = 0; y < cow->h; y++)
    for (int x = 0; x < cow->w; x++) {
      const int colour = getpixel(cow, x, y);
      if (colour == 0) continue;
      const int rx = wormx + x, ry = wormy + cow->h - 1 - y;
      d.pixels++;
      if (getpixel(gameroom, rx, ry) == colour) d.shown++;
      if (room_looks::paintedAs(water, getpixel(roomlayout, rx, ry))) d.overWater++;
    }
  return d;
}

class DrownedCow : public InTheGamesRooms {};

TEST_P(DrownedCow, LiesBellyUpInTheWaterOfThePicture) {
  const HazardCase& h = GetParam();
  room_play::startReplayIn(h.room);
  Drowned d;
  room_play::onDeath = [&] { d = drownedPicture(room_looks::lookOf(kMapWater)); };
  const room_play::Outcome outcome = room_play::play(h.presses, kMostSteps, 1);
  room_play::onDeath = nullptr;
  ASSERT_EQ(outcome.deaths, 1) << h.name << ": the cow did not die";
  ASSERT_GT(d.pixels, 0);
  std::printf("%s: %d of the drowned cow's %d pixels over water\n", h.name, d.overWater, d.pixels);
  EXPECT_EQ(d.shown, d.pixels) << h.name << ": the death's picture is not the cow upside down at its box";
  EXPECT_GE(d.overWater, kLeastShareInWater * d.pixels)
      << h.name << ": of the drowned cow at " << d.x << "," << d.y << " only " << d.overWater << " of "
      << d.pixels << " pixels lie over water";
}

INSTANTIATE_TEST_SUITE_P(Rooms, DrownedCow, ::testing::ValuesIn(drownings()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
