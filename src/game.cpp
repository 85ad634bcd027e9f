// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The title screen, the game loop, password entry and quitting.
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "globals.h"
#include "platform/play_state.h"
#include "platform/version.h"
#include "platform/waits.h"
#include "rooms.h"

// ---------------------------------------------------------------------------
// The title screen
// ---------------------------------------------------------------------------

namespace {

constexpr int kDotBit = 4;  // a random value with this bit set makes a dot

struct TitleText {
  int tick;
  const char* text;
};

// What the status bar says while the title screen runs, by text tick.
constexpr TitleText kTitleTexts[] = {
    {0, kGameName},
    {300, "version " HERDTREK_VERSION},
    {600, "press [f1] for help"},
    {900, kMakerLine},
    {1200, kAuthorLine},
    {1500, kWebLine},
    {1800, "cows walk among us"},
};
constexpr int kTitleTextLastTick = 2100;

// The dots are drawn off screen and shown in one copy: the same pixels as
// plotting them on the screen, without a window update per dot.
void drawDotBackground() {
  BITMAP* dots = create_bitmap(kScreenW, kScreenH);
  clear_to_color(dots, kColourBlack);
  for (int y = 0; y < kScreenH; y++)
    for (int x = 0; x < kScreenW; x++)
      if (random() & kDotBit) putpixel(dots, x, y, kColourDots);
  blit(dots, screen, 0, 0, 0, 0, kScreenW, kScreenH);
  destroy_bitmap(dots);
}

// ---------------------------------------------------------------------------
// The title story: eleven phases, each drawn from the tick within the phase.
// Where the phases end depends on the height of the first picture, where the
// later pictures stand on the size of the fourth.
// ---------------------------------------------------------------------------

int storyTop() { return intro01->h; }                 // H1
int barnHeight() { return intro04->h; }               // H4
int barnWidth() { return intro04->w; }                // W4

// Where the pictures stand in the room area.
constexpr int kSlideX = 15;           // intro01 slides down, then rises again
constexpr int kSlideRiseFrom = 34;    // the row intro01 starts its rise from
constexpr int kTextX = 35;            // intro02, below where intro01 rose to
constexpr int kTextBelowSlide = 10;
constexpr int kFieldX = -2;           // intro03
constexpr int kFieldY = 70;
constexpr int kBarnX = 100;           // intro04
constexpr int kBarnY = 35;
constexpr int kTurnBelowBarn = 70;    // intro05 and intro06 walk and turn this far below H4
constexpr int kCowBackFrom = -30;     // intro05 comes back from past the left edge

int turnRow() { return barnHeight() + kTurnBelowBarn; }

constexpr int kStoryFlashColour = 213;   // the flash runs down a ramp to this index
constexpr int kStoryFlashTicks = 24;     // ticks of the flash at the end of the first turn
constexpr int kStoryBarTicks = 10;       // ticks of the bar over the barn's foot
constexpr int kStoryGlowColour = 215;    // the second turn starts from this index
constexpr int kStoryGlowTicks = 24;
constexpr int kQuarterTurn = 64;         // the library's angles: 256 to a full turn

void slideDown(int dt, int) { draw_sprite(gameroom, intro01, kSlideX, dt - storyTop()); }
void riseUp(int dt, int) { draw_sprite(gameroom, intro01, kSlideX, kSlideRiseFrom - dt); }
void overlayText(int, int) { draw_sprite(gameroom, intro02, kTextX, storyTop() + kTextBelowSlide); }
void showField(int, int) { draw_sprite(gameroom, intro03, kFieldX, kFieldY); }
void drawBarn() { draw_sprite(gameroom, intro04, kBarnX, kBarnY); }
void showBarn(int, int) { drawBarn(); }

void cowComesIn(int dt, int) {
  drawBarn();
  draw_sprite(gameroom, intro05, kScreenW - dt, turnRow());
}

void cowGoesBack(int dt, int) {
  drawBarn();
  draw_sprite(gameroom, intro05, kCowBackFrom + dt, turnRow());
}

void flashAndTurn(int dt, int length) {
  const int left = length - dt;  // ticks to the end of the phase, 64 down to 1
  if (left <= kStoryFlashTicks) {
    clear_to_color(gameroom, kStoryFlashColour + left);
  } else {
    clear_to_color(gameroom, kColourBlack);
  }
  drawBarn();
  if (left <= kStoryBarTicks)
    rectfill(gameroom, kBarnX, barnHeight(), kBarnX + barnWidth(), barnHeight() + kBarnY,
             kStoryFlashColour + left);
  rotate_sprite(gameroom, intro05, 0, turnRow(), itofix(dt));
}

void glowAndTurn(int dt, int) {
  clear_to_color(gameroom, dt < kStoryGlowTicks ? kStoryGlowColour + dt : kColourBlack);
  rotate_sprite(gameroom, intro06, 0, turnRow(), itofix(dt + kQuarterTurn));
}

void riseAway(int dt, int) { draw_sprite(gameroom, intro06, 0, turnRow() - dt); }
void hold(int, int) {}

enum class Clear { Yes, No };

struct StoryPhase {
  int end;      // first tick after the phase, counted from H1 (the last phase: from H1 + 1)
  Clear clear;  // whether gameroom is cleared before the drawing
  void (*draw)(int dt, int length);
};

// The phases with their ends c1, c2, c4, c6 ... c12 and the last tick ev,
// all H1 ticks later than these numbers. The two turns clear for themselves.
constexpr StoryPhase kStory[] = {
    {34, Clear::Yes, slideDown},      // c1
    {68, Clear::Yes, riseUp},         // c2
    {568, Clear::No, overlayText},    // c4
    {918, Clear::Yes, showField},     // c6
    {1118, Clear::Yes, showBarn},     // c7
    {1788, Clear::Yes, cowComesIn},   // c8
    {1818, Clear::Yes, cowGoesBack},  // c9
    {1882, Clear::No, flashAndTurn},  // c10
    {2075, Clear::No, glowAndTurn},   // c11
    {2135, Clear::Yes, riseAway},     // c12
    {3136, Clear::No, hold},          // ev + 1: the hold includes the last tick
};

int storyLastTick() { return storyTop() + kStory[std::size(kStory) - 1].end - 1; }

void drawStoryTick(int t) {
  int start = 0;
  for (const StoryPhase& phase : kStory) {
    const int end = storyTop() + phase.end;
    if (t < end) {
      if (phase.clear == Clear::Yes) clear_to_color(gameroom, kColourBlack);
      phase.draw(t - start, end - start);
      return;
    }
    start = end;
  }
}

// ---------------------------------------------------------------------------
// Quitting and playing
// ---------------------------------------------------------------------------

bool confirmsQuit(char letter) { return letter == 'y' || letter == 'e'; }

// Esc asks first; the answer's own letter stays when it is not a yes.
void askToQuit() {
  dummyDir = 0;
  statusbar("really quit? (y/n)", kBarCentre, kBarEraseAll, kBarPeekKey);
  directWorm();
  if (confirmsQuit(dummyDir)) dummyDir = 'q';
}

bool gameOver() { return dummyDir == 'q' || gamecomplete == 1; }

// One pass per step of the cow; drawWorm's retrace paces it.
void playLoop() {
  do {
    playStep();
  } while (!gameOver());
}

void playGame() {
  tstory = 0;
  ttext = 0;
  set_volume(gamevols, gamevolm);
  play_midi(game_theme, TRUE);
  loadlevel();
  playLoop();
  if (gamecomplete == 1) return;
  setupWorm();
  play_midi(attract_theme, TRUE);
  set_volume(attrvols, attrvolm);
}

// Title passes until a key waits; a key is only looked at between passes.
// At least one pass comes first, so that the key which ended the help picture
// is read over a story page and not over the help.
void runTitlePasses() {
  do {
    titletext();
    titlestory();
  } while (!keypressed());
}

void answerTitleKey() {
  const bool helpWasShown = dummyDir == 'h';
  directWorm();
  // Pause and F3 leave the help letter standing; it must not show the help again.
  if (helpWasShown && dummyDir == 'h') dummyDir = 0;
  if (dummyDir == 'p') password();
  if (dummyDir != 'g' && dummyDir != 'q') {
    options();
  } else if (dummyDir == 'g') {
    playGame();
  } else {
    askToQuit();
  }
}

}  // namespace

