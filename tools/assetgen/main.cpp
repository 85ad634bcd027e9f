// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// herdtrek-assets ASSETS_DIR STAGING_DIR
#include <allegro.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "assetgen.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: herdtrek-assets ASSETS_DIR STAGING_DIR\n");
    return 2;
  }
  // No screen: the builder only draws into memory bitmaps.
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "herdtrek-assets: cannot start the library\n");
    return 1;
  }
  set_color_depth(8);
  const Paths paths{argv[1], argv[2]};
  for (const char* group : {"game", "music", "sfx", "intro", "credit", "icon"}) {
    mkdir((paths.out + "/" + group).c_str(), 0755);
  }
  makeGameArt(paths);
  makeRooms(paths);
  makeSequenceArt(paths);
  makeSounds(paths);
  makeMusic(paths);
  makeIcon(paths);
  return 0;
}
END_OF_MAIN()
