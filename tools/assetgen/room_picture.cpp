// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "room_picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "draw.h"
#include "datafiles/resource_map.h"
#include "map_codes.h"
#include "palette.h"

namespace {

// How far a solid pixel lies below open space, up to this many rows: the top
// rows of ground carry its grass, snow or worn edge.
constexpr int kDepthLimit = 12;

bool solidAt(BITMAP* map, int x, int y) {
  if (x < 0 || y < 0 || x >= map->w || y >= map->h) return true;
  return getpixel(map, x, y) == kMapSolid;
}

int depthBelowOpen(BITMAP* map, int x, int y) {
  int d = 0;
  while (d < kDepthLimit && solidAt(map, x, y - d - 1)) d++;
  return d;
}

// ---------------------------------------------------------------------------
// Solid styles: each gives the tone of one pixel of its material.
// ---------------------------------------------------------------------------

struct Texel {
  int x, y;      // room pixel
  int lx, ly;    // pixel inside its shape
  int depth;     // rows below open space (0: the top surface)
};

int earthTone(const Texel& t) {
  const double n = smoothNoise(t.x, t.y, 9, 31) * 0.6 + smoothNoise(t.x, t.y, 3, 32) * 0.4;
  const unsigned h = hashAt(t.x, t.y, 33);
  if (h % 97 == 0) return kStone[5];  // a pebble
  return ditheredTone(kEarth, 0.15 + n * 0.45, t.x, t.y);
}

int grassTone(const Texel& t) {
  // Blades hang unevenly over the edge of the earth.
  const int blade = 2 + static_cast<int>(hashAt(t.x, 0, 21) % 4);
  if (t.depth < blade) return ditheredTone(kGrass, 0.75 - t.depth * 0.12, t.x, t.y);
  return earthTone(t);
}

int stoneTone(const Texel& t) {
  constexpr int kBlockW = 24, kBlockH = 12;
  const int row = t.y / kBlockH;
  const int shifted = t.x + (row % 2) * (kBlockW / 2);
  const int col = shifted / kBlockW;
  const int bx = shifted % kBlockW, by = t.y % kBlockH;
  if (bx == 0 || by == 0) return kStone[1];  // mortar
  const double face = 0.35 + (hashAt(col, row, 41) % 100) / 400.0;
  double lit = face + smoothNoise(t.x, t.y, 4, 42) * 0.15;
  if (bx == 1 || by == 1) lit += 0.2;             // the lit upper-left rim of a block
  if (bx == kBlockW - 1 || by == kBlockH - 1) lit -= 0.15;
  return ditheredTone(kStone, lit, t.x, t.y);
}

int brickTone(const Texel& t) {
  constexpr int kBrickW = 16, kBrickH = 8;
  const int row = t.y / kBrickH;
  const int shifted = t.x + (row % 2) * (kBrickW / 2);
  const int bx = shifted % kBrickW, by = t.y % kBrickH;
  if (bx == 0 || by == 0) return kStone[2];
  double lit = 0.4 + (hashAt(shifted / kBrickW, row, 51) % 100) / 500.0;
  if (by == 1) lit += 0.2;
  if (by == kBrickH - 1) lit -= 0.15;
  return ditheredTone(kBrick, lit, t.x, t.y);
}

int woodTone(const Texel& t) {
  constexpr int kPlankH = 6, kPlankL = 48;
  const int plank = t.y / kPlankH;
  const int along = t.x + static_cast<int>(hashAt(plank, 0, 61) % kPlankL);
  const int py = t.y % kPlankH;
  if (py == kPlankH - 1 || along % kPlankL == 0) return kWood[0];  // the gaps
  if (along % kPlankL == 3 && py == 2) return kMetal[6];            // a nail
  const double grain = smoothNoise(t.x * 0.25, t.y * 3.0, 4, 62);
  double lit = 0.35 + grain * 0.3;
  if (py == 0) lit += 0.2;
  return ditheredTone(kWood, lit, t.x, t.y);
}

int metalTone(const Texel& t) {
  constexpr int kPlateW = 32, kPlateH = 16;
  const int px = t.x % kPlateW, py = t.y % kPlateH;
  if (px == 0 || py == 0) return kMetal[1];
  if ((px == 3 || px == kPlateW - 3) && (py == 3 || py == kPlateH - 3)) return kMetal[7];
  const double lit = 0.65 - 0.3 * py / kPlateH + ((px + py) % 9 == 0 ? 0.1 : 0.0);
  return ditheredTone(kMetal, lit, t.x, t.y);
}

int snowTone(const Texel& t) {
  const int cap = 5 + static_cast<int>(smoothNoise(t.x, 0, 7, 71) * 4);
  if (t.depth < cap) return ditheredTone(kSnow, 1.0 - t.depth * 0.09, t.x, t.y);
  const double n = smoothNoise(t.x, t.y, 8, 72);
  if (hashAt(t.x, t.y, 73) % 53 == 0) return kSnow[6];  // frost specks in the rock
  return ditheredTone(kStone, 0.2 + n * 0.35, t.x, t.y);
}

// The cavern's wall, dark and glowing red from below: the room's frame.
int caveTone(const Texel& t) {
  const double n = smoothNoise(t.x, t.y, 10, 81) * 0.7 + smoothNoise(t.x, t.y, 3, 82) * 0.3;
  // Dark seams split the rock; no glow in them, as glowing orange is the
  // lava's alone.
  const double crack = std::fabs(smoothNoise(t.x, t.y, 14, 83) - 0.5);
  if (crack < 0.012 && t.depth > 2) return kCavern[1];
  return ditheredTone(kCavern, 0.2 + n * 0.55, t.x, t.y);
}

// A ledge of the cavern: pale, sandy rock that stands in front of the dark red
// wall. Its face catches the light for a few rows under the lit top, then
// shades into the body, where seams split it.
constexpr int kLitRockRows = 4;

int rockTone(const Texel& t) {
  const double n = smoothNoise(t.x, t.y, 10, 84) * 0.7 + smoothNoise(t.x, t.y, 3, 85) * 0.3;
  if (t.depth < kLitRockRows) return ditheredTone(kEarth, 0.8 - 0.04 * t.depth + n * 0.12, t.x, t.y);
  const double crack = std::fabs(smoothNoise(t.x, t.y, 14, 83) - 0.5);
  if (crack < 0.015) return kEarth[1];
  const double shade = 0.62 - 0.035 * (t.depth - kLitRockRows);
  return ditheredTone(kEarth, shade + (n - 0.5) * 0.2, t.x, t.y);
}

int lairTone(const Texel& t) {
  if (t.depth == 1) return kSlime[4];
  const double n = smoothNoise(t.x, t.y, 11, 91) * 0.7 + smoothNoise(t.x, t.y, 4, 92) * 0.3;
  if (hashAt(t.x, t.y, 93) % 211 == 0) return kPortal[5];  // a glinting crystal
  return ditheredTone(kLair, 0.15 + n * 0.5, t.x, t.y);
}

int hayTone(const Texel& t) {
  // Straw runs across the bale, bound by two cords.
  if (t.lx % 22 == 10 || t.lx % 22 == 11) return kWood[2];
  const double streak = smoothNoise(t.x * 0.3, t.y * 2.0, 3, 101);
  return ditheredTone(kGold, 0.3 + streak * 0.55, t.x, t.y);
}

int roofTone(const Texel& t) {
  // Rows of clay tiles, each a little rounded at its lower edge.
  constexpr int kTileW = 10, kTileH = 6;
  const int row = t.y / kTileH;
  const int tx = (t.x + (row % 2) * 5) % kTileW, ty = t.y % kTileH;
  if (tx == 0) return kBrick[1];
  double lit = 0.55 - ty * 0.07;
  return ditheredTone(kBrick, lit, t.x, t.y);
}

int crateTone(const Texel& t) {
  return woodTone({t.x, t.y + t.lx / 48, t.lx, t.ly, t.depth});
}

using ToneFn = int (*)(const Texel&);

struct SolidStyle {
  const char* name;
  ToneFn tone;
  // The walkable top edge: a light tone of the material, worn or lit, that
  // stands out from any backdrop behind it.
  int top;
};

constexpr SolidStyle kSolidStyles[] = {
    {"grass", grassTone, kGrass[7]}, {"earth", earthTone, kEarth[7]},
    {"stone", stoneTone, kStone[7]}, {"brick", brickTone, kBrick[7]},
    {"wood", woodTone, kWood[7]},    {"metal", metalTone, kMetal[7]},
    {"snow", snowTone, kSnow[7]},    {"rock", rockTone, kEarth[7]},
    {"cave", caveTone, kEarth[7]},
    {"lair", lairTone, kSlime[6]},   {"hay", hayTone, kGold[5]},
    {"roof", roofTone, kStone[7]},   {"crate", crateTone, kWood[7]},
};

const SolidStyle& solidStyle(const std::string& name) {
  for (const SolidStyle& s : kSolidStyles)
    if (name == s.name) return s;
  std::fprintf(stderr, "herdtrek-assets: unknown solid style %s\n", name.c_str());
  std::exit(1);
}

// ---------------------------------------------------------------------------
// Hazards
// ---------------------------------------------------------------------------

int waterTone(int x, int ly, int h) {
  // Crests ride on the surface; the body darkens with depth.
  const double wave = std::sin(x * 0.35) + std::sin(x * 0.11 + 1.3);
  if (ly == 0) return wave > 0.4 ? kWhite : kWater[7];
  if (ly == 1 && wave > 1.0) return kWater[7];
  const double t = 0.7 - 0.55 * ly / (h > 1 ? h - 1 : 1);
  if (hashAt(x, ly, 111) % 151 == 0) return kWater[6];  // a glint below the surface
  return ditheredTone(kWater, t + 0.05 * std::sin(x * 0.05 + ly * 0.3), x, ly);
}

int lavaTone(int x, int y, int ly) {
  const double n = smoothNoise(x, y, 9, 121);
  const double vein = std::fabs(smoothNoise(x, y, 16, 122) - 0.5);
  if (ly == 0) return kLava[7];
  if (vein < 0.04) return kLava[7];  // yellow cracks in the crust
  if (ly < 3) return kLava[6];
  return ditheredTone(kLava, 0.3 + n * 0.4, x, y);
}

int iceTone(int x, int y, int ly) {
  if (ly == 0) return kIce[7];
  if ((x + 2 * y) % 17 == 0 || (x + 2 * y) % 17 == 1) return kIce[7];  // glints
  const double n = smoothNoise(x, y, 12, 131);
  return ditheredTone(kIce, 0.35 + n * 0.4, x, y);
}

// Ice hanging over open air ends in a fringe of tips, as long as the cow's
// back lies below its box top: a cow rising into it is seen to hit them.
constexpr int kIcicleTips[] = {7, 4, 8, 5, 3, 6};

void paintIcicleTips(const Shape& s, BITMAP* map, BITMAP* pic) {
  const int below = s.y + s.h;
  for (int x = s.x; x < s.x + s.w; x++) {
    if (getpixel(map, x, below) != kTransparent) continue;
    const int len = kIcicleTips[(x - s.x) % (sizeof kIcicleTips / sizeof kIcicleTips[0])];
    for (int k = 0; k < len; k++) putpixel(pic, x, below + k, k == len - 1 ? kIce[7] : kIce[5 - k / 3]);
  }
}

// A squat dark dome on a flange with a red lamp on top, its rim catching the
// light so it shows against a night sky as well as against snow.
constexpr const char* kMineArt[kMineH] = {
    "...hRRh...",
    "..hLMMDh..",
    ".hLMMMDDh.",
    "hLMMMMDDDh",
    "FFFFFFFFFF",
};

}  // namespace

