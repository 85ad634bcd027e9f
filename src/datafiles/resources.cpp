// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "datafiles/resources.h"

#include <cstdio>
#include <vector>

#include "datafiles/layout.h"
#include "datafiles/room_maps.h"
#include "platform/picture.h"

// ---------------------------------------------------------------------------
// The handles, the files and the work bitmaps: all empty until start-up
// ---------------------------------------------------------------------------

DATAFILE* game_imgdat = nullptr;
DATAFILE* game_musicdat = nullptr;
DATAFILE* game_sfxdat = nullptr;

// These handles point into the loaded files and own nothing; unloading the file that holds an
// object leaves its handle dangling unless the handle is cleared with it.
BITMAP* cow = nullptr;
BITMAP* cow2 = nullptr;
BITMAP* cow3 = nullptr;
BITMAP* cow4 = nullptr;
BITMAP *ice1 = nullptr, *ice2 = nullptr, *ice3 = nullptr, *ice4 = nullptr;
BITMAP *ice5 = nullptr, *ice6 = nullptr, *ice7 = nullptr, *ice8 = nullptr;
BITMAP *red1 = nullptr, *red2 = nullptr, *red3 = nullptr, *red4 = nullptr, *red5 = nullptr;
BITMAP *intro01 = nullptr, *intro02 = nullptr, *intro03 = nullptr;
BITMAP *intro04 = nullptr, *intro05 = nullptr, *intro06 = nullptr;
BITMAP* theendlogo = nullptr;
BITMAP* theendbg = nullptr;
BITMAP* theendscroll = nullptr;

SAMPLE* drown = nullptr;
SAMPLE* lava = nullptr;
SAMPLE* ice = nullptr;
SAMPLE* mine = nullptr;
SAMPLE* moof = nullptr;
SAMPLE* muu = nullptr;
SAMPLE* psychomuu = nullptr;

MIDI* attract_theme = nullptr;
MIDI* game_theme = nullptr;
MIDI* theend_theme = nullptr;
MIDI* finalevel_theme = nullptr;

BITMAP* gameroom = nullptr;
BITMAP* roomlayout = nullptr;
BITMAP* boundaries = nullptr;
BITMAP* rbuffer = nullptr;
BITMAP* roombuffer = nullptr;

// ---------------------------------------------------------------------------
// Checking a file against its map
// ---------------------------------------------------------------------------

namespace {

// Completes the sentence "object N is not ..." in misfit. The room size is typed out here while
// hasKind tests kRoomW and kRoomH, so a change to those must be repeated in this text.
const char* kindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Any: return "an object";
    case ObjectKind::Palette: return "a palette";
    case ObjectKind::Bitmap: return "an 8-bit bitmap";
    case ObjectKind::Room: return "an 8-bit 630 x 420 bitmap";
    case ObjectKind::Sample: return "a sample";
    case ObjectKind::Midi: return "a MIDI tune";
  }
  return "an object";
}

constexpr int kAnySize = -1;

// The type is tested before the cast because dat is a BITMAP only for DAT_BITMAP objects. With w
// at kAnySize the height is ignored as well.
bool isBitmapOfSize(const DATAFILE& object, int w, int h) {
  if (object.type != DAT_BITMAP) return false;
  BITMAP* bmp = static_cast<BITMAP*>(object.dat);
  if (bitmap_color_depth(bmp) != kColorDepth) return false;
  return w == kAnySize || (bmp->w == w && bmp->h == h);
}

bool hasKind(const DATAFILE& object, ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Any: return true;
    case ObjectKind::Palette: return object.type == DAT_PALETTE;
    case ObjectKind::Bitmap: return isBitmapOfSize(object, kAnySize, kAnySize);
    case ObjectKind::Room: return isBitmapOfSize(object, kRoomW, kRoomH);
    case ObjectKind::Sample: return object.type == DAT_SAMPLE;
    case ObjectKind::Midi: return object.type == DAT_MIDI;
  }
  return false;
}

// What each position up to the last one read must hold: the map's kind where
// it is read, anything where it is only passed over.
std::vector<ObjectKind> kindsRead(const ResourceFile& file, Positions read) {
  // Here i counts both map entries and file positions, so the map has to list its objects in file
  // order without gaps.
  if (read.size() == 0) {
    std::vector<ObjectKind> all;
    for (int i = 0; i < file.count; i++) all.push_back(file.objects[i].kind);
    return all;
  }
  std::vector<ObjectKind> kinds;
  for (int position : read) {
    // Grows the list just far enough: for {2, 5} it becomes 3 long, then 6, with positions 0, 1, 3
    // and 4 left as Any. The order of the positions does not matter, but each must lie inside the
    // map.
    if (position >= static_cast<int>(kinds.size())) kinds.resize(position + 1, ObjectKind::Any);
    kinds[position] = file.objects[position].kind;
  }
  return kinds;
}

// Returns the first mismatch, or an empty string when all fits. Objects after the last entry of
// kinds are not looked at.
std::string misfit(const DATAFILE* data, const std::vector<ObjectKind>& kinds) {
  for (std::size_t i = 0; i < kinds.size(); i++) {
    // The end marker is tested before the kind, since Any would accept it and the loop would run
    // on past the end of the array.
    if (data[i].type == DAT_END) return "too short, object " + std::to_string(i) + " is missing";
    if (!hasKind(data[i], kinds[i])) return "object " + std::to_string(i) + " is not " + kindName(kinds[i]);
  }
  return "";
}

