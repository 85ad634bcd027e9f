// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The player's own keys: the bindings read from the settings file (a line
// of no key's name, a desktop's key, a key bound twice each refused alone),
// the key the game's key table is given for each key pressed, and the real
// game played with a command moved: it jumps and turns on the new keys, the
// old keys give no command but still answer a wait, and the password entry
// types letters whatever is bound.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/key_bindings.h"
#include "support/in_process/harness.h"
#include "support/real_run/cow_watch.h"
#include "support/real_run/desktop_game.h"

namespace {

// ---------------------------------------------------------------------------
// Reading the bindings
// ---------------------------------------------------------------------------

class KeptBindings : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = makeGameFolder();
    settings_ = settingsFolderOf(folder_) + "/settings";
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  }

  // The bindings a settings file of this text gives, and what was said.
  KeyBindings read(const std::string& text) {
    std::ofstream(settings_) << text;
    ::testing::internal::CaptureStderr();
    const KeyBindings bindings = keptKeyBindings();
    said_ = ::testing::internal::GetCapturedStderr();
    return bindings;
  }

  std::string folder_, settings_, said_;
};

int keyOf(const KeyBindings& bindings, Command command) { return boundKey(bindings, command); }

struct ReadCase {
  const char* name;
  const char* text;
  Command command;
  int key;             // the command's key afterwards
  const char* saying;  // a piece of what is said on stderr, "" for nothing
};

// A refused key is said once a run: each refusal here is of a key of its own.
const ReadCase kReadCases[] = {
    {"a key by its name", "key-jump = SPACE\n", Command::Jump, KEY_SPACE, ""},
    {"names in any case", "key-jump = space\n", Command::Jump, KEY_SPACE, ""},
    {"a letter", "key-left = A\n", Command::TurnLeft, KEY_A, ""},
    {"an unknown name: the default", "key-jump = BANANA\n", Command::Jump, KEY_UP,
     "settings line 1: key-jump = BANANA is not the name of a key; using UP"},
    {"M is the sound's", "# mine\nkey-mission = M\n", Command::Mission, KEY_F3, "settings line 2: key-mission = M"},
    {"F11 is the window's", "key-help = F11\n", Command::Help, KEY_F1, "key-help = F11"},
    {"a modifier alone", "key-down = LSHIFT\n", Command::LookDown, KEY_DOWN, "key-down = LSHIFT"},
    {"another command's own key", "key-quit = LEFT\n", Command::Quit, KEY_ESC,
     "key-quit = LEFT is already the key of turn left; using ESC"},
    {"a key bound twice: the later line gives way", "key-new-game = A\nkey-right = A\n", Command::TurnRight,
     KEY_RIGHT, "settings line 2: key-right = A"},
    {"the earlier line keeps it", "key-new-game = A\nkey-right = A\n", Command::NewGame, KEY_A, ""},
    {"another's key once it moved", "key-jump = LEFT\nkey-left = A\n", Command::Jump, KEY_LEFT, ""},
    {"two commands swapped", "key-jump = DOWN\nkey-down = UP\n", Command::LookDown, KEY_UP, ""},
    {"no key lines: the game's own table", "music = 50\n", Command::Pause, KEY_PAUSE, ""},
};

TEST_F(KeptBindings, EachLineIsReadOrRefusedAlone) {
  for (const ReadCase& c : kReadCases) {
    const KeyBindings bindings = read(c.text);
    EXPECT_EQ(keyOf(bindings, c.command), c.key) << c.name;
    if (*c.saying) {
      EXPECT_NE(said_.find(c.saying), std::string::npos) << c.name << ": said " << said_;
    }
    // Whatever was refused, no key gives two commands.
    for (const CommandBinding& b : kCommandBindings) {
      const CommandBinding* onItsKey = commandOnKey(bindings, keyOf(bindings, b.command));
      ASSERT_NE(onItsKey, nullptr) << c.name;
      EXPECT_EQ(onItsKey->command, b.command) << c.name << ": " << b.label;
    }
  }
}

TEST_F(KeptBindings, TheLinesOfABindingReadBackAsIt) {
  KeyBindings mine = defaultKeyBindings();
  for (const auto& [command, key] : std::vector<std::pair<Command, int>>{
           {Command::Jump, KEY_SPACE}, {Command::TurnLeft, KEY_A}, {Command::TurnRight, KEY_D},
           {Command::Pause, KEY_P}, {Command::Quit, KEY_Q}, {Command::Help, KEY_1_PAD}})
    for (std::size_t i = 0; i < kCommandCount; i++)
      if (kCommandBindings[i].command == command) mine[i] = key;
  std::string text;
  for (const auto& [key, value] : keyBindingLines(mine)) text += key + " = " + value + "\n";
  EXPECT_EQ(read(text), mine) << text;
  EXPECT_EQ(said_, "");
}

TEST(KeyNames, AreTheLibrarysKeyNamesWithoutTheirPrefix) {
  EXPECT_STREQ(keyName(KEY_SPACE), "SPACE");
  EXPECT_STREQ(keyName(KEY_A), "A");
  EXPECT_STREQ(keyName(KEY_F1), "F1");
  EXPECT_STREQ(keyName(KEY_PAUSE), "PAUSE");
  EXPECT_EQ(keyName(0), nullptr);
  EXPECT_EQ(keyNamed("LEFT"), KEY_LEFT);
  EXPECT_EQ(keyNamed("ENTER_PAD"), KEY_ENTER_PAD);
  EXPECT_EQ(keyNamed(""), 0);
  EXPECT_EQ(keyNamed("SPACE "), 0);
  EXPECT_EQ(keyNamed("KEY_SPACE"), 0);
}

