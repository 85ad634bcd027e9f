// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The closing credits: the cow's head and the credit lines meet mid-screen.
#include "globals.h"
#include "platform/waits.h"

namespace {

constexpr int kStripW = 200;
constexpr int kStripH = 50;
constexpr int kStripX = 220;
constexpr int kStripCentre = kStripW / 2;

struct CreditLine {
  int row;
  const char* text;
};

constexpr CreditLine kCreditLines[] = {
    {0, kGameName},
    {10, kMakerLine},
    {20, kAuthorLine},
    {30, kWebLine},
};

// The strip's row starts below the screen and rises one pixel a frame; the
// head's top is always 390 - p, so the two meet in the middle.
constexpr int kStartPosition = 490;
constexpr int kEndPosition = 260;
constexpr int kHeadRowBase = 390;
constexpr int kHeadCentreX = kScreenW / 2;

constexpr int kSampleVolume = 255;
constexpr int kMusicVolumeStart = 225;
constexpr int kMusicVolumeStep = 11;
constexpr int kMusicVolumeSteps = 21;
constexpr int kMusicVolumeStepMs = 50;

void writeCreditLines(BITMAP* strip) {
  for (const CreditLine& line : kCreditLines)
    textout_centre(strip, font, line.text, kStripCentre, line.row, kColourCredits);
}

void slide(BITMAP* strip, BITMAP* cowhead) {
  int p = kStartPosition;
  do {
    p--;
    writeCreditLines(strip);
    waitRetrace();
    blit(cowhead, screen, 0, 0, kHeadCentreX - cowhead->w / 2, kHeadRowBase - p, cowhead->w,
         cowhead->h);
    blit(strip, screen, 0, 0, kStripX, p, kStripW, kStripH);
    clear_to_color(strip, kColourBlack);
  } while (!keypressed() && p > kEndPosition);
}

void fadeMusicOut() {
  for (int k = 0; k < kMusicVolumeSteps; k++) {
    set_volume(kSampleVolume, kMusicVolumeStart - kMusicVolumeStep * k);
    delay(kMusicVolumeStepMs);
  }
}

// credit.dat and the strip stay until the program ends, a moment later.
DATAFILE* creditdat = nullptr;
BITMAP* strip = nullptr;

}  // namespace

int credits() {
  if (!(creditdat = loadSequenceFile(kCreditDatFile))) return 1;
  set_pallete(objectAt<RGB>(creditdat, kCreditPalette));
  strip = create_bitmap(kStripW, kStripH);
  // A new bitmap holds whatever memory held; the first frame must not show it.
  clear_to_color(strip, kColourBlack);
  BITMAP* cowhead = objectAt<BITMAP>(creditdat, kCreditCowhead);
  clear_keybuf();
  slide(strip, cowhead);
  readKey();
  fade_out(kFadeSpeed);
  fadeMusicOut();
  return 0;
}
