// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The rooms reached, kept in the settings folder's file "rooms": each room
// once, in order, whatever the file held before, and never half a file.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rooms_reached.h"
#include "support/in_process/harness.h"
#include "support/real_run/game_process.h"

namespace {

class RoomsReached : public ::testing::Test {
 protected:
  void SetUp() override {
    // A home whose .config does not exist yet, as on a fresh machine.
    setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
  }
  std::string folder() const { return home_ + "/.config/herdtrek"; }
  std::string file() const { return folder() + "/rooms"; }
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder().c_str())) {
      while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
      closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void write(const std::string& text) {
    mkdir((home_ + "/.config").c_str(), 0755);
    mkdir(folder().c_str(), 0755);
    std::ofstream(file()) << text;
  }
  std::string home_ = makeGameFolder({"game.dat", "music.dat", "sfx.dat", "intro.dat", "credit.dat"});
};

TEST_F(RoomsReached, NoneBeforeTheFirstMission) { EXPECT_TRUE(roomsReached().empty()); }

TEST_F(RoomsReached, EachRoomOnceInOrderWhateverOrderTheyCameIn) {
  for (int room : {3, 1, 3, 2, 1}) noteRoomReached(room);
  EXPECT_EQ(roomsReached(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(readFile(file()), "1\n2\n3\n");
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"rooms"}) << "a temporary is left behind";
}

// A temporary a crashed game left, read-only or a folder, takes no name a
// later game needs, and a link at the file's place keeps its target's list.
TEST_F(RoomsReached, WhatACrashOrThePlayerLeftBesideItDoesNotStopTheList) {
  write("1\n");
  mkdir((folder() + "/rooms.new").c_str(), 0755);
  std::ofstream(folder() + "/rooms.tmp") << "9\n";
  chmod((folder() + "/rooms.tmp").c_str(), 0444);
  testing::internal::CaptureStderr();
  noteRoomReached(2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(readFile(file()), "1\n2\n");
  EXPECT_EQ(folderEntries(), (std::vector<std::string>{"rooms", "rooms.new", "rooms.tmp"}));
}

TEST_F(RoomsReached, ALinkedListIsKeptWhereTheLinkLeads) {
  write("");
  const std::string elsewhere = home_ + "/my-rooms";
  std::ofstream(elsewhere) << "1\n";
  unlink(file().c_str());
  ASSERT_EQ(symlink(elsewhere.c_str(), file().c_str()), 0);
  noteRoomReached(4);
  struct stat about {};
  ASSERT_EQ(lstat(file().c_str(), &about), 0);
  EXPECT_TRUE(S_ISLNK(about.st_mode)) << "the link was replaced by a file";
  EXPECT_EQ(readFile(elsewhere), "1\n4\n");
}

TEST_F(RoomsReached, LinesThatAreNoRoomArePassedOverAndTheRestKept) {
  write("2\nseven\n\n0\n100\n-1\n 4\n5\n5\n");
  EXPECT_EQ(roomsReached(), (std::vector<int>{2, 5}));
  noteRoomReached(1);
  EXPECT_EQ(readFile(file()), "1\n2\n5\n");
}

TEST_F(RoomsReached, ARoomAlreadyKeptLeavesTheFileAlone) {
  write("1\n2\n");
  struct stat before {};
  stat(file().c_str(), &before);
  noteRoomReached(2);
  struct stat after {};
  stat(file().c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino) << "rewritten for nothing";
}

TEST_F(RoomsReached, AFifoInItsPlaceHoldsNothingUp) {
  mkdir((home_ + "/.config").c_str(), 0755);
  mkdir(folder().c_str(), 0755);
  ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
  EXPECT_TRUE(roomsReached().empty());
}

TEST_F(RoomsReached, AFolderThatCannotBeWrittenIsSaidOnceAndTheGameGoesOn) {
  // The settings folder's place is taken by a file.
  mkdir((home_ + "/.config").c_str(), 0755);
  std::ofstream(folder()) << "not a folder\n";
  testing::internal::CaptureStderr();
  noteRoomReached(1);
  noteRoomReached(2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot keep the rooms reached"), std::string::npos) << said;
  EXPECT_EQ(said.find("cannot keep", said.find("cannot keep") + 1), std::string::npos) << "said twice: " << said;
  EXPECT_TRUE(roomsReached().empty());
}

}  // namespace