void game() {
  set_pallete(gamePalette());
  drawDotBackground();
  setupWorm();
  do {
    runTitlePasses();
    answerTitleKey();
  } while (!gameOver());
  quitgame();
}

void playStep() {
  if (keypressed()) directWorm();
  moveWorm();
  if (gamecomplete != 1) drawWorm();
  if (dummyDir == 'q') askToQuit();
}

void setupWorm() {
  clear_to_color(gameroom, kColourBlack);
  clear_to_color(roomlayout, kColourBlack);
  clear_to_color(boundaries, kColourBlack);
  showInRoomArea(gameroom);
  waitRetrace();
  wormSpeed = 0;
  gravity = 1;
  gravityh = 1;
  zoomcheck = 1;
  level = 0;
  startinglevel = 0;
  gamecomplete = 0;
  dummyDir = 0;
  dummyOld = 0;
  wormx = 0;
  wormy = 0;
  wormFrame = 1;
  wormHeading = 1;
  rect(screen, kBarFrameLeft, kBarFrameTop, kBarFrameRight, kBarFrameBottom, kColourFrame);
  statusbar(kGameName, kBarCentre, kBarKeep, kBarNoWait);
}

void titletext() {
  delay(1);
  for (const TitleText& line : kTitleTexts)
    if (line.tick == ttext) statusbar(line.text, kBarCentre, kBarKeep, kBarNoWait);
  ttext = ttext == kTitleTextLastTick ? 0 : ttext + 1;
}

