// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Where every object of the five resource files stands: its position, its
// kind, the handle the game keeps it under (if it keeps one) and the file
// stem the resource builder stages it as ("NN_stem.ext"). The game loads,
// checks and binds from these tables, the builder writes its objects by them,
// and the tests read them; one table per file, in the order of the file.
#pragma once

#include <allegro.h>

// What a position of a file must hold for the game to use it.
enum class ObjectKind {
  Any,      // present, of any kind (an object no code reads)
  Palette,  // 256 entries
  Bitmap,   // 8-bit, any size
  Room,     // 8-bit, exactly the room size
  Sample,
  Midi,
};

// Every room bitmap, picture or collision map, is exactly this size.
constexpr int kRoomW = 630;
constexpr int kRoomH = 420;
constexpr int kRooms = 6;

// ---------------------------------------------------------------------------
// The handles the game borrows objects under for the whole run
// ---------------------------------------------------------------------------

// game.dat
extern BITMAP* cow;  // walking image 1; its size is the cow's collision box
extern BITMAP* cow2;
extern BITMAP* cow3;
extern BITMAP* cow4;
extern BITMAP *ice1, *ice2, *ice3, *ice4, *ice5, *ice6, *ice7, *ice8;  // freezing
extern BITMAP *red1, *red2, *red3, *red4, *red5;                       // burning
extern BITMAP *intro01, *intro02, *intro03, *intro04, *intro05, *intro06;  // title story
extern BITMAP* theendlogo;    // bound with the ending's other pictures, though nothing draws it
extern BITMAP* theendbg;      // background of the ending
extern BITMAP* theendscroll;  // the closing words that scroll up

// sfx.dat
extern SAMPLE* drown;
extern SAMPLE* lava;  // lava and ice share one sample
extern SAMPLE* ice;
extern SAMPLE* mine;
extern SAMPLE* moof;
extern SAMPLE* muu;
extern SAMPLE* psychomuu;

// music.dat
extern MIDI* attract_theme;
extern MIDI* game_theme;
extern MIDI* theend_theme;
extern MIDI* finalevel_theme;

// One of the handles above, or none.
struct Handle {
  BITMAP** bitmap = nullptr;
  SAMPLE** sample = nullptr;
  MIDI** midi = nullptr;
  constexpr Handle() = default;
  constexpr Handle(BITMAP** b) : bitmap(b) {}
  constexpr Handle(SAMPLE** s) : sample(s) {}
  constexpr Handle(MIDI** m) : midi(m) {}
};

struct MapObject {
  int position;
  ObjectKind kind;  // a Room is kRoomW x kRoomH, a Palette 256 entries
  const char* stem;
  Handle handle = {};
  Handle alias = {};  // a second handle on the same object
};

struct ResourceFile {
  const char* name;    // the datafile
  const char* folder;  // the builder's staging folder for it
  const MapObject* objects;
  int count;
};

