// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// What a present sends: only the parts of the picture that changed since the
// last one, and afterwards the window holds exactly the picture.
#include <gtest/gtest.h>

#include <functional>

#include "globals.h"
#include "platform/display.h"
#include "platform/read_back.h"
#include "support/in_process/harness.h"
#include "support/in_process/room_play.h"

namespace {

// A walking cow changes at most its box and the box it left: with the
// 16-pixel tiles that is a few tiles either way, far from a room.
constexpr int kTile = 16;
constexpr int kCowBoxW = 48, kCowBoxH = 32;
constexpr long kMostForAWalkingFrame = (kCowBoxW + 3 * kTile) * (kCowBoxH + 2 * kTile);

// The colour a palette index shows as: each of the palette's 6-bit
// components stretched to 8 bits by repeating its top bits below it.
std::uint32_t shownColour(const RGB& c) {
  const auto eight = [](int six) { return static_cast<std::uint32_t>(six << 2 | six >> 4); };
  return eight(c.r) << 16 | eight(c.g) << 8 | eight(c.b);
}

bool windowHoldsThePicture() {
  const Placement at = picturePlacement();
  if (at.w != kScreenW || at.h != kScreenH || at.filtered) return false;
  PALETTE palette;
  get_palette(palette);
  for (int y = 0; y < kScreenH; y++)
    for (int x = 0; x < kScreenW; x++)
      if (windowPixel(at.x + x, at.y + y) != shownColour(palette[getpixel(screen, x, y)])) return false;
  return true;
}

TEST(Present, AWalkingFrameSendsTheCowNotTheRoom) {
  loadGame();
  room_play::startReplayIn(1);
  presentPicture();
  presentPicture();
  EXPECT_EQ(lastPresentSent().pixels, 0) << "nothing changed, nothing is sent";
  ASSERT_TRUE(windowHoldsThePicture());

  int framesSent = 0, framesCompared = 0;
  long most = 0;
  bool nearTheCow = true, windowRight = true;
  useInstantWaits([&](WaitKind kind) {
    if (kind != WaitKind::Retrace) return;
    presentPicture();
    const PresentSent sent = lastPresentSent();
    // Another window passing over ours (the tests share one X server) asks
    // for all of it again; that frame is the window's, not the cow's.
    if (sent.whole) return;
    if (sent.looked == Drawn::Anywhere) framesCompared++;
    if (sent.pixels == 0) return;
    framesSent++;
    most = std::max(most, sent.pixels);
    const int cowX = kRoomScreenX + wormx, cowY = kRoomScreenY + wormy;
    nearTheCow = nearTheCow && sent.left <= cowX + kCowBoxW && sent.right >= cowX &&
                 sent.top <= cowY + kCowBoxH && sent.bottom >= cowY;
    windowRight = windowRight && windowHoldsThePicture();
  });
  simulate_keypress(KEY_RIGHT << 8);
  for (int step = 0; step < 60; step++) {
    if (keypressed()) directWorm();
    moveWorm();
    drawWorm();
  }
  EXPECT_GT(framesSent, 30);
  EXPECT_EQ(framesCompared, 0) << "the room's copy marks what it changed";
  EXPECT_LE(most, kMostForAWalkingFrame);
  EXPECT_TRUE(nearTheCow);
  EXPECT_TRUE(windowRight);
}

TEST(Present, AWholeNewPictureIsSentWhole) {
  clear_to_color(screen, kColourBlack);
  presentPicture();
  clear_to_color(screen, kColourFrame);
  presentPicture();
  EXPECT_EQ(lastPresentSent().pixels, static_cast<long>(kScreenW) * kScreenH);
  EXPECT_TRUE(windowHoldsThePicture());
}

TEST(Present, OnePixelSendsOneTile) {
  clear_to_color(screen, kColourBlack);
  presentPicture();
  putpixel(screen, 100, 200, kColourFrame);
  presentPicture();
  const PresentSent sent = lastPresentSent();
  EXPECT_EQ(sent.regions, 1);
  EXPECT_EQ(sent.pixels, kTile * kTile);
  EXPECT_EQ(sent.left, 96);
  EXPECT_EQ(sent.top, 192);
  EXPECT_TRUE(windowHoldsThePicture());
}

TEST(Present, TwoDistantChangesAreTwoRegions) {
  clear_to_color(screen, kColourBlack);
  presentPicture();
  putpixel(screen, 5, 5, kColourFrame);
  putpixel(screen, 630, 470, kColourFrame);
  presentPicture();
  EXPECT_EQ(lastPresentSent().regions, 2);
  EXPECT_EQ(lastPresentSent().pixels, 2 * kTile * kTile);
  EXPECT_TRUE(windowHoldsThePicture());
}

TEST(Present, NothingDrawnMeansNothingCompared) {
  clear_to_color(screen, kColourBlack);
  presentPicture();
  presentPicture();
  EXPECT_EQ(lastPresentSent().looked, Drawn::Nothing);
  EXPECT_EQ(lastPresentSent().pixels, 0);
  // Drawing the same pixels again is drawing: the present looks, and finds nothing.
  clear_to_color(screen, kColourBlack);
  presentPicture();
  EXPECT_EQ(lastPresentSent().looked, Drawn::Anywhere);
  EXPECT_EQ(lastPresentSent().pixels, 0);
}

// A copy from memory onto the picture writes and marks only the tiles whose
// pixels it changed, wherever on the picture it lands.
TEST(Present, ACopyFromMemorySendsTheTilesItChanged) {
  BITMAP* room = create_bitmap(kScreenW, kScreenH);
  struct Copy {
    const char* name;
    std::function<void()> copy;
    long pixels;  // what the present sends
    int left, top;
  };
  const Copy copies[] = {
      {"the same pixels", [&] { blit(room, screen, 0, 0, 0, 0, kScreenW, kScreenH); }, 0, 0, 0},
      {"one pixel changed",
       [&] {
         putpixel(room, 100, 200, kColourFrame);
         blit(room, screen, 0, 0, 0, 0, kScreenW, kScreenH);
       },
       kTile * kTile, 96, 192},
      {"two pixels either side of a tile's edge",
       [&] {
         putpixel(room, 15, 40, kColourFrame);
         putpixel(room, 16, 40, kColourFrame);
         blit(room, screen, 0, 0, 0, 0, kScreenW, kScreenH);
       },
       2 * kTile * kTile, 0, 32},
      {"a part, moved on the picture",
       [&] {
         putpixel(room, 3, 3, kColourFrame);
         blit(room, screen, 0, 0, 250, 120, 40, 40);
       },
       kTile * kTile, 240, 112},
      {"into a sub-bitmap",
       [&] {
         putpixel(room, 5, 5, kColourFrame);
         BITMAP* part = create_sub_bitmap(screen, 300, 200, 40, 40);
         blit(room, part, 0, 0, 0, 0, 40, 40);
         destroy_bitmap(part);
       },
       kTile * kTile, 304, 192},
      {"partly off the picture",
       [&] {
         putpixel(room, 30, 30, kColourFrame);
         putpixel(room, 2, 2, kColourFrame);
         blit(room, screen, 0, 0, -10, -10, 100, 100);
       },
       kTile * kTile, 16, 16},
      {"clipped",
       [&] {
         putpixel(room, 50, 50, kColourFrame);
         putpixel(room, 200, 50, kColourFrame);
         set_clip_rect(screen, 0, 0, 99, kScreenH - 1);
         blit(room, screen, 0, 0, 0, 0, kScreenW, kScreenH);
         set_clip_rect(screen, 0, 0, kScreenW - 1, kScreenH - 1);
       },
       kTile * kTile, 48, 48},
  };
  for (const Copy& c : copies) {
    clear_to_color(room, kColourBlack);
    clear_to_color(screen, kColourBlack);
    presentPicture();
    c.copy();
    presentPicture();
    const PresentSent sent = lastPresentSent();
    EXPECT_NE(sent.looked, Drawn::Anywhere) << c.name;
    EXPECT_EQ(sent.pixels, c.pixels) << c.name;
    if (c.pixels > 0) {
      EXPECT_EQ(sent.left, c.left) << c.name;
      EXPECT_EQ(sent.top, c.top) << c.name;
    }
    EXPECT_TRUE(windowHoldsThePicture()) << c.name;
  }
  destroy_bitmap(room);
}

// Each way the game draws on its picture, and a few more of the library's:
// whatever it changes reaches the window at the next present.
TEST(Present, EveryKindOfDrawingIsSent) {
  BITMAP* sprite = create_bitmap(20, 20);
  clear_to_color(sprite, kColourFrame);
  BITMAP* other = create_bitmap(40, 40);
  clear_to_color(other, kColourFrame);
  struct Drawing {
    const char* name;
    std::function<void()> draw;
  };
  const Drawing drawings[] = {
      {"blit", [&] { blit(other, screen, 0, 0, 300, 200, 40, 40); }},
      {"blit within the picture", [&] { blit(screen, screen, 0, 0, 300, 200, 40, 40); }},
      {"masked_blit", [&] { masked_blit(other, screen, 0, 0, 300, 200, 40, 40); }},
      {"stretch_blit", [&] { stretch_blit(other, screen, 0, 0, 40, 40, 300, 200, 80, 80); }},
      {"masked_stretch_blit",
       [&] { masked_stretch_blit(other, screen, 0, 0, 40, 40, 300, 200, 80, 80); }},
      {"stretch_sprite", [&] { stretch_sprite(screen, sprite, 300, 200, 60, 60); }},
      {"draw_sprite", [&] { draw_sprite(screen, sprite, 300, 200); }},
      {"draw_sprite_h_flip", [&] { draw_sprite_h_flip(screen, sprite, 300, 200); }},
      {"rotate_sprite", [&] { rotate_sprite(screen, sprite, 300, 200, itofix(32)); }},
      {"clear_to_color", [&] { clear_to_color(screen, kColourFrame); }},
      {"rectfill", [&] { rectfill(screen, 300, 200, 340, 240, kColourFrame); }},
      {"putpixel", [&] { putpixel(screen, 300, 200, kColourFrame); }},
      {"hline", [&] { hline(screen, 300, 200, 340, kColourFrame); }},
      {"line", [&] { line(screen, 300, 200, 340, 260, kColourFrame); }},
      {"circlefill", [&] { circlefill(screen, 300, 200, 10, kColourFrame); }},
      {"textout", [&] { textout_ex(screen, font, "moo", 300, 200, kColourFrame, -1); }},
      {"a sub-bitmap", [&] {
         BITMAP* part = create_sub_bitmap(screen, 300, 200, 40, 40);
         clear_to_color(part, kColourFrame);
         destroy_bitmap(part);
       }},
  };
  for (const Drawing& d : drawings) {
    clear_to_color(screen, kColourBlack);
    rectfill(screen, 0, 0, 20, 20, kColourFrame);  // so that the blit within it copies something
    presentPicture();
    presentPicture();
    d.draw();
    presentPicture();
    EXPECT_NE(lastPresentSent().looked, Drawn::Nothing) << d.name;
    EXPECT_GT(lastPresentSent().pixels, 0) << d.name;
    EXPECT_TRUE(windowHoldsThePicture()) << d.name;
  }
  destroy_bitmap(sprite);
  destroy_bitmap(other);
}

}  // namespace
