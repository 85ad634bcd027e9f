// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// credit.dat: the closing credits' palette and the cow's head that slides in.
#include "draw.h"
#include "seq_cow.h"
#include "seq_makers.h"

namespace {

// The head slides down from just above the screen: about 100 rows high, so
// that it starts out of sight and ends with its top at row 130.
constexpr int kHeadW = 150;
constexpr int kHeadH = 100;

}  // namespace

void makeCreditPictures(const Paths& paths) {
  // The credits share the game palette: its index 215, the credit lines'
  // colour, is a bright warm white that reads well on black.
  writePaletteBmp(stagedPath(paths, kCreditDatFile, "palette"));

  // The head is copied unmasked and each frame leaves its first row behind,
  // so the first rows stay black: no trail above the head.
  BITMAP* bmp = makeBitmap(kHeadW, kHeadH);
  drawCowHead(bmp, 0, 3, kHeadW, kHeadH - 4);
  writeBmp(stagedPath(paths, kCreditDatFile, "cowhead"), bmp);
  destroy_bitmap(bmp);
}
