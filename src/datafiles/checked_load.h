// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a resource file and making sure every object the game will use is
// there with the right kind and size, so nothing later has to check.
#pragma once

#include <allegro.h>

#include <string>

enum class ObjectKind {
  Any,      // present, of any kind (an object no code reads)
  Palette,  // 256 entries
  Bitmap,   // 8-bit, any size
  Room,     // 8-bit, exactly the room size
  Sample,
  Midi,
};

// Loads `file` from the current directory. On success returns the datafile;
// otherwise returns nullptr and sets `why` to one line naming the file and,
// where it applies, the position of the object that is wrong.
DATAFILE* loadCheckedDatafile(const char* file, const ObjectKind* kinds, int count,
                              std::string& why);

template <int N>
DATAFILE* loadCheckedDatafile(const char* file, const ObjectKind (&kinds)[N], std::string& why) {
  return loadCheckedDatafile(file, kinds, N, why);
}
