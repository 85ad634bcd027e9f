// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/checked_load.h"

#include <cstdio>

#include "datafiles/layout.h"
#include "globals.h"

namespace {

// Turns a resource file into a loaded datafile whose leading objects match a table of expected
// kinds, or into a null pointer and a one-line reason. The file passes a layout walk, then the
// library's loader, then a comparison object by object, and the first failure ends the work. The
// reason is built in one place and printed to stderr in another.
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

// Passing kAnySize as the width skips the height test too; type and colour depth are still
// checked.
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

DATAFILE* loadOrSayWhy(const char* file, const ObjectKind* kinds, int count, std::string& why) {
  // This must come before load_datafile, which trusts the sizes it finds in the file.
  const std::string fault = datafileLayoutFault(file);
  if (!fault.empty()) {
    why = std::string(file) + ": " + fault;
    return nullptr;
  }
  DATAFILE* data = load_datafile(file);
  if (!data) {
    why = std::string(file) + ": cannot be loaded";
    return nullptr;
  }
  for (int i = 0; i < count; i++) {
    // DAT_END closes the library's array, so testing it first keeps the loop inside. With six
    // kinds and four objects, i = 4 stops here; objects beyond `count` are accepted unchecked.
    if (data[i].type == DAT_END) {
      why = std::string(file) + ": too short, object " + std::to_string(i) + " is missing";
      unload_datafile(data);
      return nullptr;
    }
    if (!hasKind(data[i], kinds[i])) {
      why = std::string(file) + ": object " + std::to_string(i) + " is not " + kindName(kinds[i]);
      unload_datafile(data);
      return nullptr;
    }
  }
  return data;
}

}  // namespace

DATAFILE* loadCheckedDatafile(const char* file, const ObjectKind* kinds, int count,
                              std::string& why) {
  DATAFILE* data = loadOrSayWhy(file, kinds, count, why);
  // The console keeps the game's own messages; the reason goes to stderr for
  // whoever looks into why a file would not load.
  if (!data) std::fprintf(stderr, "herdTrek: %s\n", why.c_str());
  return data;
}
