// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The resource builder: each maker writes the source files of one group of
// datafile objects into a staging folder, one file per object, named
// "NN_stem.ext" where NN is the object's position in its datafile, as the
// resource map (datafiles/resource_map.h) lists them:
//   game/    -> game.dat    music/ -> music.dat    sfx/ -> sfx.dat
//   intro/   -> intro.dat   credit/ -> credit.dat
// (icon/ holds the desktop icon and is not packed.)
// The packer (tools/pack-datafiles) turns each folder into its datafile in
// the order of NN, choosing the object kind from the extension:
//   .pal.bmp  a palette (taken from the picture's palette)
//   .bmp      an 8-bit bitmap, indices kept as drawn
//   .wav      a sample          .mid  a MIDI tune
#pragma once

#include <string>

#include "datafiles/resource_map.h"

struct Paths {
  std::string assets;  // the repo's assets/ folder (read only)
  std::string out;     // the staging folder; its five subfolders exist
};

// "<out>/<folder>/NN_<stem><ext>": the staging file of the object `stem` of
// `file`, numbered and given its extension by the resource map. A stem the
// map does not know ends the builder.
std::string stagedPath(const Paths& paths, const ResourceFile& file, const char* stem);

// One maker per group of objects; each lives in its own source file.
void makeGameArt(const Paths& paths);      // game.dat: the palette, the cow, the flip-books
void makeRooms(const Paths& paths);        // game.dat: room pictures and collision maps
void makeSequenceArt(const Paths& paths);  // game.dat: help, story, ending, joke; intro.dat; credit.dat
void makeSounds(const Paths& paths);       // sfx.dat
void makeMusic(const Paths& paths);        // music.dat
void makeIcon(const Paths& paths);         // icon/: the desktop icon, a cow's head (not a datafile)
