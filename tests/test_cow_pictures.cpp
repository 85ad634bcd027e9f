// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The cow's pictures in the built game.dat read at a glance: its walk moves
// the legs in clear alternation, nods the head, swings the tail and the
// udder; each death flip-book starts with a picture plainly changed from the
// cow and ends with one plainly the end of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/room_looks.h"

namespace {

class CowPictures : public ::testing::Test {
 protected:
  void SetUp() override { loadGame(); }
};

// The pixels of `image` painted in `colour`, or in any colour of `ramp`.
std::vector<std::pair<int, int>> pixelsOf(BITMAP* image, bool (*wanted)(int)) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < image->h; y++)
    for (int x = 0; x < image->w; x++)
      if (wanted(getpixel(image, x, y))) out.push_back({x, y});
  return out;
}

double meanX(const std::vector<std::pair<int, int>>& pixels) {
  double sum = 0;
  for (const auto& p : pixels) sum += p.first;
  return pixels.empty() ? -1 : sum / pixels.size();
}

bool isHoof(int c) { return c == kHoof; }
bool isUdderPink(int c) { return c == kPink || c == kPinkShade; }
bool isDrawn(int c) { return c != 0; }

// The highest drawn row among the columns from `x0` on: the horns.
int topRowFrom(BITMAP* image, int x0) {
  for (int y = 0; y < image->h; y++)
    for (int x = x0; x < image->w; x++)
      if (getpixel(image, x, y) != 0) return y;
  return image->h;
}

constexpr int kHeadFrom = 25;   // the columns of the head, facing right
constexpr int kTailTo = 5;      // the columns of the tail
constexpr int kUdderFrom = 16;  // the rows of the udder

const std::vector<BITMAP*> walking() { return {cow, cow2, cow3, cow4}; }

TEST_F(CowPictures, TheStrideMovesTheHoovesWellApartBetweenItsEnds) {
  // cow2 and cow4 are the stride's two ends: each hoof of the one stands
  // a clear distance from where it stands in the other.
  const auto a = pixelsOf(cow2, isHoof), b = pixelsOf(cow4, isHoof);
  ASSERT_FALSE(a.empty());
  int moved = 0;
  for (const auto& p : a) {
    const bool alsoInB = std::find(b.begin(), b.end(), p) != b.end();
    if (!alsoInB) moved++;
  }
  EXPECT_GT(moved * 2, static_cast<int>(a.size())) << "most hoof pixels stay put";
}

TEST_F(CowPictures, TheHeadNodsTwoOrThreeRows) {
  std::vector<int> tops;
  for (BITMAP* image : walking()) tops.push_back(topRowFrom(image, kHeadFrom));
  const int nod = *std::max_element(tops.begin(), tops.end()) - *std::min_element(tops.begin(), tops.end());
  EXPECT_GE(nod, 2);
  EXPECT_LE(nod, 3);
}

TEST_F(CowPictures, TheTailAndTheUdderSwing) {
  std::vector<double> tails, udders;
  for (BITMAP* image : walking()) {
    std::vector<std::pair<int, int>> tail;
    for (const auto& p : pixelsOf(image, isDrawn))
      if (p.first < kTailTo) tail.push_back(p);
    tails.push_back(meanX(tail));
    std::vector<std::pair<int, int>> udder;
    for (const auto& p : pixelsOf(image, isUdderPink))
      if (p.second >= kUdderFrom) udder.push_back(p);
    udders.push_back(meanX(udder));
  }
  auto spread = [](const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
  };
  EXPECT_GE(spread(tails), 0.5) << "the tail hangs still";
  EXPECT_GE(spread(udders), 1.0) << "the udder hangs still";
}

TEST_F(CowPictures, EveryWalkingImageKeepsTheCowsSize) {
  for (BITMAP* image : walking()) {
    EXPECT_EQ(image->w, cow->w);
    EXPECT_EQ(image->h, cow->h);
  }
}

// The share of a picture's drawn pixels that show the cow as it walks: the
// cow's own hide, patch and pink colours in their places.
double shareLikeTheCow(BITMAP* picture) {
  int drawn = 0, same = 0;
  for (int y = 0; y < picture->h; y++)
    for (int x = 0; x < picture->w; x++) {
      const int c = getpixel(picture, x, y);
      if (c == 0 || c == kInk) continue;
      drawn++;
      if (c == getpixel(cow, x, y)) same++;
    }
  return drawn ? static_cast<double>(same) / drawn : 0;
}

double shareIn(BITMAP* picture, std::initializer_list<Ramp> ramps) {
  int drawn = 0, in = 0;
  for (int y = 0; y < picture->h; y++)
    for (int x = 0; x < picture->w; x++) {
      const int c = getpixel(picture, x, y);
      if (c == 0) continue;
      drawn++;
      if (std::any_of(ramps.begin(), ramps.end(), [c](const Ramp& r) { return r.holds(c); })) in++;
    }
  return drawn ? static_cast<double>(in) / drawn : 0;
}

// Rows of the picture with anything drawn in the cow's colours or the heat's.
int lowestDrawnHeight(BITMAP* picture, bool (*part)(int)) {
  for (int y = 0; y < picture->h; y++)
    for (int x = 0; x < picture->w; x++)
      if (part(getpixel(picture, x, y))) return picture->h - y;
  return 0;
}

bool isHeapColour(int c) { return c != 0 && c != kGrey && c != kGreyLight; }

TEST_F(CowPictures, TheFreezingBeginsPlainlyAndEndsInABlockOfIce) {
  EXPECT_LT(shareLikeTheCow(ice1), 0.8) << "the first picture looks like the cow untouched";
  EXPECT_GT(shareIn(ice8, {kIce, kFrost}), 0.9) << "the last picture is not a block of ice";
}

TEST_F(CowPictures, TheBurningBeginsPlainlyAndEndsInASmokingHeap) {
  EXPECT_LT(shareLikeTheCow(red1), 0.25) << "the first picture looks like the cow untouched";
  EXPECT_LE(lowestDrawnHeight(red5, isHeapColour), cow->h / 3) << "the last picture stands too tall";
  EXPECT_GE(pixelsOf(red5, [](int c) { return c == kGrey || c == kGreyLight; }).size(), 40u)
      << "no smoke rises from the heap";
}

}  // namespace
