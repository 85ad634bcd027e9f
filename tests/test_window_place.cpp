// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The window's size and place worked out from the desktop alone: the rule
// that picks integer scaling or fill, tried on both sides of its 80 % line,
// and where a window opens on a desktop of several monitors, at the first
// start and where the player left it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/window_geometry.h"
#include "platform/window_place.h"

void PrintTo(const Area& a, std::ostream* os) { *os << a.w << " x " << a.h << " at " << a.x << ", " << a.y; }

namespace {

// ---------------------------------------------------------------------------
// Integer or fill: integer while its picture is at least 80 % of the height
// that fill would give, in a window area and for the window a desktop opens
// ---------------------------------------------------------------------------

struct RuleCase {
  const char* name;
  Size area;
  Placement expected;
};

// Each pair: 80 % exactly, then a fill one step taller, where integer falls under the line.
const RuleCase kRuleCases[] = {
    {"OneTimesAtTheLine", {800, 600}, {80, 60, 640, 480, 1, false}},
    {"FillJustPastOneTimes", {804, 603}, {0, 0, 804, 603, 2, true}},
    {"TwoTimesAtTheLine", {1600, 1200}, {160, 120, 1280, 960, 2, false}},
    {"FillJustPastTwoTimes", {1604, 1203}, {0, 0, 1604, 1203, 3, true}},
    // A tall area: fill's height is what its width allows at 4 : 3.
    {"TallAreaAtTheLine", {800, 1000}, {80, 260, 640, 480, 1, false}},
    {"TallAreaJustPast", {804, 1000}, {0, 198, 804, 603, 2, true}},
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class DefaultRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DefaultRule, PlacesThePictureByTheEightyPercentLine) {
  const RuleCase& c = GetParam();
  const Placement p = placePicture(ScaleChoice{}, c.area);
  EXPECT_EQ(p.x, c.expected.x);
  EXPECT_EQ(p.y, c.expected.y);
  EXPECT_EQ(p.w, c.expected.w);
  EXPECT_EQ(p.h, c.expected.h);
  EXPECT_EQ(p.prescale, c.expected.prescale);
  EXPECT_EQ(p.filtered, c.expected.filtered);
}

INSTANTIATE_TEST_SUITE_P(Areas, DefaultRule, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A window gets 90 % of the desktop's height: 667 leaves 600 (1 x at the
// line), 670 leaves 603 (fill).
TEST(DefaultRuleWindow, OpensAtOneTimesAtTheLineAndFilledJustPastIt) {
  const Size atTheLine = windowSizeFor(ScaleChoice{}, {2000, 667});
  EXPECT_EQ(atTheLine.w, 640);
  EXPECT_EQ(atTheLine.h, 480);
  const Size past = windowSizeFor(ScaleChoice{}, {2000, 670});
  EXPECT_EQ(past.w, 804);
  EXPECT_EQ(past.h, 603);
}

// ---------------------------------------------------------------------------
// Monitors
// ---------------------------------------------------------------------------

constexpr Size kSmallest{160, 120};
const Area kFullHd{0, 0, 1920, 1080};
const Area kLaptopRight{1920, 0, 1366, 768};   // beside it on the right, shorter
const Area kLaptopLeft{-1366, 0, 1366, 768};   // on its left, the desktop starting at -1366

// The default windows of those monitors: 1280 x 960 on the Full HD one,
// a filled 921 x 691 on the laptop's.
constexpr Size kFullHdWindow{1280, 960};
constexpr Size kLaptopWindow{921, 691};

Area centred(const Area& m, Size s) { return {m.x + (m.w - s.w) / 2, m.y + (m.h - s.h) / 2, s.w, s.h}; }

struct FirstCase {
  const char* name;
  Monitors monitors;
  std::optional<Point> pointer;
  Area expected;
};

const FirstCase kFirstCases[] = {
    {"PointerOnThePrimary", {kFullHd, kLaptopRight}, Point{100, 100}, centred(kFullHd, kFullHdWindow)},
    {"PointerOnTheSecond", {kFullHd, kLaptopRight}, Point{2000, 100}, centred(kLaptopRight, kLaptopWindow)},
    {"PointerOnASecondLeftOfTheOrigin", {kFullHd, kLaptopLeft}, Point{-10, 700}, centred(kLaptopLeft, kLaptopWindow)},
    {"LaptopPrimaryPointerOnTheBigOne", {kLaptopRight, kFullHd}, Point{1919, 1079}, centred(kFullHd, kFullHdWindow)},
    // Below the shorter monitor no monitor shows anything.
    {"PointerInNoMonitor", {kFullHd, kLaptopRight}, Point{2000, 900}, centred(kFullHd, kFullHdWindow)},
    {"PointerNotKnown", {kLaptopRight, kFullHd}, std::nullopt, centred(kLaptopRight, kLaptopWindow)},
};

void PrintTo(const FirstCase& c, std::ostream* os) { *os << c.name; }

class FirstStart : public ::testing::TestWithParam<FirstCase> {};

TEST_P(FirstStart, OpensOnThePointersMonitorSizedByIt) {
  const FirstCase& c = GetParam();
  EXPECT_EQ(firstWindowPlace(ScaleChoice{}, c.monitors, c.pointer), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Desktops, FirstStart, ::testing::ValuesIn(kFirstCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FirstStart, AChosenScaleSizesTheWindowOnThePointersMonitor) {
  const Area place = firstWindowPlace({Scaling::Integer, 1}, {kFullHd, kLaptopRight}, Point{2500, 300});
  EXPECT_EQ(place, centred(kLaptopRight, {640, 480}));
}

struct KeptCase {
  const char* name;
  Area kept;  // as the file has it: relative to the desktop's whole area
  Monitors monitors;
  std::optional<Area> expected;  // on the desktop
};

const KeptCase kKeptCases[] = {
    {"OnThePrimary", {100, 50, 800, 600}, {kFullHd, kLaptopRight}, Area{100, 50, 800, 600}},
    {"OnTheSecond", {2000, 40, 800, 600}, {kFullHd, kLaptopRight}, Area{2000, 40, 800, 600}},
    // The desktop starts at -1366: 1466 across it is 100 on the primary.
    {"OnADesktopLeftOfTheOrigin", {1466, 50, 800, 600}, {kFullHd, kLaptopLeft}, Area{100, 50, 800, 600}},
    {"OnTheLeftMonitor", {10, 20, 700, 500}, {kFullHd, kLaptopLeft}, Area{-1356, 20, 700, 500}},
    {"OnAMonitorUnpluggedSince", {2000, 40, 800, 600}, {kFullHd}, std::nullopt},
    {"BelowTheShorterMonitor", {2000, 700, 800, 600}, {kFullHd, kLaptopRight}, std::nullopt},
    // Its centre on the monitor, its edge over the side: moved in whole.
    {"HalfOverTheEdge", {1500, 700, 800, 600}, {kFullHd}, Area{1120, 480, 800, 600}},
    {"LargerThanItsMonitorNow", {1950, 10, 1800, 1000}, {kFullHd, kLaptopRight}, Area{1920, 0, 1366, 768}},
    {"SmallerThanTheSmallest", {300, 300, 20, 10}, {kFullHd}, Area{300, 300, 160, 120}},
    {"NoSize", {300, 300, 0, 480}, {kFullHd}, std::nullopt},
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class KeptPlace : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptPlace, OpensOnTheMonitorWhereItWasOrIsDropped) {
  const KeptCase& c = GetParam();
  EXPECT_EQ(keptWindowPlace(c.kept, c.monitors, kSmallest), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Places, KeptPlace, ::testing::ValuesIn(kKeptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What is kept of a window comes back where it was, on any desktop.
TEST(KeptPlace, AWindowKeptComesBackWhereItWas) {
  for (const Monitors& monitors : {Monitors{kFullHd}, Monitors{kFullHd, kLaptopRight}, Monitors{kFullHd, kLaptopLeft}}) {
    for (const Area window : {Area{100, 50, 800, 600}, Area{-1300, 100, 640, 480}, Area{2100, 60, 1000, 700}}) {
      if (monitorHolding(monitors, {window.x + window.w / 2, window.y + window.h / 2}) < 0) continue;
      EXPECT_EQ(keptWindowPlace(placeToKeep(window, monitors), monitors, kSmallest), window);
    }
  }
}

}  // namespace
