// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A player who looks away in the middle of room 1 finds the game paused,
// whatever the cow was doing: another window takes the keyboard while the cow
// walks, in the middle of a jump, while it tumbles off the hayloft, while the
// first room zooms in and while the room starts over after the cow drowned.
// Each of these clears the key buffer, which must not take the pause with it.
// At a key wait looking away changes nothing. The real game under Xvfb,
// keys and focus from xdotool, the status bar read back from the window; and
// the owed pause's rules, and the moment after a room's goal, in the test's
// own copy of the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "globals.h"
#include "platform/desktop_events.h"
#include "platform/held_pause.h"
#include "platform/keyboard.h"
#include "platform/play_state.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"
#include "support/in_process/levels_probe.h"
#include "support/in_process/screen_probe.h"
#include "support/real_run/desktop_game.h"

namespace {

constexpr const char* kPaused = "paused";
constexpr const char* kMission1 = "mission1 (barnyard) - enter the gate to the c-dimension";
constexpr const char* kFallCry = "mooohoooo";
constexpr const char* kDrowned = "muuhuu *blub*";

// Room 1's cow walks off the hayloft some three seconds in and reaches the
// pond some ten seconds later: every wait here is far longer than either.
constexpr double kReachesThePond = 60;

constexpr const char* kElsewhere = "herdtrek-elsewhere";

// Another program's window, up and shown, to take the keyboard from the game;
// "" when it never came. Its program ends with the run's X server.
std::string openElsewhere(const std::string& display) {
  const std::string on = "DISPLAY=" + display;
  runCommand(on + " xmessage -title " + kElsewhere + " -geometry +0+0 'look here' >/dev/null 2>&1 &");
  std::string printed;
  runCommand(on + " timeout 30 xdotool search --sync --onlyvisible --name '^" + kElsewhere + "$' 2>/dev/null",
             &printed);
  return firstWindowIn(printed);
}

// xdotool's commands, one after another in one run of it.
void xdotool(const DesktopSession& game, const std::string& commands) {
  runCommand("DISPLAY=" + game.display() + " xdotool " + commands + " >/dev/null 2>&1");
}

std::string focusOn(const std::string& window) { return "windowfocus --sync " + window; }

class PauseHolds : public ::testing::Test {
 protected:
  // Runs the game at 1 x with `script` beside it; the notification is up
  // before the script starts.
  void play(const std::function<void(DesktopSession&, const std::string& elsewhere)>& script) {
    DesktopLaunch launch;
    launch.args = {"--scale", "1"};
    launch.timeoutSeconds = 180;
    const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
      const std::string elsewhere = openElsewhere(game.display());
      ASSERT_FALSE(elsewhere.empty()) << "no other window";
      xdotool(game, focusOn(game.window()));
      script(game, elsewhere);
    });
    EXPECT_EQ(run.exitStatus, 0) << run.err;
  }

  // Room 1 begun and its mission text answered: the cow walks right along
  // the hayloft.
  static bool walkInRoomOne(const DesktopSession& game) {
    if (!game.reachTitle()) return false;
    game.type({"F2"});
    if (!game.waitForBar(kMission1)) return false;
    game.type({"space"});
    return game.waitUntil([&] { return !game.standsStill(); });
  }

  // The player back at the game's window finds it paused, standing still,
  // and a key goes on.
  static void expectPausedOnReturn(const DesktopSession& game) {
    xdotool(game, focusOn(game.window()));
    ASSERT_TRUE(game.waitForBar(kPaused)) << "the game played on while the player looked away";
    EXPECT_TRUE(game.standsStill()) << "the cow walks on under \"paused\"";
    EXPECT_TRUE(game.barShows(kPaused));
    game.type({"Right"});
    EXPECT_TRUE(game.waitUntil([&] { return !game.barShows(kPaused); })) << "a key did not go on";
  }
};

TEST_F(PauseHolds, WhileTheCowWalksPausesIt) {
  play([&](DesktopSession& game, const std::string& elsewhere) {
    ASSERT_TRUE(walkInRoomOne(game)) << "the cow never walked";
    xdotool(game, focusOn(elsewhere));
    expectPausedOnReturn(game);
  });
}

