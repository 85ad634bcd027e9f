// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The resource files and the work bitmaps, in one place: every file is
// loaded here and checked against its map before anything reads it; game.dat,
// music.dat and sfx.dat are loaded once at start-up, bound to the handles of
// the map, reached through the accessors below and released here again.
#pragma once

#include <allegro.h>

#include <initializer_list>
#include <string>

#include "datafiles/resource_map.h"

// ---------------------------------------------------------------------------
// What start-up loads and makes (the handles bound to it are in the map)
// ---------------------------------------------------------------------------

// The loaded files: owners of the objects the game borrows from them.
extern DATAFILE* game_imgdat;    // game.dat: the palette and the bitmaps
extern DATAFILE* game_musicdat;  // music.dat: the tunes
extern DATAFILE* game_sfxdat;    // sfx.dat: the samples

// Work bitmaps, kRoomW x kRoomH, owned by the program
extern BITMAP* gameroom;    // the frame being composed for the room area
extern BITMAP* roomlayout;  // the picture of the room in play
extern BITMAP* boundaries;  // the collision map of the room in play; never shown
extern BITMAP* rbuffer;     // the frame saved by the help command
extern BITMAP* roombuffer;  // the frames of the zoom transitions

// All of start-up's resource work, in this order: rbuffer; game.dat,
// music.dat and sfx.dat loaded and checked; game.dat's handles bound and its
// room maps checked; gameroom, boundaries and roomlayout; the handles of
// sfx.dat, then of music.dat; roombuffer. nullptr when all is there, else the
// reason, one line naming the file; then nothing of it is held any more.
const char* loadGameResources();

// ---------------------------------------------------------------------------
// Releasing, as the end of the game phase does it, step by step
// ---------------------------------------------------------------------------

// game_theme and muu, the only objects released one by one; their files stay.
void releaseGameThemeAndMuu();
void releaseRoomBitmaps();  // gameroom, boundaries, roomlayout
void releaseGameDat();      // game.dat with every object in it, its handles forgotten

// Everything loadGameResources made that is still held, released, and every
// handle forgotten, so that the files can be loaded afresh.
void releaseGameResources();

// ---------------------------------------------------------------------------
// Reaching the objects
// ---------------------------------------------------------------------------

// The object at `position` of a loaded file, as the kind its map says it is.
template <typename T>
T* objectAt(DATAFILE* data, int position) {
  return static_cast<T*>(data[position].dat);
}

// game.dat's objects that have no handle, by position.
inline BITMAP* gameBitmap(int object) { return objectAt<BITMAP>(game_imgdat, object); }
inline RGB* gamePalette() { return objectAt<RGB>(game_imgdat, kGamePalette); }

// ---------------------------------------------------------------------------
// Loading any of the five files
// ---------------------------------------------------------------------------

// The positions of a file that its reader uses; none named: the whole map.
using Positions = std::initializer_list<int>;

// Loads `file` from the current directory and checks that every position
// read holds what the map says (the positions before it need only be there).
// nullptr when it cannot be used, with `why` one line naming the file and,
// where it applies, the position of the object at fault.
DATAFILE* loadResourceFile(const ResourceFile& file, std::string& why, Positions read = {});

// The opening's and the credits' loading: a file they cannot use ends the run
// at once, the library shut down and "Error loading <file>!" on the console.
DATAFILE* loadSequenceFile(const ResourceFile& file, Positions read = {});
