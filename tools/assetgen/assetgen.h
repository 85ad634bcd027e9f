// The resource builder: each maker writes the source files of one group of
// datafile objects into a staging folder, one file per object, named
// "NN_name.ext" where NN is the object's position in its datafile:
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

struct Paths {
  std::string assets;  // the repo's assets/ folder (read only)
  std::string out;     // the staging folder; its five subfolders exist
};

// One maker per group of objects; each lives in its own source file.
void makeGameArt(const Paths& paths);      // game.dat 0, 2-13, 20-24: palette, cow, flip-books
void makeRooms(const Paths& paths);        // game.dat 25-36: room pictures and collision maps
void makeSequenceArt(const Paths& paths);  // game.dat 1, 14-19, 37-40; intro.dat; credit.dat
void makeSounds(const Paths& paths);       // sfx.dat 0-7
void makeMusic(const Paths& paths);        // music.dat 0-3
void makeIcon(const Paths& paths);         // icon/: the desktop icon, a cow's head (not a datafile)
