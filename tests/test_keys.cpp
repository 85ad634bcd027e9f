// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Keys become command letters: the key table with its guards and toggles,
// the braking and speeding arrows, and the heading that follows the letter.
#include <gtest/gtest.h>

#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"

namespace {

// Each test puts the game's globals into a known state, queues a key with pressKey and calls
// directWorm once per key to turn it into a letter. The checks then read back dummyDir, dummyOld,
// wormSpeed and the two headings. Nothing resets these globals between tests or table rows, so
// each sets what its result depends on before the first key.
constexpr int kTitle = 0;  // level and startinglevel on the title screen
// Resolved to the row's entry letter in KeyTable: the pause row on the title screen enters with
// 'h' and so expects 'h'.
constexpr char kSame = '=';  // the letter is expected to stay as it was

struct KeyCase {
  const char* name;
  int key;
  char before;     // dummyDir on entry
  // Matters when the entry letter is not a motion letter: 's' with 'l' here falls back to 'l' on
  // the second pause. A motion letter on entry wins over it, so the space row keeps 'r' although
  // this holds 'l'.
  char lastMotion; // dummyOld on entry
  int level;
  // Equal to level until a game is under way: with 3 and 3, F2 still gives 'g', while with level 2
  // and 0 it changes nothing.
  int startinglevel;
  int speed;       // wormSpeed on entry
  char after;      // dummyDir afterwards, or kSame
  // Stays within 0 to 2. An arrow along the walk adds one up to 2, the opposite arrow takes one
  // off, and turning from 0 sets off at 1.
  int speedAfter;
  // 0 is left, 1 right, 2 down and 3 up. It also follows a letter brought back by a toggle, as
  // when the second pause restores 'l' and gives 0.
  int heading;     // wormHeading afterwards
  // Keeps the last sideways heading: down from a walk to the right gives heading 2 but leaves this
  // at 1.
  int headingOld;  // wormHeadingold afterwards
};

// Every case starts facing right after walking right (heading 1, old 1).
const KeyCase kCases[] = {
    // name                                  key        before old  lvl st spd  after  spd hd old
    {"left from standing sets off left",      KEY_LEFT,  0,   0,   1, 0, 0,   'l',   1,  0, 0},
    {"right while walking right speeds up",   KEY_RIGHT, 'r', 'r', 1, 0, 1,   'r',   2,  1, 1},
    {"right at speed 2 stays at 2",           KEY_RIGHT, 'r', 'r', 1, 0, 2,   'r',   2,  1, 1},
    {"left brakes a cow walking right at 1",  KEY_LEFT,  'r', 'l', 1, 0, 1,   'r',   0,  1, 1},
    {"left brakes a cow walking right at 2",  KEY_LEFT,  'r', 0,   1, 0, 2,   'r',   1,  1, 1},
    {"left at speed 0 turns the cow",         KEY_LEFT,  'r', 'r', 1, 0, 0,   'l',   1,  0, 0},
    {"right brakes a cow walking left",       KEY_RIGHT, 'l', 'r', 1, 0, 2,   'l',   1,  0, 0},
    {"left after a non-motion letter: no speed change", KEY_LEFT, 'c', 0, 1, 0, 1, 'l', 1, 0, 0},
    {"down turns the heading only",           KEY_DOWN,  'r', 0,   1, 0, 1,   'd',   1,  2, 1},
    {"up turns the heading only",             KEY_UP,    'r', 0,   1, 0, 2,   'u',   2,  3, 1},
    {"esc asks to quit",                      KEY_ESC,   'r', 0,   1, 0, 1,   'q',   1,  1, 1},
    {"esc after the help picture gives 0",    KEY_ESC,   'h', 'r', 0, 0, 0,   0,     0,  1, 1},
    {"esc as the answer to the quit prompt",  KEY_ESC,   0,   'r', 1, 0, 1,   'q',   1,  1, 1},
    {"pause during a game",                   KEY_PAUSE, 'r', 0,   2, 0, 1,   's',   1,  1, 1},
    {"second pause gives the motion letter",  KEY_PAUSE, 's', 'l', 2, 0, 1,   'l',   1,  0, 0},
    {"pause on the title screen: unchanged",  KEY_PAUSE, 'h', 'r', kTitle, kTitle, 0, kSame, 0, 1, 1},
    {"c",                                     KEY_C,     'r', 0,   1, 0, 1,   'c',   1,  1, 1},
    {"f1 shows help",                         KEY_F1,    0,   0,   0, 0, 0,   'h',   0,  1, 1},
    {"second f1 gives the motion letter",     KEY_F1,    'h', 'l', 0, 0, 0,   'l',   0,  0, 0},
    {"f2 on the title screen",                KEY_F2,    0,   0,   0, 0, 0,   'g',   0,  1, 1},
    {"f2 after a password, same level",       KEY_F2,    0,   0,   3, 3, 0,   'g',   0,  1, 1},
    {"f2 during a game: unchanged",           KEY_F2,    'r', 0,   2, 0, 1,   kSame, 1,  1, 1},
    {"f3 during a game",                      KEY_F3,    'r', 0,   4, 3, 1,   'm',   1,  1, 1},
    {"second f3 gives the motion letter",     KEY_F3,    'm', 'r', 4, 3, 1,   'r',   1,  1, 1},
    {"f3 on the title screen: unchanged",     KEY_F3,    'h', 0,   0, 0, 0,   kSame, 0,  1, 1},
    {"f4 on the title screen",                KEY_F4,    0,   0,   0, 0, 0,   'p',   0,  1, 1},
    {"second f4 gives 0",                     KEY_F4,    'p', 'l', 0, 0, 0,   0,     0,  1, 1},
    {"f4 during a game: unchanged",           KEY_F4,    'l', 0,   1, 0, 1,   kSame, 1,  0, 0},
    {"y",                                     KEY_Y,     'q', 0,   1, 0, 1,   'y',   1,  1, 1},
    {"n",                                     KEY_N,     'q', 0,   1, 0, 1,   'n',   1,  1, 1},
    {"enter",                                 KEY_ENTER, 'q', 0,   1, 0, 1,   'e',   1,  1, 1},
    {"a key without a row gives the motion letter", KEY_A, 'h', 'l', 0, 0, 0, 'l',   0,  0, 0},
    {"space during a walk keeps the walk",    KEY_SPACE, 'r', 'l', 1, 0, 2,   'r',   2,  1, 1},
};

// Only 'l' on entry makes the cow face left. Any other letter, 0 included, starts it facing right,
// which is why rows that leave the heading alone expect 1, 1.
void setUp(const KeyCase& c) {
  dummyDir = c.before;
  dummyOld = c.lastMotion;
  level = c.level;
  startinglevel = c.startinglevel;
  wormSpeed = c.speed;
  // The braking rows depend on which way the cow walked; match the letter.
  wormHeading = wormHeadingold = c.before == 'l' ? kHeadingLeft : kHeadingRight;
}

TEST(Keys, KeyTable) {
  for (const KeyCase& c : kCases) {
    setUp(c);
    pressKey(c.key);
    directWorm();
    const char expected = c.after == kSame ? c.before : c.after;
    EXPECT_EQ(dummyDir, expected) << c.name;
    EXPECT_EQ(wormSpeed, c.speedAfter) << c.name;
    EXPECT_EQ(wormHeading, c.heading) << c.name;
    EXPECT_EQ(wormHeadingold, c.headingOld) << c.name;
    // A key left in the buffer would be read by the next row's directWorm and spoil that row's
    // result.
    EXPECT_FALSE(keypressed()) << c.name << ": exactly one key is read";
  }
}

// dummyOld is seeded with a value that differs from the expected outcome: 0 where the letter must
// be stored, 'u' where nothing may overwrite it.
TEST(Keys, OnlyMotionLettersAreRemembered) {
  const char motion[] = {'l', 'r', 'u', 'd'};
  for (char letter : motion) {
    dummyDir = letter;
    dummyOld = 0;
    pressKey(KEY_C);
    directWorm();
    EXPECT_EQ(dummyOld, letter);
  }
  const char others[] = {0, 'q', 's', 'c', 'h', 'g', 'm', 'p', 'y', 'n', 'e'};
  for (char letter : others) {
    dummyDir = letter;
    dummyOld = 'u';
    level = startinglevel = 0;
    pressKey(KEY_Y);
    directWorm();
    // Printed as a number because the list includes 0, which has no visible character.
    EXPECT_EQ(dummyOld, 'u') << "letter " << int(letter);
  }
}

TEST(Keys, ShiftCtrlAndCapsLockChangeNothing) {
  const int characters[] = {'y', 'Y', 25 /* ctrl-y */, 0};
  for (int ascii : characters) {
    // Set again for each character, since the 'y' from the previous pass would otherwise satisfy
    // the check by itself.
    dummyDir = 'q';
    pressKey(KEY_Y, ascii);
    directWorm();
    EXPECT_EQ(dummyDir, 'y') << "character " << ascii;
  }
}

// State carries from key to key, and only the letter after the last one is compared. For example,
// F1, Esc, Esc goes 'h', then 0, then 'q'.
struct Sequence {
  const char* name;
  std::vector<int> keys;
  char letter;
};

TEST(Keys, TogglesOnTheTitleScreen) {
  const Sequence sequences[] = {
      {"f1 twice", {KEY_RIGHT, KEY_F1, KEY_F1}, 'r'},
      {"esc after f1", {KEY_F1, KEY_ESC}, 0},
      {"esc after f1, then esc", {KEY_F1, KEY_ESC, KEY_ESC}, 'q'},
      {"f4 twice", {KEY_F4, KEY_F4}, 0},
      {"f1, pause: the help letter stays", {KEY_F1, KEY_PAUSE}, 'h'},
      {"f1, f3: the help letter stays", {KEY_F1, KEY_F3}, 'h'},
      {"f1, another key: the help letter ends", {KEY_LEFT, KEY_F1, KEY_A}, 'l'},
  };
  for (const Sequence& s : sequences) {
    // Without this a leftover 'h' from one sequence would make the next one's F1 close the help
    // instead of opening it.
    dummyDir = dummyOld = 0;
    level = startinglevel = 0;
    wormSpeed = 0;
    for (int key : s.keys) {
      pressKey(key);
      directWorm();
    }
    EXPECT_EQ(dummyDir, s.letter) << s.name;
  }
}

TEST(Keys, BrakingThenTurning) {
  level = 1;
  dummyDir = 'r';
  dummyOld = 'r';
  wormSpeed = 1;
  wormHeading = wormHeadingold = kHeadingRight;

  // At speed 1 the opposite arrow only brakes to 0, so letter and heading still point right.
  pressKey(KEY_LEFT);
  directWorm();
  EXPECT_EQ(wormSpeed, 0);
  EXPECT_EQ(dummyDir, 'r');
  EXPECT_EQ(wormHeading, kHeadingRight);

  // The same key now finds speed 0, so it turns the cow and sets it off at 1.
  pressKey(KEY_LEFT);
  directWorm();
  EXPECT_EQ(wormSpeed, 1);
  EXPECT_EQ(dummyDir, 'l');
  EXPECT_EQ(wormHeading, kHeadingLeft);
  EXPECT_EQ(wormHeadingold, kHeadingLeft);
}

TEST(Keys, ArrowsOnTheTitleScreenAreRemembered) {
  level = startinglevel = 0;
  dummyDir = dummyOld = 0;
  // The left arrow only sets dummyDir. Its 'l' reaches dummyOld in the following directWorm call,
  // so a second key is needed to see it remembered.
  for (int key : {KEY_LEFT, KEY_F2}) {
    pressKey(key);
    directWorm();
  }
  EXPECT_EQ(dummyDir, 'g');
  EXPECT_EQ(dummyOld, 'l');
}

}  // namespace
