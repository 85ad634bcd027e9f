// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The opening: a cow flies off into space past the logos, then the title art.
#include "globals.h"
#include "platform/waits.h"

namespace {

// The cow: a square centred on (294, 220), 1998 pixels at frame 0 and two
// smaller every frame, a 2 x 2 dot at the last frame.
constexpr int kCowFrames = 999;
constexpr int kCowStartSize = 1998;
constexpr int kCowLeftAtFrame0 = -705;
constexpr int kCowTopAtFrame0 = -779;

struct Logo {
  int object;
  int firstFrame;
  int lastFrame;
};

// Pictures shown over the cow, at most one per frame.
constexpr Logo kLogos[] = {
    {kIntroMakerLogo, 151, 449},
    {kIntroPresents, 551, 799},
};

constexpr int kZoomCentreX = 294;
constexpr int kZoomCentreY = 220;
constexpr int kZoomFrames = 99;
constexpr int kZoomFrameMs = 10;
constexpr int kSkippedTitleShiftX = -10;  // the standing title sits a little up and left
constexpr int kSkippedTitleShiftY = -1;
constexpr int kTitleHoldMs = 3250;

struct Rect {
  int x, y, w, h;
};

DATAFILE* introdat = nullptr;
// The opening's own copies of the sound files are never unloaded: aitheme
// plays on into the title screen, and starwars and wind were released alone.
DATAFILE* musicdat = nullptr;
DATAFILE* sfxdat = nullptr;
BITMAP* buffer = nullptr;  // every frame of the opening is composed here

BITMAP* picture(int object) { return objectAt<BITMAP>(introdat, object); }

void showBuffer() { blit(buffer, screen, 0, 0, 0, 0, kScreenW, kScreenH); }

int centredX(const BITMAP* bmp) { return (kScreenW - bmp->w) / 2; }
int centredY(const BITMAP* bmp) { return (kScreenH - bmp->h) / 2; }

// Draws frames until a key waits or the cow is a dot; true when a key ended it.
bool flyCowAway() {
  BITMAP* cowfly = picture(kIntroCowfly);
  for (int i = 0;; i++) {
    const int size = kCowStartSize - 2 * i;
    stretch_sprite(buffer, cowfly, kCowLeftAtFrame0 + i, kCowTopAtFrame0 + i, size, size);
    for (const Logo& logo : kLogos) {
      if (i < logo.firstFrame || i > logo.lastFrame) continue;
      BITMAP* bmp = picture(logo.object);
      draw_sprite(buffer, bmp, centredX(bmp), centredY(bmp));
    }
    showBuffer();
    clear_to_color(buffer, kColourBlack);
    // Paced to the retrace so the logos stand long enough to be read.
    waitRetrace();
    if (keypressed()) return true;
    if (i == kCowFrames - 1) return false;
  }
}

Rect standTitle(BITMAP* title) {
  clear_to_color(buffer, kColourBlack);
  const Rect at{centredX(title) + kSkippedTitleShiftX, centredY(title) + kSkippedTitleShiftY,
                title->w, title->h};
  draw_sprite(buffer, title, at.x, at.y);
  waitRetrace();
  showBuffer();
  return at;
}

Rect zoomTitle(BITMAP* title, SAMPLE* wind) {
  Rect at{kZoomCentreX, kZoomCentreY, 0, 0};
  const int sx = title->w / kZoomFrames;
  const int sy = title->h / kZoomFrames;
  playOnce(wind);
  for (int frame = 0; frame < kZoomFrames; frame++) {
    at.x -= sx;
    at.y -= sy;
    at.w += 2 * sx;
    at.h += 2 * sy;
    // A title under 99 pixels on a side has no size yet: nothing to draw.
    if (at.w > 0 && at.h > 0) stretch_sprite(buffer, title, at.x, at.y, at.w, at.h);
    delay(kZoomFrameMs);
    showBuffer();
    clear_to_color(buffer, kColourBlack);
  }
  return at;
}

}  // namespace

int intro() {
  // Of its copies of the sound files the opening checks only what it plays.
  if (!(musicdat = loadSequenceFile(kMusicDatFile, {kIntroTune}))) return 1;
  if (!(sfxdat = loadSequenceFile(kSfxDatFile, {kIntroStarwars, kIntroWind}))) return 1;
  MIDI* aitheme = objectAt<MIDI>(musicdat, kIntroTune);
  if (!(introdat = loadSequenceFile(kIntroDatFile))) return 1;

  set_pallete(objectAt<RGB>(introdat, kIntroPalette));
  SAMPLE* starwars = objectAt<SAMPLE>(sfxdat, kIntroStarwars);
  SAMPLE* wind = objectAt<SAMPLE>(sfxdat, kIntroWind);
  buffer = create_bitmap(kScreenW, kScreenH);
  // A new bitmap holds whatever memory held; the first frame must not show it.
  clear_to_color(buffer, kColourBlack);
  playOnce(starwars);
  clear_keybuf();

  const bool skipped = flyCowAway();
  stop_sample(starwars);
  BITMAP* title = picture(kIntroTitle);
  const Rect at = skipped ? standTitle(title) : zoomTitle(title, wind);
  draw_sprite(screen, picture(kIntroTitleLogo), at.x + at.w / 4, at.y + at.h / 2 + at.h / 4);
  play_midi(aitheme, TRUE);
  delay(kTitleHoldMs);

  // The sound files stay loaded: aitheme plays on into the title screen.
  destroy_bitmap(buffer);
  buffer = nullptr;
  unload_datafile(introdat);
  introdat = nullptr;
  destroy_sample(starwars);
  destroy_sample(wind);
  return 0;
}