// ---------------------------------------------------------------------------
// The key the game's key table is given
// ---------------------------------------------------------------------------

TEST(KeyForTheGame, ABoundKeyGivesItsCommandsOwnKeyAndTheOldKeyNone) {
  KeyBindings bindings = defaultKeyBindings();
  for (std::size_t i = 0; i < kCommandCount; i++) {
    if (kCommandBindings[i].command == Command::Jump) bindings[i] = KEY_SPACE;
    if (kCommandBindings[i].command == Command::TurnLeft) bindings[i] = KEY_A;
  }
  const struct {
    int pressed, given;
  } cases[] = {
      {KEY_SPACE, KEY_UP},  {KEY_A, KEY_LEFT},   {KEY_UP, kKeyOfNoCommand}, {KEY_LEFT, kKeyOfNoCommand},
      {KEY_RIGHT, KEY_RIGHT}, {KEY_ESC, KEY_ESC}, {KEY_Y, KEY_Y},            {KEY_Z, KEY_Z},
  };
  for (const auto& c : cases) EXPECT_EQ(keyForTheGame(bindings, c.pressed), c.given) << "key " << c.pressed;
  for (const CommandBinding& b : kCommandBindings)
    EXPECT_NE(kKeyOfNoCommand, b.defaultKey) << "the key of no command is " << b.label << "'s";
}

// ---------------------------------------------------------------------------
// The real game with keys of the player's
// ---------------------------------------------------------------------------

constexpr const char* kMission1 = "mission1 (barnyard) - enter the gate to the c-dimension";

DesktopLaunch withSettings(const std::string& text) {
  DesktopLaunch launch;
  launch.args = {"--scale", "1"};
  launch.folder = makeGameFolder();
  std::ofstream(settingsFolderOf(launch.folder) + "/settings") << text;
  return launch;
}

struct PlayCase {
  const char* name;
  const char* settings;
  const char* jumpKey, *otherJumpKey;  // the key that jumps, and one that must not
  const char* leftKey, *otherLeftKey;
};

const PlayCase kPlayCases[] = {
    {"SpaceAndA", "key-jump = SPACE\nkey-left = A\n", "space", "Up", "a", "Left"},
    {"Defaults", "# no keys of mine\n", "Up", "space", "Left", "a"},
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class PlayedWith : public ::testing::TestWithParam<PlayCase> {};

// The cow walks right; the old left key leaves it walking right, the new one
// brakes it and then turns it; the key that no longer jumps leaves it on the
// ground, the jump key lifts it.
TEST_P(PlayedWith, TheCowJumpsAndTurnsOnTheBoundKeysAlone) {
  const PlayCase& c = GetParam();
  const GameRun run = runOnDesktop(withSettings(c.settings), [&](DesktopSession& game) {
    ASSERT_TRUE(playRoomOne(game, "c"));
    const CowOnKeys cow = tryTheCow(game, {c.jumpKey, c.otherJumpKey, c.leftKey, c.otherLeftKey});
    ASSERT_TRUE(cow.walked) << "the cow does not walk right";
    EXPECT_FALSE(cow.otherLeftTurned) << c.otherLeftKey << " turned the cow";
    EXPECT_TRUE(cow.leftTurned) << c.leftKey << " did not turn the cow";
    EXPECT_FALSE(cow.otherJumpJumped) << c.otherJumpKey << " jumped";
    EXPECT_TRUE(cow.jumped) << c.jumpKey << " did not jump";
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayedWith, ::testing::ValuesIn(kPlayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// While a password is typed every key is its letter: A (turn left here) and
// P (the pause, moved to Space) type "a" and "p".
TEST(BoundKeys, InThePasswordEntryAreTheirLetters) {
  const GameRun run = runOnDesktop(withSettings("key-left = A\nkey-pause = SPACE\nkey-jump = G\n"),
                                   [&](DesktopSession& game) {
                                     ASSERT_TRUE(game.reachTitle());
                                     game.type({"F4"});
                                     ASSERT_TRUE(game.waitForBar("[enter password]"));
                                     game.type({"g", "l", "i", "m", "p", "s", "e", "s"});
                                     EXPECT_TRUE(game.waitForBar("glimpses"));
                                     game.type({"Return"});
                                     EXPECT_TRUE(game.waitForBar("mission5 (glimpses) - board the rocketship"));
                                   });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// The old key of a moved command gives no command, yet answers a wait for
// any key: here the mission text.
TEST(BoundKeys, TheKeyACommandMovedFromStillAnswersAWait) {
  const GameRun run = runOnDesktop(withSettings("key-jump = SPACE\n"), [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    game.type({"F2"});
    ASSERT_TRUE(game.waitForBar(kMission1));
    game.type({"Up"});
    EXPECT_TRUE(game.waitUntil([&] { return !game.barShows(kMission1); })) << "Up did not answer the mission text";
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

}  // namespace
