// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// herdtrek-shots OUT_DIR: runs the real game code with instant waits in the
// game folder and saves the screen at chosen moments: the opening, every
// room in play, the ending and the title screen. scripts/screenshots turns
// the saved pictures into the README's PNGs.
#include <allegro.h>

#include <cstdio>
#include <functional>
#include <string>

#include "game_host.h"
#include "globals.h"
#include "platform/waits.h"

namespace {

std::string outDir;

void saveScreen(const char* name) {
  PALETTE pal;
  get_palette(pal);
  save_bitmap((outDir + "/" + name + ".bmp").c_str(), screen, pal);
}

// Any key the game waits for is answered with Enter, which means nothing
// during play but ends every message.
void answerKeyWaits(WaitKind kind) {
  if (kind == WaitKind::Key) simulate_keypress(KEY_ENTER << 8 | '\r');
}

// Waits are instant; at retrace `at` the screen is saved, and `after` runs.
void captureAtRetrace(long at, const char* name, std::function<void()> after = {}) {
  const long start = waitsDone(WaitKind::Retrace);
  useInstantWaits([=](WaitKind kind) {
    if (kind == WaitKind::Retrace && waitsDone(WaitKind::Retrace) - start == at) {
      saveScreen(name);
      if (after) after();
    }
    answerKeyWaits(kind);
  });
}

// Frame 650 of the flight shows `presents` over the flying cow; the hundredth
// millisecond wait of the opening is the hold on the finished title art.
void shootOpening() {
  const long retraces = waitsDone(WaitKind::Retrace);
  const long delays = waitsDone(WaitKind::Delay);
  useInstantWaits([=](WaitKind kind) {
    if (kind == WaitKind::Retrace && waitsDone(kind) - retraces == 650) saveScreen("opening");
    if (kind == WaitKind::Delay && waitsDone(kind) - delays == 100) saveScreen("title-art");
  });
  intro();
  clear_keybuf();
  clear(screen);
}

void shootRooms() {
  set_pallete(static_cast<RGB*>(game_imgdat[kGamePalette].dat));
  setupWorm();
  for (int room = 1; room <= kRooms; room++) {
    useInstantWaits(answerKeyWaits);
    level = room - 1;
    zoomcheck = 0;
    loadlevel();
    for (int step = 0; step < 40; step++) {
      moveWorm();
      drawWorm();
    }
    char name[16];
    std::snprintf(name, sizeof name, "room%d", room);
    saveScreen(name);
  }
}

void shootEnding() {
  useInstantWaits(answerKeyWaits);
  level = kRooms - 1;
  zoomcheck = 0;
  loadlevel();
  captureAtRetrace(330, "ending");
  theend();
}

void shootTitle() {
  clear(screen);
  captureAtRetrace(1400, "title", [] {
    simulate_keypress(KEY_ESC << 8 | 27);
    simulate_keypress(KEY_Y << 8 | 'y');
  });
  game();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: herdtrek-shots OUT_DIR (in the game folder, with a display)\n");
    return 2;
  }
  outDir = argv[1];
  if (const char* why = startGameHost(DIGI_NONE, MIDI_NONE)) {
    std::fprintf(stderr, "herdtrek-shots: %s\n", why);
    return 1;
  }

  shootOpening();
  shootRooms();
  shootEnding();
  shootTitle();
  allegro_exit();
  return 0;
}
END_OF_MAIN()
