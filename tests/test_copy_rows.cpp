// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Copies between the game's memory bitmaps skip the rows nothing wrote since
// the same copy last ran. Whatever is drawn between two copies, on the room,
// on the cow's picture or on the picture itself, and however it is drawn, the
// picture afterwards holds exactly what a plain copy would have given.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "globals.h"
#include "support/in_process/harness.h"

namespace {

constexpr int kW = 200, kH = 120;
constexpr int kAtX = 150, kAtY = 90;  // where the picture shows the copy
constexpr int kCowW = 12, kCowH = 9;
constexpr int kCowY = 60;
constexpr int kRed = 4, kBlue = 9, kGreen = 2, kGrey = 7;

// A game's chain of copies: the room into the cow's picture, the cow drawn
// there, the cow's picture into the picture.
struct Chain {
  BITMAP* room = create_bitmap(kW, kH);
  BITMAP* cowroom = create_bitmap(kW, kH);
  BITMAP* cow = create_bitmap(kCowW, kCowH);
  int cowX = 10;

  Chain() {
    clear_to_color(room, kBlue);
    for (int y = 0; y < kH; y += 7) hline(room, 0, y, kW - 1, kGrey);
    clear_to_color(cowroom, 0);
    clear_to_color(cow, kRed);
    putpixel(cow, 0, 0, 0);  // a see-through corner
  }
  ~Chain() {
    destroy_bitmap(room);
    destroy_bitmap(cowroom);
    destroy_bitmap(cow);
  }

  void step() {
    blit(room, cowroom, 0, 0, 0, 0, kW, kH);
    draw_sprite(cowroom, cow, cowX, kCowY);
    blit(cowroom, screen, 0, 0, kAtX, kAtY, kW, kH);
    cowX++;
  }

  // What a plain copy gives: the room's rows with the last cow drawn over
  // them, read pixel by pixel.
  std::string wrongPixel(BITMAP* shown, int atX, int atY) const {
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++) {
        const int cx = x - (cowX - 1), cy = y - kCowY;
        const bool onCow = cx >= 0 && cy >= 0 && cx < kCowW && cy < kCowH && getpixel(cow, cx, cy) != 0;
        const int want = onCow ? getpixel(cow, cx, cy) : getpixel(room, x, y);
        const int got = getpixel(shown, atX + x, atY + y);
        if (got != want)
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got) +
                 ", not " + std::to_string(want);
      }
    return "";
  }
};

struct Change {
  const char* name;
  std::function<void(Chain&)> draw;
};

const Change kChanges[] = {
    {"nothing but the cow's step", [](Chain&) {}},
    {"a pixel on the room", [](Chain& c) { putpixel(c.room, 100, 30, kGreen); }},
    {"a bar across the room", [](Chain& c) { rectfill(c.room, 20, 100, 180, 104, kGreen); }},
    {"a line on the room", [](Chain& c) { line(c.room, 0, 0, kW - 1, kH - 1, kGreen); }},
    {"a word on the room", [](Chain& c) { textout_ex(c.room, font, "moo", 40, 10, kGreen, -1); }},
    {"the room cleared", [](Chain& c) { clear_to_color(c.room, kGreen); }},
    {"a sprite on the room", [](Chain& c) { draw_sprite(c.room, c.cow, 70, 5); }},
    {"a flipped sprite on the room", [](Chain& c) { draw_sprite_h_flip(c.room, c.cow, 70, 110); }},
    {"the room through a sub-bitmap of it",
     [](Chain& c) {
       BITMAP* part = create_sub_bitmap(c.room, 50, 40, 30, 30);
       clear_to_color(part, kGreen);
       destroy_bitmap(part);
     }},
    {"a stretch into the room", [](Chain& c) { stretch_blit(c.cow, c.room, 0, 0, kCowW, kCowH, 5, 80, 40, 30); }},
    {"a copy into the room from elsewhere",
     [](Chain& c) {
       BITMAP* other = create_bitmap(30, 30);
       clear_to_color(other, kGreen);
       blit(other, c.room, 0, 0, 120, 20, 30, 30);
       destroy_bitmap(other);
     }},
    {"a masked copy into the room", [](Chain& c) { masked_blit(c.cow, c.room, 0, 0, 90, 50, kCowW, kCowH); }},
    {"a new room in place of the old",
     [](Chain& c) {
       destroy_bitmap(c.room);
       c.room = create_bitmap(kW, kH);
       clear_to_color(c.room, kGreen);
       putpixel(c.room, 3, 3, kRed);
     }},
    {"a pixel on the cow's picture after its copy", [](Chain& c) { putpixel(c.cowroom, 5, 5, kGreen); }},
    {"the picture drawn over where the copy goes", [](Chain&) { rectfill(screen, kAtX + 10, kAtY + 10, kAtX + 60, kAtY + 20, kGreen); }},
    {"the picture cleared", [](Chain&) { clear_to_color(screen, kGreen); }},
    {"the same room shown elsewhere, then here again",
     [](Chain& c) { blit(c.room, screen, 0, 0, 0, 0, kW, kH); }},
};

TEST(CopyRows, ThePictureHoldsWhatAPlainCopyGivesWhateverWasDrawnBetween) {
  for (const Change& change : kChanges) {
    Chain chain;
    chain.step();
    chain.step();  // the counts now hold: the next copies skip rows
    change.draw(chain);
    chain.step();
    EXPECT_EQ(chain.wrongPixel(screen, kAtX, kAtY), "") << "after " << change.name;
    EXPECT_EQ(chain.wrongPixel(chain.cowroom, 0, 0), "") << "the cow's picture, after " << change.name;
    chain.step();
    EXPECT_EQ(chain.wrongPixel(screen, kAtX, kAtY), "") << "a step after " << change.name;
  }
}

// The cow walking across the room for many steps, the room drawn on now and
// then: every frame the picture holds the room and the cow where it is.
TEST(CopyRows, AWalkHoldsTheRoomAndTheCowInEveryFrame) {
  Chain chain;
  for (int frame = 0; frame < kW - kCowW - 10; frame++) {
    if (frame % 17 == 0) putpixel(chain.room, frame, frame % kH, kGreen);
    chain.step();
    ASSERT_EQ(chain.wrongPixel(screen, kAtX, kAtY), "") << "frame " << frame;
  }
}

}  // namespace
