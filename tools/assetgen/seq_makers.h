// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The makers behind makeSequenceArt, one per group of sequence pictures.
#pragma once

#include "assetgen.h"

void makeIntroPictures(const Paths& paths);   // intro.dat: palette, cowfly, title art, logos
void makeCreditPictures(const Paths& paths);  // credit.dat: palette, the cow's head
void makeHelpPicture(const Paths& paths);     // game.dat 1
void makeStoryPictures(const Paths& paths);   // game.dat 14-19: the title story
void makeEndingPictures(const Paths& paths);  // game.dat 37-39: logo, background, scroll
void makeJokePicture(const Paths& paths);     // game.dat 40
