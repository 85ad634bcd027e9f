// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Keyboards of other countries, through the real binary under Xvfb: the X
// server's layout set with setxkbmap before the game starts, keys typed by
// xdotool by the symbol they are labelled with in that layout. Letters are
// the ones on the keys' labels, Shift gives the layout's shifted character,
// the keypad types digits with Num Lock, and the commands of letter keys (Y
// at the quit prompt, P) follow the label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rooms.h"
#include "support/in_process/harness.h"
#include "support/real_run/desktop_game.h"

namespace {

constexpr const char* kEnterPassword = "[enter password]";
constexpr const char* kQuitPrompt = "really quit? (y/n)";
constexpr const char* kPaused = "paused";

struct Layout {
  const char* name;
  const char* setxkbmap;  // the arguments that set it
};

const Layout kLayouts[] = {
    {"Qwertz", "de"},
    {"Azerty", "fr"},
    {"Dvorak", "us -variant dvorak"},
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

// The picture at 1 x (where the status bar reads back), on a desktop whose
// keyboard has this layout.
DesktopLaunch onLayout(const std::string& setxkbmap) {
  DesktopLaunch launch;
  launch.args = {"--scale", "1"};
  launch.prepare = [setxkbmap](const std::string& display) {
    ASSERT_EQ(runCommand("DISPLAY=" + display + " setxkbmap " + setxkbmap), 0) << "setxkbmap " << setxkbmap;
  };
  return launch;
}

// xdotool's names of the keys that type `text`: a letter or a digit is its
// own keysym's name.
std::vector<std::string> keysTyping(const std::string& text) {
  std::vector<std::string> keys;
  for (char c : text) keys.emplace_back(1, c);
  return keys;
}

std::string missionOf(int room) {
  std::string text(roomRow(room).mission);
  text.replace(text.find("%s"), 2, roomRow(room).password);
  return text;
}

// Still in the room, not back on the title: F3 shows the mission again
// (space goes on), where on the title it does nothing.
bool stillInRoomOne(const DesktopSession& game) {
  game.type({"F3"});
  const bool shown = game.waitForBar(missionOf(1).c_str(), 5);
  game.type({"space"});
  return shown;
}

// From a room's play back to the title screen, as a player quits.
void quitToTheTitle(const DesktopSession& game) {
  game.type({"Escape"});
  ASSERT_TRUE(game.waitForBar(kQuitPrompt));
  game.type({"y"});
  ASSERT_TRUE(game.waitUntil([&] { return showsTheTitle(game.capture()); }))
      << "y at the quit prompt did not go back to the title";
}

class OnLayout : public ::testing::TestWithParam<Layout> {};

// Each password typed on the keys labelled with its letters starts its room;
// on AZERTY the digits of "silo7272" need Shift, which xdotool presses as a
// player does. In the first room P, wherever the layout has it, pauses.
TEST_P(OnLayout, EveryRoomPasswordTypedByItsLabelsStartsItsRoom) {
  const GameRun run = runOnDesktop(onLayout(GetParam().setxkbmap), [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    for (int room = 1; room <= kRooms; room++) {
      const std::string password = roomRow(room).password;
      game.type({"F4"});
      ASSERT_TRUE(game.waitForBar(kEnterPassword)) << "room " << room;
      game.type(keysTyping(password));
      ASSERT_TRUE(game.waitForBar(password.c_str())) << "the entry does not read " << password;
      game.type({"space"});
      ASSERT_TRUE(game.waitForBar(missionOf(room).c_str())) << password << " started no room " << room;
      game.type({"space"});
      if (room == 1) {
        ASSERT_TRUE(cowWalks(game));
        game.type({"p"});
        ASSERT_TRUE(game.waitForBar(kPaused)) << "the key labelled P did not pause";
        game.type({"Right"});
        ASSERT_TRUE(game.waitUntil([&] { return !game.barShows(kPaused); }));
      }
      ASSERT_NO_FATAL_FAILURE(quitToTheTitle(game));
    }
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Keyboards, OnLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Keypad, WithNumLockItsDigitsTypeThePassword) {
  const GameRun run = runOnDesktop(onLayout("us"), [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    game.type({"Num_Lock"});
    game.type({"F4"});
    ASSERT_TRUE(game.waitForBar(kEnterPassword));
    game.type({"s", "i", "l", "o", "KP_7", "KP_2", "KP_7", "KP_2"});
    EXPECT_TRUE(game.waitForBar("silo7272")) << "the keypad typed no digits";
    game.type({"space"});
    EXPECT_TRUE(game.waitForBar(missionOf(2).c_str()));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// On a German keyboard Y sits where a US keyboard has Z: the key labelled Y
// confirms, the one labelled N (and Z) declines and the cow walks on.
TEST(Qwertz, TheKeyLabelledYConfirmsTheQuitPromptAndNDeclines) {
  const GameRun run = runOnDesktop(onLayout("de"), [&](DesktopSession& game) {
    ASSERT_TRUE(playRoomOne(game));
    for (const char* no : {"n", "z"}) {
      game.type({"Escape"});
      ASSERT_TRUE(game.waitForBar(kQuitPrompt));
      game.type({no});
      EXPECT_TRUE(game.waitUntil([&] { return !game.barShows(kQuitPrompt); })) << no << " left the prompt standing";
      EXPECT_TRUE(cowWalks(game)) << no << " did not let the cow walk on";
      EXPECT_TRUE(stillInRoomOne(game)) << no << " confirmed the quit";
    }
    ASSERT_NO_FATAL_FAILURE(quitToTheTitle(game));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

}  // namespace
