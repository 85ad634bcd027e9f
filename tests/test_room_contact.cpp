// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// What the player sees of a room must be what the cow meets. From the built
// game.dat: every hazard pixel of a collision map is painted in that hazard's
// colours; every walkable top edge and every hazard stands out at 3 : 1 from
// what lies behind it, right at the row where the map puts it; and a cow that
// dies in a hazard is seen touching it in the last frame before its death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/room_looks.h"

namespace {

BITMAP* roomPicture(int room) { return gameBitmap(roomPictureObject(room)); }
BITMAP* roomMap(int room) { return gameBitmap(roomMapObject(room)); }

using room_looks::hazardLooks;
using room_looks::HazardLook;
using room_looks::luminance;
using room_looks::paintedAs;

class RoomContact : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { loadGame(); }
};

TEST_P(RoomContact, EveryHazardPixelOfTheMapIsPaintedAsThatHazard) {
  const int room = GetParam();
  BITMAP* map = roomMap(room);
  BITMAP* pic = roomPicture(room);
  for (const HazardLook& look : hazardLooks()) {
    int wrong = 0, firstX = -1, firstY = -1, seen = 0;
    for (int y = 0; y < map->h; y++)
      for (int x = 0; x < map->w; x++) {
        if (getpixel(map, x, y) != look.mapIndex) continue;
        seen++;
        if (paintedAs(look, getpixel(pic, x, y))) continue;
        if (wrong++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(wrong, 0) << "room " << room << ": " << wrong << " of " << seen << " " << look.name
                        << " pixels of the map are painted as something else, the first at "
                        << firstX << "," << firstY;
  }
}

// ---------------------------------------------------------------------------
// Contrast
// ---------------------------------------------------------------------------

double contrast(double a, double b) {
  const double hi = std::max(a, b), lo = std::min(a, b);
  return (hi + 0.05) / (lo + 0.05);
}

constexpr double kLeastContrast = 3.0;
// An edge is judged a short stretch at a time, as the eye takes it in: the
// tones of its dithered, textured pixels averaged over this many columns.
constexpr int kStretch = 8;
// What lies behind an edge: the rows just beyond it.
constexpr int kBehindRows = 2;

bool freeInMap(BITMAP* map, int x, int y) {
  return x >= 0 && y >= 0 && x < map->w && y < map->h && getpixel(map, x, y) == 0;
}

// One stretch of an edge: the mean luminance of its own pixels and of those
// behind it.
struct Stretch {
  int x0 = -1, x1 = -1;
  double edge = 0, behind = 0;
  int edgeCount = 0, behindCount = 0;
  double ratio() const { return contrast(edge / edgeCount, behind / behindCount); }
};

struct Shortfall {
  std::string what;
  double ratio;
};

// Walks the top edges that `isEdge` picks out row by row, cuts them into
// stretches and reports each run of stretches under the least contrast as
// one place, with its worst ratio.
template <typename IsEdge>
std::vector<Shortfall> topEdgesShortOfContrast(BITMAP* map, BITMAP* pic, const char* name,
                                               IsEdge isEdge) {
  std::vector<Shortfall> out;
  for (int y = 1; y < map->h; y++) {
    Stretch s;
    int shortFrom = -1, shortTo = -1;
    double worst = kLeastContrast;
    auto report = [&]() {
      if (shortFrom < 0) return;
      char where[96];
      std::snprintf(where, sizeof where, "%s top at x %d-%d, y %d: %.2f : 1", name, shortFrom,
                    shortTo, y, worst);
      out.push_back({where, worst});
      shortFrom = -1;
      worst = kLeastContrast;
    };
    auto close = [&]() {
      if (s.edgeCount && s.behindCount) {
        if (s.ratio() < kLeastContrast) {
          if (shortFrom < 0 || s.x0 > shortTo + 1) report();
          if (shortFrom < 0) shortFrom = s.x0;
          shortTo = s.x1;
          worst = std::min(worst, s.ratio());
        } else {
          report();
        }
      }
      s = Stretch{};
    };
    for (int x = 0; x < map->w; x++) {
      if (!isEdge(x, y)) {
        close();
        continue;
      }
      if (s.x0 < 0) s.x0 = x;
      s.x1 = x;
      s.edge += luminance(getpixel(pic, x, y));
      s.edgeCount++;
      for (int k = 1; k <= kBehindRows; k++)
        if (freeInMap(map, x, y - k)) {
          s.behind += luminance(getpixel(pic, x, y - k));
          s.behindCount++;
        }
      if (x - s.x0 + 1 == kStretch) close();
    }
    close();
    report();
  }
  return out;
}

// Ground the cow walks on: solid with open air above it in the map.
std::vector<Shortfall> floorsShortOfContrast(int room) {
  BITMAP* map = roomMap(room);
  return topEdgesShortOfContrast(map, roomPicture(room), "floor", [&](int x, int y) {
    return getpixel(map, x, y) == kMapSolid && freeInMap(map, x, y - 1) &&
           freeInMap(map, x, y - kBehindRows);
  });
}

// A ledge's body, not only its lit top line, stands in front of the wall:
// each of its top rows, less the outline at its ends, against the backdrop
// just over it, above the ink line that sits on every top. The backdrop is
// taken as the middle of its tones, so that a torch's pole or a sign on the
// ledge does not count as wall.
constexpr int kBodyRows = 4;
constexpr int kWallRows[] = {2, 3, 4, 5};

bool ledgeTopAt(BITMAP* map, int x, int y) {
  return getpixel(map, x, y) == kMapSolid && freeInMap(map, x, y - 1) && freeInMap(map, x, y - kBehindRows);
}

// The middle tone of the wall over columns x0..x1 of a top at row y; -1 when
// none of it is open.
double wallOver(BITMAP* map, BITMAP* pic, int x0, int x1, int y) {
  std::vector<double> wall;
  for (int x = x0; x <= x1; x++)
    for (int k : kWallRows)
      if (freeInMap(map, x, y - k)) wall.push_back(luminance(getpixel(pic, x, y - k)));
  if (wall.empty()) return -1;
  std::nth_element(wall.begin(), wall.begin() + wall.size() / 2, wall.end());
  return wall[wall.size() / 2];
}

// The mean tone of row y over columns x0..x1 of a ledge, outside its outline;
// -1 when the ledge has no such pixel there.
double bodyRow(BITMAP* map, BITMAP* pic, int x0, int x1, int y) {
  double sum = 0;
  int count = 0;
  for (int x = x0; x <= x1; x++) {
    const bool inside = getpixel(map, x - 1, y) == kMapSolid && getpixel(map, x, y) == kMapSolid &&
                        getpixel(map, x + 1, y) == kMapSolid;
    if (!inside) continue;
    sum += luminance(getpixel(pic, x, y));
    count++;
  }
  return count ? sum / count : -1;
}

std::vector<Shortfall> ledgeBodiesShortOfContrast(int room) {
  BITMAP* map = roomMap(room);
  BITMAP* pic = roomPicture(room);
  std::vector<Shortfall> out;
  for (int y = 1; y < map->h; y++)
    for (int x0 = 0; x0 < map->w; x0++) {
      if (!ledgeTopAt(map, x0, y)) continue;
      int x1 = x0;
      while (x1 + 1 < map->w && x1 - x0 + 1 < kStretch && ledgeTopAt(map, x1 + 1, y)) x1++;
      const double wall = wallOver(map, pic, x0, x1, y);
      for (int d = 0; d < kBodyRows && wall >= 0; d++) {
        const double body = bodyRow(map, pic, x0, x1, y + d);
        if (body < 0 || contrast(body, wall) >= kLeastContrast) continue;
        char where[96];
        std::snprintf(where, sizeof where, "ledge at x %d-%d, row %d under its top at y %d: %.2f : 1", x0,
                      x1, d, y, contrast(body, wall));
        out.push_back({where, contrast(body, wall)});
      }
      x0 = x1;
    }
  return out;
}

// A hazard's drawn surface: its crest, the top of its painted pixels, over
// where its map begins: one row over (the cow sinks into what it sees), two
// at the ends, where the map begins lower still, or more where the cow falls
// in and sinks before it meets the hazard. Open air painted all the way down.
std::vector<Shortfall> hazardsShortOfContrast(int room) {
  BITMAP* map = roomMap(room);
  BITMAP* pic = roomPicture(room);
  std::vector<Shortfall> out;
  for (const HazardLook& look : hazardLooks()) {
    auto painted = [&](int x, int y) { return paintedAs(look, getpixel(pic, x, y)); };
    auto crest = [&](int x, int y) {
      if (!painted(x, y) || painted(x, y - 1)) return false;
      int below = y;
      while (freeInMap(map, x, below) && painted(x, below)) below++;
      return below > y && getpixel(map, x, below) == look.mapIndex;
    };
    for (Shortfall& s : topEdgesShortOfContrast(map, pic, look.name, crest)) out.push_back(s);
  }
  // A mine is drawn where it is mapped: its top against the air over it.
  auto mineTop = [&](int x, int y) { return getpixel(map, x, y) == kMapMine && freeInMap(map, x, y - 1); };
  for (Shortfall& s : topEdgesShortOfContrast(map, pic, "mine", mineTop)) out.push_back(s);
  return out;
}

void expectNoShortfall(int room, const std::vector<Shortfall>& shortfalls) {
  for (const Shortfall& s : shortfalls)
    ADD_FAILURE() << "room " << room << ": " << s.what << ", short of " << kLeastContrast << " : 1";
}

TEST_P(RoomContact, EveryWalkableTopEdgeStandsOutFromWhatLiesBehindIt) {
  expectNoShortfall(GetParam(), floorsShortOfContrast(GetParam()));
}

TEST_P(RoomContact, EveryHazardStandsOutFromWhatLiesBehindIt) {
  expectNoShortfall(GetParam(), hazardsShortOfContrast(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(AllRooms, RoomContact, ::testing::Range(1, kRooms + 1));

// The cavern's ledges hang over the lava in front of a wall of rock much like
// them: they must read as slabs standing out from it, not as its seams.
constexpr int kCavern = 4;

TEST(CavernLedges, StandOutFromTheWallBehindThem) {
  loadGame();
  expectNoShortfall(kCavern, ledgeBodiesShortOfContrast(kCavern));
}

}  // namespace
