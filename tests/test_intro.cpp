// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The opening: the flying cow and its logos, frame by frame, then the title
// art zooming in or standing at once, read back from the screen. The files
// are small ones drawn here, in plain colours that can be told apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "globals.h"
#include "platform/waits.h"
#include "support/fixtures/datafile.h"
#include "support/in_process/child_exit.h"
#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"
#include "support/in_process/screen_probe.h"

namespace {

// The five colours differ from each other and from 0, the colour expected where nothing is drawn,
// so one pixel is enough to tell which picture, if any, covers it.
constexpr int kCow = 60, kTitle = 61, kLogo = 62, kMaker = 63, kPresents = 64;
constexpr int kScreenCentreX = 320, kScreenCentreY = 240;

using O = FixtureObject;

// A folder holding the opening's three files; the title art is w x h.
std::string introFolder(int titleW, int titleH, const std::vector<std::string>& without = {}) {
  // The objects in each file are told apart only by their order: in intro.dat the palette, then
  // the cow, the title, the logo, the maker's logo and presents. Changing the order changes which
  // colour a picture has on the screen. A name listed in without is simply never written.
  const std::string dir = makeTempDir();
  auto wanted = [&](const std::string& name) {
    for (const auto& w : without)
      if (w == name) return false;
    return true;
  };
  if (wanted("intro.dat"))
    writeDatafile(dir + "/intro.dat", {{O::Palette},
                                       {O::Bitmap, solidBitmap(20, 20, kCow)},
                                       {O::Bitmap, solidBitmap(titleW, titleH, kTitle)},
                                       {O::Bitmap, solidBitmap(4, 4, kLogo)},
                                       {O::Bitmap, solidBitmap(30, 20, kMaker)},
                                       {O::Bitmap, solidBitmap(30, 20, kPresents)}});
  if (wanted("music.dat")) writeDatafile(dir + "/music.dat", {{O::Midi}});
  if (wanted("sfx.dat"))
    writeDatafile(dir + "/sfx.dat", std::vector<FixtureObject>(8, FixtureObject{O::Sample}));
  return dir;
}

// The working directory belongs to the whole process and stays changed after the test. ASSERT_EQ
// needs a function that returns void, which introFolder is not.
void enter(const std::string& dir) { ASSERT_EQ(chdir(dir.c_str()), 0); }

// Running totals of the waits, not counts for one test: each test takes them before intro() and
// checks the difference afterwards.
struct Counts {
  long retraces, delays;
};

Counts countsNow() { return {waitsDone(WaitKind::Retrace), waitsDone(WaitKind::Delay)}; }

// The screen after each cow frame, seen at the frame's retrace.
struct FrameWatch {
  long firstRetrace = 0;
  // Frames count from 0, so -1 presses no key during the flight.
  int keyAtFrame = -1;
  std::map<int, std::vector<std::pair<int, int>>> probes;  // frame -> points to read
  std::map<std::pair<int, int>, int> seen;                 // (frame, probe) -> colour
};

// Shared by the tests and the wait hook. Probes and keyAtFrame must be filled in before intro()
// runs, because the hook reads them while it runs.
FrameWatch watch;

// Call this right before intro(): the retrace total taken here is the zero point, and a retrace in
// between would shift every frame number.
void watchFrames() {
  watch.firstRetrace = waitsDone(WaitKind::Retrace);
  useInstantWaits([](WaitKind kind) {
    if (kind != WaitKind::Retrace) return;
    // The total already includes the retrace being served, so 1 is taken off: the first retrace
    // after watchFrames gives frame 0.
    const int frame = static_cast<int>(waitsDone(WaitKind::Retrace) - watch.firstRetrace - 1);
    auto it = watch.probes.find(frame);
    if (it != watch.probes.end())
      for (std::size_t i = 0; i < it->second.size(); i++)
        watch.seen[{frame, static_cast<int>(i)}] =
            getpixel(screen, it->second[i].first, it->second[i].second);
    // The pixels are read first, so frame k is recorded before its key can have an effect.
    if (frame == watch.keyAtFrame) pressKey(KEY_SPACE, ' ');
  });
}

TEST(IntroFlight, ShowsTheCowAndEachLogoInItsFrames) {
  enter(introFolder(200, 100));
  struct Probe {
    int frame, x, y, colour;
    const char* what;
  };
  // The edges follow from the sizes. The maker's logo is 30 x 20, so centred on (320, 240) it
  // starts at (305, 230), and x = 304 still shows the cow. The frames come in pairs on either side
  // of a change, such as 449 and 450.
  const Probe probes[] = {
      {0, 0, 0, kCow, "frame 0: the cow fills the screen"},
      {0, 639, 479, kCow, "to the far corner"},
      {150, kScreenCentreX, kScreenCentreY, kCow, "no logo before frame 151"},
      {151, kScreenCentreX, kScreenCentreY, kMaker, "the maker's logo from 151"},
      {151, 305, 230, kMaker, "centred: its top-left corner"},
      {151, 304, 230, kCow, "and no wider"},
      {449, kScreenCentreX, kScreenCentreY, kMaker, "to 449"},
      {450, kScreenCentreX, kScreenCentreY, kCow, "the cow alone again"},
      {550, kScreenCentreX, kScreenCentreY, kCow, "until 550"},
      {551, kScreenCentreX, kScreenCentreY, kPresents, "presents from 551"},
      {700, 592, 300, kCow, "frame 700: the cow's right edge at 592"},
      {700, 593, 300, 0, "nothing beyond it"},
      {799, kScreenCentreX, kScreenCentreY, kPresents, "to 799"},
      {800, kScreenCentreX, kScreenCentreY, kCow, "then the cow alone"},
      {998, 293, 219, kCow, "the last frame: a 2 x 2 dot at (293, 219)"},
      {998, 294, 220, kCow, "its other corner"},
      {998, 292, 219, 0, "nothing left of it"},
      {998, 295, 221, 0, "nothing right of it"},
  };
  for (const Probe& p : probes) watch.probes[p.frame].push_back({p.x, p.y});
  watchFrames();
  const Counts before = countsNow();
  ASSERT_EQ(intro(), 0);
  EXPECT_EQ(waitsDone(WaitKind::Retrace) - before.retraces, 999) << "frames 0 to 998";
  // Several probes can share a frame, so this counts them again in table order to find each one's
  // place in the frame's list. Frame 151 has three, numbered 0, 1 and 2, in the order they were
  // pushed above.
  std::map<int, int> index;
  for (const Probe& p : probes) {
    const int i = index[p.frame]++;
    EXPECT_EQ(watch.seen[std::make_pair(p.frame, i)], p.colour) << p.what;
  }
}

struct TitleCase {
  int w, h;
  // Both corners are inclusive: 96 to 491 is 396 pixels wide.
  int left, top, right, bottom;  // the title art on the screen; right < left: none
  int logoX, logoY;
};

class IntroZoom : public ::testing::TestWithParam<TitleCase> {};

TEST_P(IntroZoom, EndsWithTheTitleAtTwiceItsSizeAndTheLogoPlacedFromIt) {
  const TitleCase& c = GetParam();
  enter(introFolder(c.w, c.h));
  watchFrames();
  const Counts before = countsNow();
  ASSERT_EQ(intro(), 0);
  EXPECT_EQ(waitsDone(WaitKind::Retrace) - before.retraces, 999);
  EXPECT_EQ(waitsDone(WaitKind::Delay) - before.delays, 99 + 1) << "99 zoom frames, the hold";

  if (c.right >= c.left) {
    EXPECT_EQ(getpixel(screen, c.left, c.top), kTitle);
    EXPECT_EQ(getpixel(screen, c.right, c.bottom), kTitle);
    // One pixel outside each edge must be empty, which pins the size exactly and not just the area
    // covered.
    EXPECT_EQ(getpixel(screen, c.left - 1, c.top), 0);
    EXPECT_EQ(getpixel(screen, c.left, c.top - 1), 0);
    EXPECT_EQ(getpixel(screen, c.right + 1, c.bottom), 0);
    EXPECT_EQ(getpixel(screen, c.right, c.bottom + 1), 0);
  } else {
    // Without a rectangle there are no corners to test, so the whole screen is searched. ASSERT
    // stops at the first wrong pixel instead of reporting thousands.
    for (int y = 0; y < kScreenH; y++)
      for (int x = 0; x < kScreenW; x++)
        ASSERT_NE(getpixel(screen, x, y), kTitle) << "a title of no size shows nothing";
  }
  EXPECT_EQ(getpixel(screen, c.logoX, c.logoY), kLogo);
  EXPECT_EQ(getpixel(screen, c.logoX + 3, c.logoY + 3), kLogo);
  // Only "not the logo" is asked here, because the neighbour differs by case: title art for 200 x
  // 100, an empty screen when the title has no size.
  EXPECT_NE(getpixel(screen, c.logoX - 1, c.logoY), kLogo);
  EXPECT_NE(getpixel(screen, c.logoX, c.logoY - 1), kLogo);
}

// Worked for 200 x 100: from (294, 220), 99 frames move the left edge by 2 and the top by 1,
// giving 294 - 198 = 96 and 220 - 99 = 121. A height of 150 also steps by 1, so its logo lands at
// the same y, 269, as for 100.
INSTANTIATE_TEST_SUITE_P(
    TitleSizes, IntroZoom,
    ::testing::Values(
        // 200 x 100: steps 2 and 1, ends 396 x 198 at (96, 121); the logo a
        // quarter across and three quarters down.
        TitleCase{200, 100, 96, 121, 491, 318, 96 + 99, 121 + 99 + 49},
        // 50 x 40: steps of 0, the title never shows; the logo at the centre.
        TitleCase{50, 40, 1, 0, 0, 0, 294, 220},
        // 98 wide: no width; 150 high still grows the rectangle downwards.
        TitleCase{98, 150, 1, 0, 0, 0, 294, 220 - 99 + 99 + 49}));

class IntroSkipped : public ::testing::TestWithParam<int> {};

TEST_P(IntroSkipped, AKeyEndsTheFlightAfterItsFrameAndTheTitleStandsAtOnce) {
  const int k = GetParam();
  enter(introFolder(200, 100));
  watch.keyAtFrame = k;
  watchFrames();
  const Counts before = countsNow();
  ASSERT_EQ(intro(), 0);
  // For k = 300 this is 302. For k = 998 it is 1000, one more than the 999 of a flight without a
  // key.
  EXPECT_EQ(waitsDone(WaitKind::Retrace) - before.retraces, (k + 1) + 1)
      << "frames 0 to k, then one retrace for the standing title";
  EXPECT_EQ(waitsDone(WaitKind::Delay) - before.delays, 1) << "no zoom: only the hold";
  // At its own size, ten pixels left of and one above the centre.
  EXPECT_EQ(getpixel(screen, 210, 189), kTitle);
  // The corner is inclusive: 210 + 200 - 1 = 409 and 189 + 100 - 1 = 288.
  EXPECT_EQ(getpixel(screen, 409, 288), kTitle);
  EXPECT_EQ(getpixel(screen, 209, 189), 0);
  EXPECT_EQ(getpixel(screen, 410, 288), 0);
  EXPECT_EQ(getpixel(screen, 210, 188), 0);
  // The logo again sits a quarter across and three quarters down, now of the unscaled 200 x 100:
  // 50 and 75.
  EXPECT_EQ(getpixel(screen, 210 + 50, 189 + 50 + 25), kLogo);
  EXPECT_NE(getpixel(screen, 210 + 49, 189 + 50 + 25), kLogo);
  EXPECT_TRUE(keypressed()) << "the key is left for the caller";
}

// The first frame, one while the maker's logo is showing, and the last.
INSTANTIATE_TEST_SUITE_P(KeyFrames, IntroSkipped, ::testing::Values(0, 300, 998));

struct MissingFile {
  const char* file;
  const char* line;
};

class IntroMissing : public ::testing::TestWithParam<MissingFile> {};

// One file is left out and the other two are present, so the message must name the right one.
// intro is handed over uncalled, for the child to run.
TEST_P(IntroMissing, ShutsDownPrintsOneLineAndReturns1) {
  enter(introFolder(200, 100, {GetParam().file}));
  expectChildExit(1, GetParam().line, intro);
}

// These are patterns: the escaped dot matches only a dot, and the anchors allow no other output
// around the line and its empty line.
INSTANTIATE_TEST_SUITE_P(
    Files, IntroMissing,
    ::testing::Values(MissingFile{"intro.dat", "^Error loading intro\\.dat!\n\n$"},
                      MissingFile{"music.dat", "^Error loading music\\.dat!\n\n$"},
                      MissingFile{"sfx.dat", "^Error loading sfx\\.dat!\n\n$"}));

// The same failure through the game's own program, with the output compared as plain text. getenv
// gives null when DISPLAY is unset, so an empty string takes its place.
TEST(IntroMissingRealBinary, ExitsWithStatus1AndItsLine) {
  GameLaunch launch;
  launch.folder = makeGameFolder({"intro.dat"});
  launch.display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  const GameRun run = runGame(launch);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, "Error loading intro.dat!\n\n");
}

}  // namespace