// The jump takes twenty retraces and clears the keys as it lands; the focus
// goes a moment after Up, while the cow is in the air.
TEST_F(PauseHolds, InTheMiddleOfAJumpPausesOnceItLands) {
  play([&](DesktopSession& game, const std::string& elsewhere) {
    ASSERT_TRUE(walkInRoomOne(game)) << "the cow never walked";
    xdotool(game, "key Up sleep 0.08 " + focusOn(elsewhere));
    expectPausedOnReturn(game);
  });
}

// Off the hayloft's end the cow tumbles down to the yard; its cry comes
// early in the fall, which goes on for the best part of a second after it.
TEST_F(PauseHolds, WhileTheCowTumblesPausesOnceItIsDown) {
  play([&](DesktopSession& game, const std::string& elsewhere) {
    ASSERT_TRUE(walkInRoomOne(game)) << "the cow never walked";
    ASSERT_TRUE(game.waitForBar(kFallCry, kReachesThePond)) << "the cow never fell off the hayloft";
    xdotool(game, focusOn(elsewhere));
    expectPausedOnReturn(game);
  });
}

// `key` starts room 1 (anew); the player looks away a moment later, while
// it zooms in or drops the cow, and is back for the mission text, which waits
// as ever. Play then starts paused.
void lookAwayAsRoomOneStarts(const DesktopSession& game, const std::string& elsewhere, const char* key) {
  xdotool(game, std::string("key ") + key + " sleep 0.05 " + focusOn(elsewhere));
  xdotool(game, focusOn(game.window()));
  ASSERT_TRUE(game.waitForBar(kMission1)) << "room 1 did not start";
  EXPECT_TRUE(game.waitUntil([&] { return game.standsStill(); })) << "the mission text did not wait";
  EXPECT_TRUE(game.barShows(kMission1)) << "looking away answered the mission text";
  game.type({"space"});
}

TEST_F(PauseHolds, WhileTheFirstRoomZoomsInPausesThePlayAfterItsMission) {
  play([&](DesktopSession& game, const std::string& elsewhere) {
    ASSERT_TRUE(game.reachTitle());
    ASSERT_NO_FATAL_FAILURE(lookAwayAsRoomOneStarts(game, elsewhere, "F2"));
    expectPausedOnReturn(game);
  });
}

// Drowned in the pond: the key that answers "muuhuu *blub*" starts the room
// over, whose cow drops onto the hayloft again.
TEST_F(PauseHolds, WhileTheRoomStartsOverAfterADeathPausesThePlayThatFollows) {
  play([&](DesktopSession& game, const std::string& elsewhere) {
    ASSERT_TRUE(walkInRoomOne(game)) << "the cow never walked";
    ASSERT_TRUE(game.waitForBar(kDrowned, kReachesThePond)) << "the cow never drowned";
    ASSERT_NO_FATAL_FAILURE(lookAwayAsRoomOneStarts(game, elsewhere, "space"));
    expectPausedOnReturn(game);
  });
}

// A player at a key wait is there: the mission text, looked away from and
// back, still waits for its key, and the play after it is not paused.
TEST_F(PauseHolds, AtAMissionTextChangesNothing) {
  play([&](DesktopSession& game, const std::string& elsewhere) {
    ASSERT_TRUE(game.reachTitle());
    game.type({"F2"});
    ASSERT_TRUE(game.waitForBar(kMission1));
    ASSERT_TRUE(game.waitUntil([&] { return game.standsStill(); })) << "the mission text never stood";
    xdotool(game, focusOn(elsewhere));
    xdotool(game, focusOn(game.window()));
    EXPECT_TRUE(game.barShows(kMission1)) << "looking away answered the mission text";
    game.type({"space"});
    EXPECT_TRUE(game.waitUntil([&] { return !game.standsStill(); })) << "the cow does not walk";
    EXPECT_FALSE(game.barShows(kPaused)) << "a pause came of looking away at a key wait";
  });
}

// ---------------------------------------------------------------------------
// The owed pause's rules, in the test's own process
// ---------------------------------------------------------------------------

constexpr int kScancodeShift = 8;

bool playing = false;

// What the play loop does when it asks for a key: the key it reads, 0 for none.
int playStepKey() { return keypressed() ? readkey() >> kScancodeShift : 0; }

