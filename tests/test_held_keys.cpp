// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Keys held down and let go, through the real binary under Xvfb with the
// desktop's repeat set by xset: a held key repeats once, at the desktop's
// delay and rate; a held Esc asks once and the question waits for a new
// press; a key let go after its meaning changed never goes on repeating; and
// P at the quit prompt is an answer like any other key.
#include <gtest/gtest.h>

#include <string>

#include "support/in_process/harness.h"
#include "support/real_run/desktop_game.h"

namespace {

constexpr const char* kEnterPassword = "[enter password]";
constexpr const char* kQuitPrompt = "really quit? (y/n)";
constexpr const char* kPaused = "paused";
constexpr const char* kMission1 = "mission1 (barnyard) - enter the gate to the c-dimension";
constexpr int kEntryLength = 8;

// The picture at 1 x, where the status bar reads back, on a desktop whose
// keys repeat as `xset` is told here.
DesktopLaunch withRepeat(const std::string& xsetRepeat) {
  DesktopLaunch launch;
  launch.args = {"--scale", "1"};
  launch.prepare = [xsetRepeat](const std::string& display) {
    ASSERT_EQ(runCommand("DISPLAY=" + display + " xset " + xsetRepeat), 0) << "xset " << xsetRepeat;
  };
  return launch;
}

// xdotool's own words (keydown, keyup, key, sleep) sent to the game's window.
void drive(const DesktopSession& game, const std::string& words) {
  runCommand("DISPLAY=" + game.display() + " xdotool windowfocus --sync " + game.window() + " " + words +
             " >/dev/null 2>&1");
}

// Still in the room, not back on the title: F3 shows the mission again
// (space goes on), where on the title it does nothing.
bool stillInRoomOne(const DesktopSession& game) {
  game.type({"F3"});
  const bool shown = game.waitForBar(kMission1, 5);
  game.type({"space"});
  return shown;
}

// Whether the bar keeps showing `text` for `seconds`: nothing answered it.
bool barStays(const DesktopSession& game, const char* text, double seconds) {
  return game.barShows(text) && !game.waitUntil([&] { return !game.barShows(text); }, seconds);
}

// ---------------------------------------------------------------------------
// One repeat, the desktop's
// ---------------------------------------------------------------------------

struct Repeat {
  int delayMs;
  int perSecond;
};

// The characters a key held this long gives: the press, and one for every
// repeat the desktop makes once its delay has passed.
int charactersHeld(int heldMs, const Repeat& r) {
  const int periodMs = 1000 / r.perSecond;
  return heldMs <= r.delayMs ? 1 : 2 + (heldMs - r.delayMs) / periodMs;
}

TEST(HeldKey, GivesAsManyCharactersAsTheDesktopRepeatMakes) {
  // Slow enough that 2 s stay within the entry's eight letters, with room
  // above for a second repeat on top of the desktop's.
  constexpr Repeat kRepeat{900, 4};
  constexpr int kHeldMs = 2000;
  const int expected = charactersHeld(kHeldMs, kRepeat);
  ASSERT_LT(expected + 1, kEntryLength);
  const GameRun run = runOnDesktop(
      withRepeat("r rate " + std::to_string(kRepeat.delayMs) + " " + std::to_string(kRepeat.perSecond)),
      [&](DesktopSession& game) {
        ASSERT_TRUE(game.reachTitle());
        game.type({"F4"});
        ASSERT_TRUE(game.waitForBar(kEnterPassword));
        drive(game, "keydown a sleep " + std::to_string(kHeldMs / 1000.0) + " keyup a");
        sleepFor(0.5);  // the last of the keys drawn
        int shown = 0;
        game.waitUntil([&] {
          for (int n = 1; n <= kEntryLength && !shown; n++)
            if (game.barShows(std::string(n, 'a').c_str())) shown = n;
          return shown != 0;
        });
        EXPECT_GE(shown, expected - 1) << "held " << kHeldMs << " ms";
        EXPECT_LE(shown, expected + 1) << "held " << kHeldMs << " ms";
      });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// The desktop repeats Esc many times in a second; the prompt it opened
// waits for the player's next press.
TEST(HeldKey, AHeldEscAsksOnceAndThePromptWaitsForANewPress) {
  const GameRun run = runOnDesktop(withRepeat("r rate 250 30"), [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    drive(game, "keydown Escape sleep 1 keyup Escape");
    EXPECT_TRUE(barStays(game, kQuitPrompt, 1.5)) << "the held Esc answered its own prompt";
    game.type({"n"});
    EXPECT_TRUE(game.waitUntil([&] { return !game.barShows(kQuitPrompt); }));
    EXPECT_TRUE(showsTheTitle(game.capture())) << "n did not go back to the title";
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// ---------------------------------------------------------------------------
// A key let go after its meaning changed
// ---------------------------------------------------------------------------

struct Swallowed {
  const char* name;
  const char* xset;  // the desktop's repeat
  // From the title screen: the key goes down as one thing and comes up as
  // another. Afterwards the next F2 is to start a game.
  void (*play)(const DesktopSession& game);
};

const Swallowed kSwallowed[] = {
    // The eighth letter of a password, held until the desktop's repeat has
    // answered the entry, let go on the title, where M is the sound's key.
    {"MTypedAsALetter", "r on",
     [](const DesktopSession& game) {
       game.type({"F4"});
       ASSERT_TRUE(game.waitForBar(kEnterPassword));
       game.type({"g", "l", "i", "m", "p", "s", "e"});
       ASSERT_TRUE(game.waitForBar("glimpse"));
       drive(game, "keydown m");
       ASSERT_TRUE(game.waitForBar("password incorrect"));
       ASSERT_TRUE(game.waitUntil([&] { return !game.barShows("password incorrect"); }));
       drive(game, "keyup m");
     }},
    // The key that answers a password, let go in the game it started, where
    // P is the pause's key.
    {"PAnsweringAPassword", "-r",
     [](const DesktopSession& game) {
       game.type({"F4"});
       ASSERT_TRUE(game.waitForBar(kEnterPassword));
       game.type({"b", "a", "r", "n", "y", "a", "r", "d"});
       ASSERT_TRUE(game.waitForBar("barnyard"));
       drive(game, "keydown p");
       ASSERT_TRUE(game.waitForBar(kMission1));
       drive(game, "keyup p");
       EXPECT_TRUE(barStays(game, kMission1, 2)) << "P went on coming after its release";
       game.type({"space"});
       ASSERT_TRUE(cowWalks(game));
       game.type({"Escape"});
       ASSERT_TRUE(game.waitForBar(kQuitPrompt));
       game.type({"y"});
       ASSERT_TRUE(game.waitUntil([&] { return showsTheTitle(game.capture()); }));
     }},
    // Enter went down alone and comes up as the Enter of Alt+Enter.
    {"EnterBeforeAlt", "-r",
     [](const DesktopSession& game) { drive(game, "keydown Return keydown Alt_L keyup Return keyup Alt_L"); }},
};

void PrintTo(const Swallowed& s, std::ostream* os) { *os << s.name; }

class SwallowedRelease : public ::testing::TestWithParam<Swallowed> {};

// Nothing repeats a key let go; a key that comes afterwards is one the
// library still holds down. The mission text, which any key ends, shows it.
TEST_P(SwallowedRelease, NoKeyRepeatsAfterwards) {
  const GameRun run = runOnDesktop(withRepeat(GetParam().xset), [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    ASSERT_NO_FATAL_FAILURE(GetParam().play(game));
    game.type({"F2"});
    ASSERT_TRUE(game.waitForBar(kMission1)) << "F2 started no game";
    EXPECT_TRUE(barStays(game, kMission1, 2)) << "a key went on coming after its release";
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Keys, SwallowedRelease, ::testing::ValuesIn(kSwallowed),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// P at the quit prompt
// ---------------------------------------------------------------------------

TEST(QuitPrompt, PDeclinesAndTheCowWalksOnUnpaused) {
  const GameRun run = runOnDesktop(withRepeat("r on"), [&](DesktopSession& game) {
    ASSERT_TRUE(playRoomOne(game)) << "the cow never walked";
    game.type({"Escape"});
    ASSERT_TRUE(game.waitForBar(kQuitPrompt));
    game.type({"p"});
    ASSERT_TRUE(game.waitUntil([&] { return !game.barShows(kQuitPrompt); })) << "P left the prompt standing";
    EXPECT_FALSE(game.waitForBar(kPaused, 1.5)) << "P at the prompt paused the game";
    EXPECT_TRUE(cowWalks(game)) << "the cow did not walk on";
    EXPECT_TRUE(stillInRoomOne(game)) << "P confirmed the quit";
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

}  // namespace