DATAFILE* loadOrSayWhy(const char* file, const std::vector<ObjectKind>& kinds, std::string& fault) {
  // The layout is checked before the library parses the file; a file that fails here never reaches
  // load_datafile.
  fault = datafileLayoutFault(file);
  if (!fault.empty()) return nullptr;
  DATAFILE* data = load_datafile(file);
  if (!data) {
    fault = "cannot be loaded";
    return nullptr;
  }
  fault = misfit(data, kinds);
  if (fault.empty()) return data;
  // A misfitting file is unloaded at once, so a nullptr result means the caller has nothing to
  // release.
  unload_datafile(data);
  return nullptr;
}

}  // namespace

// why is written only on failure, in the form "<name>: object 2 is not a MIDI tune"; on success it
// keeps its old value.
DATAFILE* loadResourceFile(const ResourceFile& file, std::string& why, Positions read) {
  std::string fault;
  DATAFILE* data = loadOrSayWhy(file.name, kindsRead(file, read), fault);
  if (data) return data;
  why = std::string(file.name) + ": " + fault;
  return nullptr;
}

DATAFILE* loadSequenceFile(const ResourceFile& file, Positions read) {
  std::string why;
  DATAFILE* data = loadResourceFile(file, why, read);
  if (data) return data;
  // Shutting the library down first gives the console back before anything is printed. After a
  // nullptr from here the caller may not use the library any more.
  allegro_exit();
  // The console keeps the game's own message; the reason goes to stderr for
  // whoever looks into why the file would not load.
  std::fprintf(stderr, "%s: %s\n", kGameName, why.c_str());
  std::printf("Error loading %s!\n\n", file.name);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Binding, loading and releasing what start-up loads
// ---------------------------------------------------------------------------

namespace {

// A handle holds addresses of the game's own pointers, and those left null are skipped, so an
// empty alias does nothing. The casts are unchecked: misfit has to have passed the file before.
void bind(const Handle& handle, void* object) {
  if (handle.bitmap) *handle.bitmap = static_cast<BITMAP*>(object);
  if (handle.sample) *handle.sample = static_cast<SAMPLE*>(object);
  if (handle.midi) *handle.midi = static_cast<MIDI*>(object);
}

// Every handle of the file's map on its object of `data`; nullptr forgets them.
void bindHandles(const ResourceFile& file, DATAFILE* data) {
  for (int i = 0; i < file.count; i++) {
    void* object = data ? data[file.objects[i].position].dat : nullptr;
    bind(file.objects[i].handle, object);
    bind(file.objects[i].alias, object);
  }
}

// create_bitmap does not clear the pixels, so a work bitmap must be cleared or drawn over fully
// before it is shown or read.
BITMAP* workBitmap() { return create_bitmap(kRoomW, kRoomH); }

void destroy(BITMAP*& bmp) {
  if (bmp) destroy_bitmap(bmp);
  bmp = nullptr;
}

void unload(DATAFILE*& data, const ResourceFile& file) {
  if (data) unload_datafile(data);
  data = nullptr;
  bindHandles(file, nullptr);
}

// An object released by itself leaves its place in the file empty: unloading
// the file, which passes over empty places, can then never release it twice.
void forgetInFile(DATAFILE* data, int position, const void* object) {
  // The slot is emptied only if it still holds this very object.
  if (data && data[position].dat == object) data[position].dat = nullptr;
}

constexpr int kGameTune = positionOf(kMusicDatFile, "game");
constexpr int kMoo = positionOf(kSfxDatFile, "muu");

// Keeps the text alive after loadGameResources has returned its c_str(); the next refusal
// overwrites it.
std::string refusal;

const char* refuse(const std::string& why) {
  refusal = why;
  releaseGameResources();
  return refusal.c_str();
}

}  // namespace

// Expects nothing to be held yet, because the pointers are overwritten without a release.
const char* loadGameResources() {
  std::string why;
  rbuffer = workBitmap();
  if (!(game_imgdat = loadResourceFile(kGameDatFile, why))) return refuse(why);
  if (!(game_musicdat = loadResourceFile(kMusicDatFile, why))) return refuse(why);
  if (!(game_sfxdat = loadResourceFile(kSfxDatFile, why))) return refuse(why);
  // This has to precede the room map check, which takes the size of the cow's box from the cow
  // handle.
  bindHandles(kGameDatFile, game_imgdat);
  why = unplayableRoomMaps(game_imgdat);
  if (!why.empty()) return refuse(why);
  for (BITMAP** work : {&gameroom, &boundaries, &roomlayout}) *work = workBitmap();
  bindHandles(kSfxDatFile, game_sfxdat);
  bindHandles(kMusicDatFile, game_musicdat);
  roombuffer = workBitmap();
  return nullptr;
}

// Each slot is emptied while the handle still holds the object's address, since forgetInFile finds
// its match by that address. A tune still playing is stopped by destroy_midi.
void releaseGameThemeAndMuu() {
  forgetInFile(game_musicdat, kGameTune, game_theme);
  destroy_midi(game_theme);
  game_theme = nullptr;
  forgetInFile(game_sfxdat, kMoo, muu);
  destroy_sample(muu);
  muu = nullptr;
}

void releaseRoomBitmaps() {
  for (BITMAP** work : {&gameroom, &boundaries, &roomlayout}) destroy(*work);
}

// gamePalette and gameBitmap read through game_imgdat, so neither may be called after this;
// quitgame sets the palette just before.
void releaseGameDat() { unload(game_imgdat, kGameDatFile); }

// Works from any half-loaded state and after quitgame's partial release, as pieces already gone
// are null and skipped.
void releaseGameResources() {
  releaseGameDat();
  releaseRoomBitmaps();
  unload(game_musicdat, kMusicDatFile);
  unload(game_sfxdat, kSfxDatFile);
  destroy(rbuffer);
  destroy(roombuffer);
}