class OwedPause : public ::testing::Test {
 protected:
  // The rules alone: the desktop is not read here, where another test's
  // window on the same X server may take the keyboard from this one's at any
  // moment; and what its events left waiting before the test, a pause owed
  // among it, is taken first.
  void SetUp() override {
    pollKeyboardWith(nullptr);
    playing = true;
    answerInGameWith([] { return playing; });
    while (keypressed()) readkey();
  }
  void TearDown() override {
    noteWaitingForKey(false);
    pollKeyboardWith(pumpDesktop);
  }
};

TEST_F(OwedPause, OutlivesTheClearedKeysAndComesOnceAtTheNextStep) {
  keyboardFocusLost(false);
  clear_keybuf();  // a jump's, a fall's, a room's new start
  EXPECT_EQ(playStepKey(), KEY_PAUSE);
  EXPECT_EQ(playStepKey(), 0) << "one look away gave two pauses";
}

TEST_F(OwedPause, ComesAfterTheKeysPressedBeforeIt) {
  pressKey(KEY_LEFT);
  keyboardFocusLost(false);
  EXPECT_EQ(playStepKey(), KEY_LEFT);
  EXPECT_EQ(playStepKey(), KEY_PAUSE);
}

TEST_F(OwedPause, IsNothingWhenThePlayerLooksAwayAtAKeyWait) {
  noteWaitingForKey(true);
  keyboardFocusLost(true);
  playerLookedAway();  // the pad that played, pulled out at the wait
  noteWaitingForKey(false);
  EXPECT_FALSE(pauseOwed());
  EXPECT_EQ(playStepKey(), 0);
}

// A key wait that asks while a pause is owed gets only the player's key; the
// pause waits for the play after it.
TEST_F(OwedPause, IsNotTakenByAKeyWait) {
  keyboardFocusLost(false);
  noteWaitingForKey(true);
  EXPECT_FALSE(keypressed()) << "the pause answered a key wait";
  pressKey(KEY_SPACE);
  EXPECT_TRUE(keypressed());
  EXPECT_EQ(readkey() >> kScancodeShift, KEY_SPACE);
  noteWaitingForKey(false);
  EXPECT_EQ(playStepKey(), KEY_PAUSE);
}

// Off the play loop (the title screen, the credits) there is nothing to hold:
// the owed pause goes, and the next game does not start paused.
TEST_F(OwedPause, IsDroppedWhereNoGameIsPlayed) {
  keyboardFocusLost(false);
  playing = false;
  EXPECT_FALSE(keypressed());
  playing = true;
  EXPECT_EQ(playStepKey(), 0);
}

// The 900 ms of the goal's sound lie between play and the message: looking
// away then must not answer the message, which waits for the player's own key;
// the pause comes at the first step of the next room.
TEST(GoalReached, LookingAwayDuringTheGoalsSoundLeavesTheMessageWaitingForItsKey) {
  constexpr const char* kDone = "mission1 complete!!!";
  constexpr int kGoalSoundMs = 900;
  answerInGameWith([] { return level > 0 && gamecomplete != 1; });
  loadGame();
  enterRoom(1);
  bool lookedAway = false, messageWaited = false;
  int keyWaits = 0;
  // The waits answered by hand: nothing but the game may ask for keys here.
  useInstantWaits([&](WaitKind kind) {
    if (kind == WaitKind::Delay && lastWaitMs() == kGoalSoundMs && !lookedAway) {
      lookedAway = true;
      keyboardFocusLost(false);
    }
    if (kind != WaitKind::Key) return;
    if (keyWaits++ == 0) messageWaited = barShows(kDone);
    pressKey(KEY_SPACE, ' ');
  });
  missioncomplete();
  useRealWaits();
  ASSERT_TRUE(lookedAway) << "no wait of the goal's sound";
  EXPECT_TRUE(messageWaited) << "the message went before the player saw it";
  EXPECT_EQ(keyWaits, 2) << "the message and room 2's mission text";
  EXPECT_EQ(level, 2);
  EXPECT_EQ(playStepKey(), KEY_PAUSE) << "room 2 did not start paused";
}

}  // namespace