namespace resource_map {
using K = ObjectKind;

inline constexpr MapObject kGameDat[] = {
    {0, K::Palette, "palette"},
    {1, K::Bitmap, "help"},
    {2, K::Bitmap, "cow", &cow},
    {3, K::Bitmap, "cow2", &cow2},
    {4, K::Bitmap, "cow3", &cow3},
    {5, K::Bitmap, "cow4", &cow4},
    {6, K::Bitmap, "ice1", &ice1},
    {7, K::Bitmap, "ice2", &ice2},
    {8, K::Bitmap, "ice3", &ice3},
    {9, K::Bitmap, "ice4", &ice4},
    {10, K::Bitmap, "ice5", &ice5},
    {11, K::Bitmap, "ice6", &ice6},
    {12, K::Bitmap, "ice7", &ice7},
    {13, K::Bitmap, "ice8", &ice8},
    {14, K::Bitmap, "intro01", &intro01},
    {15, K::Bitmap, "intro02", &intro02},
    {16, K::Bitmap, "intro03", &intro03},
    {17, K::Bitmap, "intro04", &intro04},
    {18, K::Bitmap, "intro05", &intro05},
    {19, K::Bitmap, "intro06", &intro06},
    {20, K::Bitmap, "red1", &red1},
    {21, K::Bitmap, "red2", &red2},
    {22, K::Bitmap, "red3", &red3},
    {23, K::Bitmap, "red4", &red4},
    {24, K::Bitmap, "red5", &red5},
    {25, K::Room, "room1"},
    {26, K::Room, "room1map"},
    {27, K::Room, "room2"},
    {28, K::Room, "room2map"},
    {29, K::Room, "room3"},
    {30, K::Room, "room3map"},
    {31, K::Room, "room4"},
    {32, K::Room, "room4map"},
    {33, K::Room, "room5"},
    {34, K::Room, "room5map"},
    {35, K::Room, "room6"},
    {36, K::Room, "room6map"},
    {37, K::Bitmap, "theendlogo", &theendlogo},
    {38, K::Bitmap, "theendbg", &theendbg},
    {39, K::Bitmap, "theendscroll", &theendscroll},
    {40, K::Bitmap, "joke"},
};

inline constexpr MapObject kMusicDat[] = {
    {0, K::Midi, "attract", &attract_theme},
    {1, K::Midi, "game", &game_theme},
    {2, K::Midi, "theend", &theend_theme},
    {3, K::Midi, "finalevel", &finalevel_theme},
};

inline constexpr MapObject kSfxDat[] = {
    {0, K::Sample, "drown", &drown},
    {1, K::Sample, "lava", &lava, &ice},
    {2, K::Sample, "mine", &mine},
    {3, K::Sample, "moof", &moof},
    {4, K::Sample, "muu", &muu},
    {5, K::Sample, "psychomuu", &psychomuu},
    {6, K::Sample, "starwars"},  // the opening's, loaded by it alone
    {7, K::Sample, "wind"},
};

inline constexpr MapObject kIntroDat[] = {
    {0, K::Palette, "palette"}, {1, K::Bitmap, "cowfly"}, {2, K::Bitmap, "herdtrek"},
    {3, K::Bitmap, "htlg"},     {4, K::Bitmap, "tolvalg"}, {5, K::Bitmap, "presents"},
};

inline constexpr MapObject kCreditDat[] = {
    {0, K::Palette, "palette"},
    {1, K::Bitmap, "cowhead"},
};

template <int N>
constexpr ResourceFile file(const char* name, const char* folder, const MapObject (&objects)[N]) {
  return {name, folder, objects, N};
}

// Each table lists its file's objects from 0 up, every position once.
template <int N>
constexpr bool numberedInOrder(const MapObject (&objects)[N]) {
  for (int i = 0; i < N; i++)
    if (objects[i].position != i) return false;
  return true;
}
static_assert(numberedInOrder(kGameDat) && numberedInOrder(kMusicDat) && numberedInOrder(kSfxDat) &&
              numberedInOrder(kIntroDat) && numberedInOrder(kCreditDat));
}  // namespace resource_map

inline constexpr ResourceFile kGameDatFile = resource_map::file("game.dat", "game", resource_map::kGameDat);
inline constexpr ResourceFile kMusicDatFile = resource_map::file("music.dat", "music", resource_map::kMusicDat);
inline constexpr ResourceFile kSfxDatFile = resource_map::file("sfx.dat", "sfx", resource_map::kSfxDat);
inline constexpr ResourceFile kIntroDatFile = resource_map::file("intro.dat", "intro", resource_map::kIntroDat);
inline constexpr ResourceFile kCreditDatFile = resource_map::file("credit.dat", "credit", resource_map::kCreditDat);
// The position of the object staged as `stem` in `file`; -1 when there is none.
constexpr int positionOf(const ResourceFile& file, const char* stem) {
  for (int i = 0; i < file.count; i++) {
    const char* a = file.objects[i].stem;
    const char* b = stem;
    while (*a && *a == *b) a++, b++;
    if (*a == *b) return file.objects[i].position;
  }
  return -1;
}

// game.dat objects the game reads by position.
constexpr int kGamePalette = positionOf(kGameDatFile, "palette");
constexpr int kHelpPicture = positionOf(kGameDatFile, "help");
constexpr int kJokePicture = positionOf(kGameDatFile, "joke");
constexpr int kGameObjects = kGameDatFile.count;
// Each room's picture, followed by its collision map.
constexpr int roomPictureObject(int room) { return positionOf(kGameDatFile, "room1") + 2 * (room - 1); }
constexpr int roomMapObject(int room) { return roomPictureObject(room) + 1; }
static_assert(roomMapObject(kRooms) == positionOf(kGameDatFile, "room6map"));

// intro.dat
constexpr int kIntroPalette = positionOf(kIntroDatFile, "palette");
constexpr int kIntroCowfly = positionOf(kIntroDatFile, "cowfly");
constexpr int kIntroTitle = positionOf(kIntroDatFile, "herdtrek");
constexpr int kIntroTitleLogo = positionOf(kIntroDatFile, "htlg");
constexpr int kIntroMakerLogo = positionOf(kIntroDatFile, "tolvalg");
constexpr int kIntroPresents = positionOf(kIntroDatFile, "presents");
// the opening's own copies from music.dat and sfx.dat
constexpr int kIntroTune = positionOf(kMusicDatFile, "attract");
constexpr int kIntroStarwars = positionOf(kSfxDatFile, "starwars");
constexpr int kIntroWind = positionOf(kSfxDatFile, "wind");

// credit.dat
constexpr int kCreditPalette = positionOf(kCreditDatFile, "palette");
constexpr int kCreditCowhead = positionOf(kCreditDatFile, "cowhead");
