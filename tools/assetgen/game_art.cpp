// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// game.dat 0, 2-13 and 20-24: the palette, the four walking cows and the
// flip-books of the cow burning in lava and freezing in ice.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assetgen.h"
#include "draw.h"
#include "palette.h"
#include "room_cow.h"

namespace {

constexpr int kCowW = 36;
constexpr int kCowH = 26;

// The cow's body, head and tail facing right, without its legs; the outline
// is added afterwards. '.' is transparent.
//   W white   w shade   v deep shade   B black patch   b lit patch
//   P pink    p pink shade   H horn   k ink (eye, nostrils)
constexpr const char* kCowBody[kCowH] = {
    "....................................",
    "...........................H...H....",
    "...........................HH.HH....",
    "..........................WWWWWWW...",
    ".........................BWWWWWWWW..",
    ".....WWWWWWWWbBBBBWWWWWWBBWWkWWWW...",
    "....WWWWWWWWbBBBBBBWWWWWWBWWWWWWWw..",
    "...BWWWWWWWWWBBBBBWWWWWWWWWWWWPPPP..",
    "..BbBWWWWWWWWWBBBWWWWWWWWWWWWPPPPPP.",
    "..B.BBBWWWWWWWWWWWWWWWWbBWWWWPPkPPk.",
    "..B.BBBBWWWWWWWWWWWWWWbBBBWWWpPPPPP.",
    "..B.wBBWWWWWWWWWWWWWWbBBBBBWWwpPPPp.",
    "..B.wWWWWWWWWWWWWWWWWWBBBBBWWw......",
    ".BBBwwWWWWWWWWWWWWWWWWWBBBWWw.......",
    ".BBBwwwWWWWWWWWWWWWWWWWWWWWww.......",
    ".BB.wwwwwwWWWWWWWWWWWWWWWwwww.......",
    "....vwwwwwwwwwwwwwwwwwwwwwwwv.......",
    ".....vvwwwwwwwwPPPPwwwwwwvv.........",
    "..........vvvvvPpPPvvvv.............",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
    "....................................",
};

struct Paint {
  char key;
  int colour;
};

constexpr Paint kCowPaints[] = {
    {'W', kCowWhite}, {'w', kCowShade}, {'v', kCowShadeDark}, {'B', kCowBlack},
    {'b', kCowBlackLit}, {'P', kPink}, {'p', kPinkShade},    {'H', kHorn},
    {'k', kInk},
};

int paintOf(char key) {
  for (const Paint& p : kCowPaints)
    if (p.key == key) return p.colour;
  std::fprintf(stderr, "herdtrek-assets: unknown cow paint '%c'\n", key);
  std::exit(1);
}

// A leg hangs from the belly at `topX` and ends in a hoof at `footX`, lifted
// by `lift` rows. Far legs are the pair behind the body, drawn in shade.
struct Leg {
  int topX;
  bool far;
};

constexpr Leg kLegs[] = {
    {7, true},    // hind leg, far side
    {10, false},  // hind leg, near side
    {21, true},   // foreleg, far side
    {24, false},  // foreleg, near side
};
constexpr int kLegTop = 16;
constexpr int kHoofRow = 24;

// One picture of the walk: where each hoof is, how the head, tail and udder
// move with it.
struct Stride {
  int footShift[4];  // where each hoof sits relative to its hip, in kLegs order
  int lift[4];       // rows a hoof is off the ground
  int headBob;       // rows the head nods down
  int tailSwing;     // columns the tail's tuft swings (its root stays put)
  int udderSway;     // columns the udder swings
};

// cow stands; cow2, cow3, cow4 are the stride, played over and over: the
// legs reach out in diagonal pairs (near hind with far fore, far hind with
// near fore), one pair passing under the body lifted while the other
// carries the cow. The head nods down as a pair lands, the tail and udder
// swing against the step.
constexpr Stride kStrides[] = {
    {{0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, 0},
    {{-4, 4, 4, -4}, {0, 0, 0, 0}, 2, -1, 1},
    {{1, -1, -1, 1}, {2, 0, 0, 2}, 0, 2, 0},
    {{4, -4, -4, 4}, {0, 0, 0, 0}, 2, 3, -1},
};

// Which part of the body picture a cell belongs to, for the parts that move.
bool isHead(int x) { return x >= 25; }
bool isTail(int x, int y) { return x <= 3 && y >= 9; }
bool isUdder(char key, int y) { return (key == 'P' || key == 'p') && y >= 16; }
constexpr int kTailRoot = 8;
constexpr int kTailTip = 15;

void drawLeg(BITMAP* bmp, const Leg& leg, int shift, int lift) {
  const int bottom = kHoofRow - lift;
  const int fill = leg.far ? kCowShade : kCowWhite;
  for (int y = kLegTop; y <= bottom; y++) {
    const int x = leg.topX + shift * (y - kLegTop) / (bottom - kLegTop);
    const int colour = y >= bottom - 1 ? kHoof : fill;
    for (int dx = -1; dx <= 1; dx++) {
      const int here = getpixel(bmp, x + dx, y);
      if (here == kTransparent || here == kCowShade || here == kInk || here == kHoof)
        putpixel(bmp, x + dx, y, colour);
    }
    // The ink between legs keeps a near leg apart from the one behind it.
    if (y > kLegTop + 2) {
      for (int side : {-2, 2}) {
        const int here = getpixel(bmp, x + side, y);
        if (here == kTransparent || here == kCowShade || here == kHoof)
          putpixel(bmp, x + side, y, kInk);
      }
    }
  }
}

void drawBody(BITMAP* bmp, const Stride& stride) {
  for (int y = 0; y < kCowH; y++) {
    if (std::strlen(kCowBody[y]) != static_cast<size_t>(kCowW)) {
      std::fprintf(stderr, "herdtrek-assets: cow row %d is not %d wide\n", y, kCowW);
      std::exit(1);
    }
    for (int x = 0; x < kCowW; x++) {
      const char key = kCowBody[y][x];
      if (key == '.') continue;
      int dx = 0, dy = 0;
      if (isHead(x)) dy = stride.headBob;
      if (isTail(x, y))
        dx = static_cast<int>(std::lround(stride.tailSwing * double(y - kTailRoot) / (kTailTip - kTailRoot)));
      if (isUdder(key, y)) dx = stride.udderSway;
      putpixel(bmp, x + dx, y + dy, paintOf(key));
    }
  }
}

BITMAP* makeCow(const Stride& stride) {
  BITMAP* bmp = makeBitmap(kCowW, kCowH);
  for (int i = 0; i < 4; i++)
    if (kLegs[i].far) drawLeg(bmp, kLegs[i], stride.footShift[i], stride.lift[i]);
  drawBody(bmp, stride);
  for (int i = 0; i < 4; i++)
    if (!kLegs[i].far) drawLeg(bmp, kLegs[i], stride.footShift[i], stride.lift[i]);
  outline(bmp, kInk);
  return bmp;
}

// ---------------------------------------------------------------------------
// Burning: the cow glows, blisters, slumps and is left as a smoking heap.
// ---------------------------------------------------------------------------

// How the cow's own colours turn as the heat rises, one column per frame.
int heated(int colour, int frame) {
  const bool dark = colour == kCowBlack || colour == kCowBlackLit || colour == kHoof;
  if (colour == kInk || colour == kTransparent) return colour;
  constexpr int kHide[] = {3, 4, 5, 2, 1};
  constexpr int kPatch[] = {1, 2, 3, 1, 0};
  return dark ? kFire[kPatch[frame]] : kLava[kHide[frame]];
}

BITMAP* makeBurningCow(int frame) {
  BITMAP* whole = makeCow(kStrides[0]);
  BITMAP* bmp = makeBitmap(kCowW, kCowH);
  // Frames 0-1 keep the shape; 2-4 squash it down towards the floor.
  constexpr int kHeightPercent[] = {100, 100, 70, 45, 25};
  const int keep = kCowH * kHeightPercent[frame] / 100;
  for (int y = 0; y < keep; y++) {
    const int sy = y * kCowH / keep;
    for (int x = 0; x < kCowW; x++) {
      const int c = getpixel(whole, x, sy);
      if (c == kTransparent) continue;
      int tone = heated(c, frame);
      // Blisters: bright specks that grow with the heat.
      if (frame >= 1 && c != kInk && (hashAt(x, y, 7) % 9) < static_cast<unsigned>(frame))
        tone = kFire[5];
      putpixel(bmp, x, kCowH - keep + y, tone);
    }
  }
  // Smoke rises from the heap in the last frames, a thick plume in the very
  // last, so the end of the cow is plain to see.
  if (frame >= 3) {
    const int puffs = frame == 4 ? 90 : 16;
    for (int i = 0; i < puffs; i++) {
      const int y = static_cast<int>(hashAt(i, frame, 5) % (kCowH - keep + 1));
      const int spread = 4 + (kCowH - y) / 3;
      const int x = 18 - spread + static_cast<int>(hashAt(i, frame, 3) % (2 * spread + 1));
      putpixel(bmp, x, y, i % 3 ? kGrey : kGreyLight);
    }
  }
  destroy_bitmap(whole);
  return bmp;
}

// ---------------------------------------------------------------------------
// Freezing: frost creeps up from the hooves until a block of ice holds the cow.
// ---------------------------------------------------------------------------

int frozen(int colour) {
  if (colour == kInk || colour == kTransparent) return colour;
  if (colour == kCowBlack || colour == kCowBlackLit || colour == kHoof) return kIce[1];
  if (colour == kPink || colour == kPinkShade) return kFrost[2];
  return kFrost[4];
}

BITMAP* makeFreezingCow(int frame) {
  BITMAP* bmp = makeCow(kStrides[0]);
  constexpr int kFrames = 8;
  // Frames 0-5: the frost line climbs from the floor to the horns; in the
  // first picture it already holds the legs and the belly, so the cold shows
  // at once.
  constexpr int kFrostAhead = 4;
  const int frostLine = kCowH - (kCowH * (frame + kFrostAhead)) / (kFrames - 2 + kFrostAhead - 1);
  for (int y = 0; y < kCowH; y++) {
    for (int x = 0; x < kCowW; x++) {
      const int c = getpixel(bmp, x, y);
      if (c == kTransparent) continue;
      // The edge of the frost is ragged, not a ruler line.
      const int ragged = static_cast<int>(hashAt(x, 0, 11) % 3);
      if (y >= frostLine + ragged) putpixel(bmp, x, y, frozen(c));
    }
  }
  // Frames 6-7: the block of ice closes round the cow.
  if (frame >= kFrames - 2) {
    for (int y = 1; y < kCowH; y++) {
      for (int x = 0; x < kCowW; x++) {
        const bool edge = x == 0 || x == kCowW - 1 || y == 1 || y == kCowH - 1;
        const int c = getpixel(bmp, x, y);
        if (edge) {
          putpixel(bmp, x, y, kIce[2]);
        } else if (c == kTransparent) {
          // The last frame is solid ice; the one before is still filling in.
          const bool filled = frame == kFrames - 1 || bayer(x, y) < 8;
          if (filled) putpixel(bmp, x, y, (x + y) % 11 == 0 ? kIce[7] : kIce[5]);
        } else if (c == kInk && frame == kFrames - 1) {
          putpixel(bmp, x, y, kIce[1]);  // seen through the ice, the cow's outline pales
        }
      }
    }
  }
  return bmp;
}

void writeAndFree(const std::string& path, BITMAP* bmp) {
  writeBmp(path, bmp);
  destroy_bitmap(bmp);
}

}  // namespace

BITMAP* makeWalkingCow(int frame) { return makeCow(kStrides[frame]); }

void makeGameArt(const Paths& paths) {
  writePaletteBmp(stagedPath(paths, kGameDatFile, "palette"));

  constexpr const char* kCowNames[] = {"cow", "cow2", "cow3", "cow4"};
  for (int i = 0; i < 4; i++)
    writeAndFree(stagedPath(paths, kGameDatFile, kCowNames[i]), makeCow(kStrides[i]));

  for (int i = 0; i < 8; i++) {
    char name[8];
    std::snprintf(name, sizeof name, "ice%d", i + 1);
    writeAndFree(stagedPath(paths, kGameDatFile, name), makeFreezingCow(i));
  }
  for (int i = 0; i < 5; i++) {
    char name[8];
    std::snprintf(name, sizeof name, "red%d", i + 1);
    writeAndFree(stagedPath(paths, kGameDatFile, name), makeBurningCow(i));
  }
}