bool mineArtAt(int x, int y) { return kMineArt[y][x] != '.'; }

namespace {

void paintMine(const Shape& s, BITMAP* pic) {
  struct MinePaint {
    char key;
    int colour;
  };
  static constexpr MinePaint kPaints[] = {
      {'h', kMetal[7]}, {'R', kEyeRed}, {'L', kMetal[5]}, {'M', kMetal[2]}, {'D', kMetal[0]},
      {'F', kMetal[6]},
  };
  for (int y = 0; y < kMineH; y++)
    for (int x = 0; x < kMineW; x++)
      for (const MinePaint& p : kPaints)
        if (kMineArt[y][x] == p.key) putpixel(pic, s.x + x, s.y + y, p.colour);
  // A red warning pennant on a wire beside it: a mine is too small to see in
  // a glance, its flag is not.
  constexpr int kWireH = 16;
  const int wire = s.x - 2;
  vline(pic, wire, s.y - kWireH, s.y + kMineH - 1, kMetal[4]);
  triangle(pic, wire + 1, s.y - kWireH, wire + 8, s.y - kWireH + 3, wire + 1, s.y - kWireH + 6, kEyeRed);
  // Tripwires run out along the ground either side to little stakes: the
  // cow's hoof catches one as its box meets the mine.
  const int reach = cowContactMargin();
  const int ground = s.y + kMineH - 1;
  hline(pic, s.x - reach, ground - 1, s.x - 1, kEyeRed);
  hline(pic, s.x + kMineW, ground - 1, s.x + kMineW - 1 + reach, kEyeRed);
  for (int stake : {s.x - reach, s.x + kMineW - 1 + reach}) vline(pic, stake, ground - 3, ground, kEyeRed);
}

void paintShape(const Shape& s, BITMAP* map, BITMAP* pic) {
  switch (s.material) {
    case Material::Solid: {
      const SolidStyle& style = solidStyle(s.style);
      for (int y = s.y; y < s.y + s.h; y++)
        for (int x = s.x; x < s.x + s.w; x++) {
          const int depth = depthBelowOpen(map, x, y);
          putpixel(pic, x, y, depth == 0 ? style.top : style.tone({x, y, x - s.x, y - s.y, depth}));
        }
      return;
    }
    case Material::Water:
      for (int y = s.y; y < s.y + s.h; y++)
        for (int x = s.x; x < s.x + s.w; x++) putpixel(pic, x, y, waterTone(x, y - s.y, s.h));
      return;
    case Material::Lava:
      for (int y = s.y; y < s.y + s.h; y++)
        for (int x = s.x; x < s.x + s.w; x++) putpixel(pic, x, y, lavaTone(x, y, y - s.y));
      return;
    case Material::Ice:
      for (int y = s.y; y < s.y + s.h; y++)
        for (int x = s.x; x < s.x + s.w; x++) putpixel(pic, x, y, iceTone(x, y, y - s.y));
      paintIcicleTips(s, map, pic);
      return;
    case Material::Mine: return paintMine(s, pic);
    case Material::Goal: return paintGoal(s, pic);
  }
}

// Where solid ground meets open space: a dark line under it and on its right,
// so every ledge reads as a shape against the backdrop.
void inkSolidEdges(BITMAP* map, BITMAP* pic) {
  for (int y = 0; y < map->h; y++) {
    for (int x = 0; x < map->w; x++) {
      if (getpixel(map, x, y) != kMapSolid) continue;
      const bool openBelow = !solidAt(map, x, y + 1);
      const bool openRight = !solidAt(map, x + 1, y);
      const bool openLeft = !solidAt(map, x - 1, y);
      if (openBelow || openRight) {
        putpixel(pic, x, y, kInk);
      } else if (openLeft) {
        putpixel(pic, x, y, kStone[1]);
      }
    }
  }
}

bool onHazardCrest(const RoomDescription& room, int x, int y) {
  for (const Shape& s : room.shapes) {
    if (hasCrest(s.material) && y == s.y && x >= s.x && x < s.x + s.w) return true;
  }
  return false;
}

// A line of ink in the air over every walkable top edge, so the lit edge
// below it reads against any backdrop. A hazard's bright crest needs none, and
// ink there would part the surface from a cow that sinks into it.
void inkOverTops(const RoomDescription& room, BITMAP* map, BITMAP* pic) {
  for (int y = 1; y < map->h; y++)
    for (int x = 0; x < map->w; x++)
      if (getpixel(map, x, y) == kMapSolid && getpixel(map, x, y - 1) == kTransparent &&
          !onHazardCrest(room, x, y - 1))
        putpixel(pic, x, y - 1, kInk);
}

}  // namespace

void paintRoomPicture(const RoomDescription& room, BITMAP* map, BITMAP* picture) {
  paintBackdrop(room.theme, picture);
  for (const Prop& p : room.props) paintProp(p, picture);
  for (const Shape& s : room.shapes) paintShape(s, map, picture);
  inkSolidEdges(map, picture);
  inkOverTops(room, map, picture);
}
