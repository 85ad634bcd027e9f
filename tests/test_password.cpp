// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Password entry from the title screen: each room's password starts a game in
// that room; near misses, an arrow key in the entry and the joke are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/key_script.h"
#include "support/in_process/harness.h"
#include "support/in_process/screen_probe.h"

namespace {

// Each test builds one key script, from F4 on the title to the Esc and Y that leave it, and hands
// it whole to play(). The checks ride on single keys as callbacks, so they read the bar, level,
// startinglevel and midi_pos while the game is still running. Local flags set in those callbacks
// are tested once play() returns.
constexpr int kTitlePasses = 3;


Keys quitOnTitle() { return {{KEY_ESC, afterRetraces(kTitlePasses)}, {KEY_Y}}; }

using Password = GameTest;

struct RoomPassword {
  const char* text;
  int room;
};

class RoomPasswords : public Password, public ::testing::WithParamInterface<RoomPassword> {};

TEST_P(RoomPasswords, StartsAGameInItsRoom) {
  const RoomPassword& p = GetParam();
  bool started = false;
  // Enter comes twice: the first submits the entry, the second answers the mission text. Esc and Y
  // then leave the room, and quitOnTitle() needs its own pair to leave the title.
  Keys keys = Keys{{KEY_F4, afterRetraces(kTitlePasses)}} + typed(p.text) +
              Keys{{KEY_ENTER, kAtKeyWait, [&] { EXPECT_TRUE(barShows(p.text)); }},
                   {KEY_ENTER, kAtKeyWait, [&] {  // the room's mission text
                      // Without this flag a script that never got to the mission text would skip
                      // the checks below and still pass.
                      started = true;
                      EXPECT_EQ(level, p.room);
                      // One less than the room: silo7272 gives level 2 and startinglevel 1.
                      EXPECT_EQ(startinglevel, p.room - 1);
                      EXPECT_GE(midi_pos, 0) << "a tune plays";
                    }},
                   {KEY_ESC, afterRetraces(2)},
                   {KEY_Y, kAtKeyWait, [] { EXPECT_EQ(level, GetParam().room) << "still in the room"; }}} +
              quitOnTitle();
  play(keys);
  EXPECT_TRUE(started);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomPasswords,
                         ::testing::Values(RoomPassword{"barnyard", 1}, RoomPassword{"silo7272", 2},
                                           RoomPassword{"haybales", 3}, RoomPassword{"buzzbuzz", 4},
                                           RoomPassword{"glimpses", 5},
                                           RoomPassword{"revealed", 6}));

struct Refused {
  const char* name;
  Keys entry;         // the eight keys
  const char* shown;  // what the bar shows after them
};

// The last key has the same key code as in the right password; only its character differs, so case
// alone decides.
Keys withCapitalAtEnd() {
  Keys keys = typed("barnyar");
  keys.push_back({KEY_D, kAtKeyWait, {}, 'D'});
  return keys;
}

// Four letters, the arrow and three letters make eight keys. The arrow's character is 0, which
// ends the text, so the bar shows barn although ard follows.
Keys withArrow() { return typed("barn") + Keys{{KEY_LEFT, kAtKeyWait, {}, 0}} + typed("ard"); }

class RefusedEntry : public Password, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedEntry, SaysIncorrectAndTheTitleScreenGoesOn) {
  const Refused& r = GetParam();
  bool lookedBack = false;
  Keys keys = Keys{{KEY_F4, afterRetraces(kTitlePasses)}} + r.entry +
              Keys{{KEY_ENTER, kAtKeyWait, [&] { EXPECT_TRUE(barShows(r.shown)); }},
                   {KEY_ESC, afterRetraces(kTitlePasses), [&] {
                      lookedBack = true;
                      EXPECT_TRUE(barShows("password incorrect"));
                      EXPECT_EQ(level, 0);
                      EXPECT_EQ(startinglevel, 0);
                      // Allegro keeps midi_pos negative while no tune plays.
                      EXPECT_LT(midi_pos, 0) << "no game was started";
                    }},
                   {KEY_Y}};
  // The count runs on across waits, so it is read before play() and only the difference is judged.
  const long delays = waitsDone(WaitKind::Delay);
  play(keys);
  EXPECT_TRUE(lookedBack);
  EXPECT_GE(waitsDone(WaitKind::Delay) - delays, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedEntry,
    ::testing::Values(Refused{"OneCapital", withCapitalAtEnd(), "barnyarD"},
                      Refused{"AnArrowEndsTheText", withArrow(), "barn"},
                      Refused{"Misspelt", typed("barnyarb"), "barnyarb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Password, TheJokeShowsItsPictureAndMessageThenIsIncorrect) {
  bool sawJoke = false, sawVerdict = false;
  Keys keys = Keys{{KEY_F4, afterRetraces(kTitlePasses)}} + typed("skeptic9") +
              Keys{{KEY_ENTER},
                   {KEY_SPACE, kAtKeyWait, [&] {
                      sawJoke = true;
                      EXPECT_TRUE(barShows("I belive we have an X-Files fanatic here!"));
                      BITMAP* expected = create_bitmap(kRoomW, kRoomH);
                      // A new bitmap's contents are undefined and draw_sprite skips transparent
                      // pixels, so those must be set to 0 first.
                      clear_to_color(expected, 0);
                      draw_sprite(expected, gameBitmap(kJokePicture), 0, 0);
                      EXPECT_TRUE(roomAreaShows(expected)) << "the joke picture in the room area";
                      destroy_bitmap(expected);
                    }},
                   {KEY_ESC, afterRetraces(1), [&] {
                      sawVerdict = true;
                      EXPECT_TRUE(barShows("password incorrect"));
                      EXPECT_EQ(level, 0);
                    }},
                   {KEY_Y}};
  play(keys);
  // Two flags, because the picture and the verdict are checked at different keys and either could
  // be missed alone.
  EXPECT_TRUE(sawJoke);
  EXPECT_TRUE(sawVerdict);
}

}  // namespace
