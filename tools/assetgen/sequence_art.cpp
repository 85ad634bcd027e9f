// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "assetgen.h"
#include "seq_makers.h"

// Builds the sequence pictures by calling each group's maker in turn with the same paths.
void makeSequenceArt(const Paths& paths) {
  makeIntroPictures(paths);
  makeCreditPictures(paths);
  makeHelpPicture(paths);
  makeStoryPictures(paths);
  makeEndingPictures(paths);
  makeJokePicture(paths);
}