// One story tick. Each pass waits for one retrace before it is shown: sixty
// passes a second, the pace the story was drawn for. The flash's own retrace
// is this one.
void titlestory() {
  drawStoryTick(tstory);
  tstory = tstory == storyLastTick() ? 0 : tstory + 1;
  waitRetrace();
  showInRoomArea(gameroom);
}

// ---------------------------------------------------------------------------
// Password entry
// ---------------------------------------------------------------------------

namespace {

constexpr int kPasswordLength = 8;

constexpr const char* kJokePassword = "skeptic9";
constexpr const char* kJokeMessage = "I belive we have an X-Files fanatic here!";
constexpr int kVerdictMs = 1000;
constexpr int kCharacterMask = 0xff;

void showJokeUntilAKey() {
  clear_to_color(gameroom, kColourBlack);
  draw_sprite(gameroom, gameBitmap(kJokePicture), 0, 0);
  showInRoomArea(gameroom);
  statusbar(kJokeMessage, kBarCentre, kBarKeep, kBarTakeKey);
  clear_to_color(roomlayout, kColourBlack);
}

}  // namespace

void password() {
  char entry[kPasswordLength + 1] = {};
  int passincr = 0;
  clear_keybuf();
  statusbar("[enter password]", kBarCentre, kBarKeep, kBarNoWait);
  {
    const TypingText typing;  // M and P are letters here, not the sound or the pause
    for (int letter_index = 0; letter_index < kPasswordLength; letter_index++) {
      entry[letter_index] = static_cast<char>(readKey() & kCharacterMask);
      statusbar(entry, kBarCentre, kBarKeep, kBarNoWait);
    }
  }
  statusbar(entry, kBarCentre, kBarKeep, kBarTakeKey);

  // A match with room i + 1's password starts the game there.
  for (int passtry = 0; passtry < kRooms; passtry++) {
    if (std::strcmp(kRoomTable[passtry].password, entry) == 0) {
      level = passtry;
      startinglevel = passtry;
      passincr = 0;
      break;
    }
    passincr = 1;
  }
  if (std::strcmp(entry, kJokePassword) == 0) showJokeUntilAKey();

  const bool correct = passincr == 0;
  statusbar(correct ? "password correct" : "password incorrect", kBarCentre, kBarKeep, kBarNoWait);
  delay(kVerdictMs);
  dummyDir = correct ? 'g' : 0;
}

// ---------------------------------------------------------------------------
// The end of the game phase
// ---------------------------------------------------------------------------

// Everything released is forgotten too: nothing may draw with it again.
void quitgame() {
  fade_out(kFadeSpeed);
  releaseGameThemeAndMuu();
  clear(screen);
  releaseRoomBitmaps();
  set_pallete(gamePalette());
  releaseGameDat();
}
