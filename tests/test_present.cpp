// SPDX-License-Identifier: GPL-3.0-or-later
// What a present sends: only the parts of the picture that changed since the
// last one, and afterwards the window holds exactly the picture.
#include <gtest/gtest.h>

#include <functional>

#include "globals.h"
#include "platform/display.h"
#include "support/harness.h"
#include "support/room_play.h"

namespace {

// A walking cow changes at most its box and the box it left: with the
// 16-pixel tiles that is a few tiles either way, far from a room.
constexpr int kTile = 16;
constexpr int kCowBoxW = 48, kCowBoxH = 32;
constexpr long kMostForAWalkingFrame = (kCowBoxW + 3 * kTile) * (kCowBoxH + 2 * kTile);

bool windowHoldsThePicture() {
  BITMAP* window = windowBitmap();
  if (window->w != kScreenW || window->h != kScreenH) return false;
  for (int y = 0; y < kScreenH; y++)
    for (int x = 0; x < kScreenW; x++)
      if (getpixel(window, x, y) != getpixel(screen, x, y)) return false;
  return true;
}

TEST(Present, AWalkingFrameSendsTheCowNotTheRoom) {
  loadGame();
  room_play::startReplayIn(1);
  presentPicture();
  presentPicture();
  EXPECT_EQ(lastPresentSent().pixels, 0) << "nothing changed, nothing is sent";
  ASSERT_TRUE(windowHoldsThePicture());

  int framesSent = 0;
  long most = 0;
  bool nearTheCow = true, windowRight = true;
  useInstantWaits([&](WaitKind kind) {
    if (kind != WaitKind::Retrace) return;
    presentPicture();
    const PresentSent sent = lastPresentSent();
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
  EXPECT_FALSE(lastPresentSent().compared);
  EXPECT_EQ(lastPresentSent().pixels, 0);
  // Drawing the same pixels again is drawing: the present looks, and finds nothing.
  clear_to_color(screen, kColourBlack);
  presentPicture();
  EXPECT_TRUE(lastPresentSent().compared);
  EXPECT_EQ(lastPresentSent().pixels, 0);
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
    EXPECT_TRUE(lastPresentSent().compared) << d.name;
    EXPECT_GT(lastPresentSent().pixels, 0) << d.name;
    EXPECT_TRUE(windowHoldsThePicture()) << d.name;
  }
  destroy_bitmap(sprite);
  destroy_bitmap(other);
}

}  // namespace
