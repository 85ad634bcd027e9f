// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The title loop and the play loop driven by keys, as a player would: a new
// game, the quit prompt with its answers in both loops, the help picture, and
// the title screen that comes back after a quit game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/key_script.h"
#include "support/in_process/harness.h"
#include "support/in_process/screen_probe.h"

namespace {

constexpr int kTitlePasses = 3;  // title passes before a key on the title screen
constexpr int kPlaySteps = 20;   // steps of the cow before a key during play

// From the title screen into room 1, its mission text answered.
Keys startGame() { return {{KEY_F2, afterRetraces(kTitlePasses)}, {KEY_ENTER}}; }

// Esc and yes: from play back to the title screen, or from the title screen out.
Keys quitDuringPlay() { return {{KEY_ESC, afterRetraces(kPlaySteps)}, {KEY_Y}}; }
// Each script ends with an Esc and a yes on the title screen, since that is what lets play()
// return.
Keys quitOnTitle() { return {{KEY_ESC, afterRetraces(kTitlePasses)}, {KEY_Y}}; }

int musicVolume() {
  int digital = 0, music = 0;
  // Allegro hands out both volumes in one call, the samples' first and the music's second.
  get_volume(&digital, &music);
  return music;
}

int sampleVolume() {
  int digital = 0, music = 0;
  get_volume(&digital, &music);
  return digital;
}

using GameLoop = GameTest;

TEST_F(GameLoop, F2StartsAGameInRoom1WithTheGameTuneAtFullVolume) {
  bool sawMission = false;
  // A look runs before its key takes effect, so this one still sees the title screen. Allegro
  // keeps midi_pos below 0 while no tune plays.
  Keys keys = {{KEY_F2, afterRetraces(kTitlePasses), [] { EXPECT_LT(midi_pos, 0) << "no tune before the game"; }},
               {KEY_ENTER, kAtKeyWait, [&] {
                  // Had the look never run, its checks would pass unseen; the flag tested after
                  // play() turns that into a failure.
                  sawMission = true;
                  EXPECT_EQ(level, 1);
                  EXPECT_EQ(startinglevel, 0);
                  EXPECT_GE(midi_pos, 0) << "the game tune plays";
                  EXPECT_EQ(sampleVolume(), gamevols);
                  EXPECT_EQ(musicVolume(), gamevolm);
                  EXPECT_EQ(tstory, 0);
                  EXPECT_EQ(ttext, 0);
                }}};
  // Two quits are needed: the first yes leads back to the title screen, the second ends the run.
  play(keys + quitDuringPlay() + quitOnTitle());
  EXPECT_TRUE(sawMission);
}

class QuitAnswer : public GameLoop, public ::testing::WithParamInterface<int> {};

// The same key answers both prompts, first in room 1 and then on the title screen.
TEST_P(QuitAnswer, ConfirmsInPlayBackToTheTitleAndOnTheTitleOut) {
  const int answer = GetParam();
  bool backOnTitle = false;
  Keys keys = startGame() +
              Keys{{KEY_ESC, afterRetraces(kPlaySteps)},
                   {answer, kAtKeyWait, [] { EXPECT_TRUE(barShows("really quit? (y/n)")); }},
                   {KEY_ESC, afterRetraces(kTitlePasses), [&] {
                      // Level 0 stands for the title screen; in the room it was 1.
                      backOnTitle = level == 0;
                      EXPECT_EQ(level, 0);
                    }},
                   {answer}};
  play(keys);
  EXPECT_TRUE(backOnTitle) << "a quit game returns to the title screen";
  EXPECT_EQ(gamecomplete, 0);
}

// All three keys mean yes, so a second Esc confirms the prompt that the first one opened.
INSTANTIATE_TEST_SUITE_P(Answers, QuitAnswer, ::testing::Values(KEY_Y, KEY_ENTER, KEY_ESC));

TEST_F(GameLoop, EscThenNDuringPlayLetsTheCowWalkOn) {
  int xAtEsc = 0, xAfterN = 0;
  Keys keys = startGame() +
              Keys{{KEY_ESC, afterRetraces(kPlaySteps), [&] { xAtEsc = wormx; }},
                   {KEY_N},
                   {KEY_ESC, afterRetraces(kPlaySteps), [&] {
                      // Read as many retraces after the no as xAtEsc was after the mission text.
                      xAfterN = wormx;
                      EXPECT_EQ(level, 1) << "still playing";
                      EXPECT_EQ(wormHeading, kHeadingRight);
                      EXPECT_EQ(dummyDir, 'r');
                    }},
                   {KEY_Y}} +
              quitOnTitle();
  play(keys);
  EXPECT_GT(xAtEsc, 10) << "the cow walked right from its start";
  // At speed 1 the cow covers about a pixel a step, so 20 steps should add about 20. Asking for
  // more than 10 leaves room for a few steps lost around the prompt.
  EXPECT_GT(xAfterN, xAtEsc + kPlaySteps / 2) << "and walked on after the no";
}

struct CowState {
  int heading, headingOld, speed;
  char lastMotion;
};

// Copies the globals while the game still runs, because quitting resets most of them before the
// checks after play() are made.
CowState cowNow() { return {wormHeading, wormHeadingold, wormSpeed, dummyOld}; }

struct ArrowCase {
  int key;
  CowState expected;  // walking right at speed 1, then this arrow
};

class ArrowAnswer : public GameLoop, public ::testing::WithParamInterface<ArrowCase> {};

// Two games run in one script. In the first the arrow answers the quit prompt, in the second it is
// pressed in plain play after the same number of steps, and both cows are looked at ten retraces
// later.
TEST_P(ArrowAnswer, DeclinesAndActsAsTheArrowDoesInPlay) {
  const int arrow = GetParam().key;
  CowState afterPrompt{}, afterPlain{};
  bool playingAfterPrompt = false;
  Keys keys = startGame() +
              Keys{{KEY_ESC, afterRetraces(kPlaySteps)},
                   {arrow},
                   {KEY_ESC, afterRetraces(10), [&] {
                      afterPrompt = cowNow();
                      // Stays false if the arrow confirmed the quit, as the level would then be 0.
                      playingAfterPrompt = level == 1;
                    }},
                   {KEY_Y}} +
              startGame() +
              Keys{{arrow, afterRetraces(kPlaySteps)}, {KEY_ESC, afterRetraces(10), [&] { afterPlain = cowNow(); }}, {KEY_Y}} +
              quitOnTitle();
  play(keys);
  EXPECT_TRUE(playingAfterPrompt) << "an arrow does not confirm the quit";
  // The fixed values are checked too, since two games that both ignored the arrow would still
  // agree with each other.
  const CowState& e = GetParam().expected;
  EXPECT_EQ(afterPrompt.heading, e.heading);
  EXPECT_EQ(afterPrompt.headingOld, e.headingOld);
  EXPECT_EQ(afterPrompt.speed, e.speed);
  EXPECT_EQ(afterPrompt.heading, afterPlain.heading);
  EXPECT_EQ(afterPrompt.headingOld, afterPlain.headingOld);
  EXPECT_EQ(afterPrompt.speed, afterPlain.speed);
  EXPECT_EQ(afterPrompt.lastMotion, afterPlain.lastMotion);
}

// Left against a walk to the right takes the speed from 1 to 0 and keeps the heading, and Right
// takes it to 2. Down turns the heading, keeps the speed and leaves right as the old heading.
INSTANTIATE_TEST_SUITE_P(
    Arrows, ArrowAnswer,
    ::testing::Values(ArrowCase{KEY_LEFT, {kHeadingRight, kHeadingRight, 0, 'r'}},  // brakes
                      ArrowCase{KEY_RIGHT, {kHeadingRight, kHeadingRight, 2, 'r'}},  // speeds up
                      ArrowCase{KEY_DOWN, {kHeadingDown, kHeadingRight, 1, 'r'}}));

// The prompt uses up F2 as a no. Had it gone on to the title loop, a game would have begun, with
// level 1 and its tune playing.
TEST_F(GameLoop, EscThenF2OnTheTitleStartsNothingAndTheNextKeyIsReadAsUsual) {
  Keys keys = {{KEY_ESC, afterRetraces(kTitlePasses)},
               {KEY_F2},
               {KEY_ESC, afterRetraces(kTitlePasses), [] {
                  EXPECT_EQ(level, 0);
                  EXPECT_LT(midi_pos, 0) << "no game tune";
                  EXPECT_FALSE(barShows("really quit? (y/n)"));
                }},
               {KEY_Y}};
  play(keys);
}

// The first Esc is spent on closing the help picture, and the one three passes later opens the
// prompt that Y confirms.
TEST_F(GameLoop, EscRightAfterTheHelpPictureAsksNothing) {
  // Had the first Esc asked, the second would confirm and leave Y unused.
  Keys keys = {{KEY_F1, afterRetraces(kTitlePasses)},
               {KEY_ESC},
               {KEY_ESC, afterRetraces(kTitlePasses), [] { EXPECT_EQ(dummyDir, 0); }},
               {KEY_Y}};
  play(keys);
}

// The key that ends the help picture is read only after one more title pass,
// so the password entry it opens stands over a story page, not over the help.
TEST_F(GameLoop, F4AfterTheHelpPictureOpensThePasswordOverTheStory) {
  bool looked = false;
  auto underTheEntry = [&] {
    looked = true;
    EXPECT_TRUE(barShows("[enter password]"));
    BITMAP* help = create_bitmap(kRoomW, kRoomH);
    clear_to_color(help, kColourBlack);
    // The sprite leaves out pixels of index 0, so the black laid down first shows through there,
    // as it must in the picture compared.
    draw_sprite(help, gameBitmap(kHelpPicture), 0, 0);
    EXPECT_FALSE(roomAreaShows(help)) << "the help picture is still under the entry";
    destroy_bitmap(help);
    // The first phase of the story: the first picture sliding down.
    const int tick = tstory - 1;
    BITMAP* page = create_bitmap(kRoomW, kRoomH);
    clear_to_color(page, kColourBlack);
    // The picture's lower edge stands at row tick: at tick 3 its top is at 3 minus its height and
    // just its last three rows show. The counter has already moved on when the entry opens, hence
    // the one taken off above.
    draw_sprite(page, intro01, 15, tick - intro01->h);
    EXPECT_TRUE(roomAreaShows(page)) << "story tick " << tick << " under the entry";
    destroy_bitmap(page);
  };
  Keys keys = Keys{{KEY_F1, afterRetraces(kTitlePasses)}, {KEY_F4}} + typed("wrongone");
  // Key 0 is F1 and key 1 is F4, so key 2 is the first letter typed, and its look runs while the
  // entry is open and still empty.
  keys[2].look = underTheEntry;
  // The eight letters fill the entry; Enter is the further key it takes before its verdict.
  play(keys + Keys{{KEY_ENTER}} + quitOnTitle());
  EXPECT_TRUE(looked);
}

TEST_F(GameLoop, AQuitGameReturnsToAFreshTitleScreenKeepingTheLastHeading) {
  // A pixel of the bottom row, outside the status bar and the room area, where the dots lie.
  // Drawing the dots again would wipe out the mark.
  constexpr int kMarkX = 0, kMarkY = kScreenH - 1, kMark = 99;
  bool checked = false;
  // The cow walks right at speed 1, so the first Left just stops it and the second turns it. The
  // old heading is then left, unlike the right that the title screen sets as the heading, so the
  // two can be told apart later.
  Keys keys = startGame() +
              Keys{{KEY_LEFT, afterRetraces(10)},  // brakes
                   {KEY_LEFT, afterRetraces(5)},   // turns left
                   {KEY_ESC, afterRetraces(10), [] {
                      EXPECT_EQ(wormHeadingold, kHeadingLeft);
                      putpixel(screen, kMarkX, kMarkY, kMark);
                    }},
                   {KEY_Y},
                   {KEY_ESC, afterRetraces(7), [&] {
                      checked = true;
                      EXPECT_EQ(wormSpeed, 0);
                      EXPECT_EQ(gravity, 1);
                      EXPECT_EQ(gravityh, 1);
                      EXPECT_EQ(zoomcheck, 1);
                      EXPECT_EQ(level, 0);
                      EXPECT_EQ(startinglevel, 0);
                      EXPECT_EQ(gamecomplete, 0);
                      EXPECT_EQ(dummyDir, 0);
                      EXPECT_EQ(dummyOld, 0);
                      EXPECT_EQ(wormx, 0);
                      EXPECT_EQ(wormy, 0);
                      EXPECT_EQ(wormFrame, 1);
                      EXPECT_EQ(wormHeading, kHeadingRight);
                      EXPECT_EQ(wormHeadingold, kHeadingLeft) << "kept from the game";
                      EXPECT_GE(tstory, 1);
                      // The look comes after 7 retraces of the title screen, one tick each at
                      // most, so a higher count would mean a story carried on from before.
                      EXPECT_LE(tstory, 7) << "the story starts from its first tick";
                      EXPECT_EQ(ttext, tstory);
                      EXPECT_TRUE(barShows("herdTrek"));
                      EXPECT_EQ(sampleVolume(), attrvols);
                      EXPECT_EQ(musicVolume(), attrvolm);
                      EXPECT_GE(midi_pos, 0) << "the title tune plays";
                      EXPECT_EQ(getpixel(screen, kMarkX, kMarkY), kMark)
                          << "the dots are not drawn again";
                    }},
                   {KEY_Y}};
  play(keys);
  EXPECT_TRUE(checked);
}

TEST_F(GameLoop, TheDotsAreTheUnseededGeneratorsAroundTheFrameAndRoom) {
  // Row 0 and the bottom rows lie outside the status bar and the room area.
  std::vector<int> row0, row479;
  Keys keys = {{KEY_ESC, afterRetraces(kTitlePasses), [&] {
                  for (int x = 0; x < kScreenW; x++) {
                    // The rows are copied during the look, while the title screen is still up.
                    row0.push_back(getpixel(screen, x, 0));
                    row479.push_back(getpixel(screen, x, kScreenH - 1));
                  }
                }},
               {KEY_Y}};
  play(keys);
  // The C library starts random() as if seeded with 1, so this replays the numbers the game drew.
  srandom(1);  // the state of a generator nobody seeded
  std::vector<int> dots;
  // One number is drawn for each pixel, row by row from the top, and a single bit of it decides
  // between a dot and black.
  for (int i = 0; i < kScreenW * kScreenH; i++) dots.push_back((random() & 4) ? kColourDots : 0);
  const std::vector<int> first(dots.begin(), dots.begin() + kScreenW);
  // The bottom row matches only if the rows above it used up exactly one number a pixel, so the
  // two rows together vouch for the order of the whole fill.
  const std::vector<int> last(dots.end() - kScreenW, dots.end());
  EXPECT_EQ(row0, first);
  EXPECT_EQ(row479, last);
}

}  // namespace
