// SPDX-License-Identifier: GPL-3.0-or-later
// The kind tables of the five resource files, each defined beside the code
// that loads its file, and reachable here for the checks of broken files.
#pragma once

#include "datafiles/checked_load.h"
#include "datafiles/resource_map.h"

struct KindTable {
  const char* file;
  const ObjectKind* kinds;
  int count;
};

extern const KindTable kGameDatTable;
extern const KindTable kMusicDatTable;
extern const KindTable kSfxDatTable;
extern const KindTable kIntroDatTable;
extern const KindTable kCreditDatTable;

// The whole of a file's map, as its loader checks it.
template <int N>
constexpr KindTable kindTable(const ResourceFile& file, const KindList<N>& kinds) {
  return {file.name, kinds.kinds, N};
}
