// The title screen, the game loop, password entry and quitting; and the
// loading of the three resource files that the whole game borrows from.
#include <string>

#include "datafiles/checked_load.h"
#include "globals.h"
#include "platform/waits.h"

namespace {

using K = ObjectKind;

// What game.dat must hold at each position.
constexpr ObjectKind kGameDatKinds[kGameObjects] = {
    K::Palette,                                                      // 0 the game palette
    K::Bitmap,                                                       // 1 help picture
    K::Bitmap, K::Bitmap, K::Bitmap, K::Bitmap,                      // 2-5 cow images
    K::Bitmap, K::Bitmap, K::Bitmap, K::Bitmap,                      // 6-9 ice1-ice4
    K::Bitmap, K::Bitmap, K::Bitmap, K::Bitmap,                      // 10-13 ice5-ice8
    K::Bitmap, K::Bitmap, K::Bitmap, K::Bitmap, K::Bitmap, K::Bitmap,  // 14-19 intro01-06
    K::Bitmap, K::Bitmap, K::Bitmap, K::Bitmap, K::Bitmap,           // 20-24 red1-red5
    K::Room, K::Room, K::Room, K::Room, K::Room, K::Room,             // 25-30 rooms 1-3
    K::Room, K::Room, K::Room, K::Room, K::Room, K::Room,             // 31-36 rooms 4-6
    K::Bitmap, K::Bitmap, K::Bitmap,                                 // 37-39 the ending
    K::Bitmap,                                                       // 40 joke picture
};

constexpr ObjectKind kMusicDatKinds[] = {K::Midi, K::Midi, K::Midi, K::Midi};

constexpr ObjectKind kSfxDatKinds[] = {K::Sample, K::Sample, K::Sample, K::Sample,
                                       K::Sample, K::Sample, K::Sample, K::Sample};

struct BitmapBinding {
  BITMAP** handle;
  int object;
};

// game.dat handles, bound in this order.
constexpr BitmapBinding kBitmapBindings[] = {
    {&cow, 2},        {&cow2, 3},         {&cow3, 4},          {&cow4, 5},
    {&intro01, 14},   {&intro02, 15},     {&intro03, 16},      {&intro04, 17},
    {&intro05, 18},   {&intro06, 19},     {&theendlogo, 37},   {&theendbg, 38},
    {&theendscroll, 39}, {&red1, 20},     {&red2, 21},         {&red3, 22},
    {&red4, 23},      {&red5, 24},        {&ice1, 6},          {&ice2, 7},
    {&ice3, 8},       {&ice4, 9},         {&ice5, 10},         {&ice6, 11},
    {&ice7, 12},      {&ice8, 13},
};

struct SampleBinding {
  SAMPLE** handle;
  int object;
};

// sfx.dat handles; lava and ice are one sample.
constexpr SampleBinding kSampleBindings[] = {
    {&muu, 4}, {&psychomuu, 5}, {&moof, 3}, {&mine, 2}, {&drown, 0}, {&lava, 1}, {&ice, 1},
};

struct MidiBinding {
  MIDI** handle;
  int object;
};

constexpr MidiBinding kMidiBindings[] = {
    {&attract_theme, 0}, {&game_theme, 1}, {&theend_theme, 2}, {&finalevel_theme, 3},
};

}  // namespace

const char* loadGameResources() {
  static std::string why;
  game_imgdat = loadCheckedDatafile("game.dat", kGameDatKinds, why);
  if (!game_imgdat) return why.c_str();
  game_musicdat = loadCheckedDatafile("music.dat", kMusicDatKinds, why);
  if (!game_musicdat) return why.c_str();
  game_sfxdat = loadCheckedDatafile("sfx.dat", kSfxDatKinds, why);
  if (!game_sfxdat) return why.c_str();

  for (const auto& b : kBitmapBindings) *b.handle = static_cast<BITMAP*>(game_imgdat[b.object].dat);
  gameroom = create_bitmap(kRoomW, kRoomH);
  boundaries = create_bitmap(kRoomW, kRoomH);
  roomlayout = create_bitmap(kRoomW, kRoomH);
  for (const auto& b : kSampleBindings) *b.handle = static_cast<SAMPLE*>(game_sfxdat[b.object].dat);
  for (const auto& b : kMidiBindings) *b.handle = static_cast<MIDI*>(game_musicdat[b.object].dat);
  return nullptr;
}

void game() {}
void setupWorm() {}
void titletext() {}
void titlestory() {}
void password() {}
void quitgame() {}
