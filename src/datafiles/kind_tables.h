// The kind tables of the five resource files, each defined beside the code
// that loads its file, and reachable here for the checks of broken files.
#pragma once

#include "datafiles/checked_load.h"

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

template <int N>
constexpr KindTable kindTable(const char* file, const ObjectKind (&kinds)[N]) {
  return {file, kinds, N};
}
