// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Keys become command letters; messages and waits go through the status bar.
#include "globals.h"
#include "platform/waits.h"

namespace {

// ---------------------------------------------------------------------------
// The key table
// ---------------------------------------------------------------------------

// When a row applies, judged by the room in play.
enum class When {
  Always,
  InGame,   // level > 0
  OnTitle,  // level == startinglevel: no game in progress
};

// What the row asks of the letter that stood before the key.
enum class Before { Any, Is, IsNot };

// What the letter becomes.
enum class Becomes { Letter, Unchanged, LastMotion };

struct KeyRow {
  int key;
  When when;
  Before before;
  char beforeLetter;
  Becomes becomes;
  char letter;
  bool speed;  // the arrow keys that may speed the cow up or brake it
};

// Rows of one key are tried top to bottom; the first that applies wins.
// A key with no row at all gives back the last motion letter.
constexpr KeyRow kKeyTable[] = {
    {KEY_LEFT, When::Always, Before::Any, 0, Becomes::Letter, 'l', true},
    {KEY_RIGHT, When::Always, Before::Any, 0, Becomes::Letter, 'r', true},
    {KEY_DOWN, When::Always, Before::Any, 0, Becomes::Letter, 'd', false},
    {KEY_UP, When::Always, Before::Any, 0, Becomes::Letter, 'u', false},
    {KEY_ESC, When::Always, Before::IsNot, 'h', Becomes::Letter, 'q', false},
    {KEY_ESC, When::Always, Before::Is, 'h', Becomes::Letter, 0, false},
    {KEY_PAUSE, When::InGame, Before::IsNot, 's', Becomes::Letter, 's', false},
    {KEY_PAUSE, When::InGame, Before::Is, 's', Becomes::LastMotion, 0, false},
    {KEY_PAUSE, When::Always, Before::Any, 0, Becomes::Unchanged, 0, false},
    {KEY_C, When::Always, Before::Any, 0, Becomes::Letter, 'c', false},
    {KEY_F1, When::Always, Before::IsNot, 'h', Becomes::Letter, 'h', false},
    {KEY_F1, When::Always, Before::Is, 'h', Becomes::LastMotion, 0, false},
    {KEY_F2, When::OnTitle, Before::Any, 0, Becomes::Letter, 'g', false},
    {KEY_F2, When::Always, Before::Any, 0, Becomes::Unchanged, 0, false},
    {KEY_F3, When::InGame, Before::IsNot, 'm', Becomes::Letter, 'm', false},
    {KEY_F3, When::InGame, Before::Is, 'm', Becomes::LastMotion, 0, false},
    {KEY_F3, When::Always, Before::Any, 0, Becomes::Unchanged, 0, false},
    {KEY_F4, When::OnTitle, Before::IsNot, 'p', Becomes::Letter, 'p', false},
    {KEY_F4, When::OnTitle, Before::Is, 'p', Becomes::Letter, 0, false},
    {KEY_F4, When::Always, Before::Any, 0, Becomes::Unchanged, 0, false},
    {KEY_Y, When::Always, Before::Any, 0, Becomes::Letter, 'y', false},
    {KEY_N, When::Always, Before::Any, 0, Becomes::Letter, 'n', false},
    {KEY_ENTER, When::Always, Before::Any, 0, Becomes::Letter, 'e', false},
};

bool isMotionLetter(char letter) {
  return letter == 'l' || letter == 'r' || letter == 'u' || letter == 'd';
}

bool situationHolds(When when) {
  switch (when) {
    case When::InGame: return level > 0;
    case When::OnTitle: return level == startinglevel;
    case When::Always: break;
  }
  return true;
}

bool beforeHolds(const KeyRow& row, char before) {
  switch (row.before) {
    case Before::Is: return before == row.beforeLetter;
    case Before::IsNot: return before != row.beforeLetter;
    case Before::Any: break;
  }
  return true;
}

const KeyRow* rowFor(int key, char before) {
  for (const KeyRow& row : kKeyTable) {
    if (row.key == key && situationHolds(row.when) && beforeHolds(row, before)) return &row;
  }
  return nullptr;
}

char letterFrom(const KeyRow& row, char before) {
  switch (row.becomes) {
    case Becomes::Letter: return row.letter;
    case Becomes::Unchanged: return before;
    case Becomes::LastMotion: break;
  }
  return dummyOld;
}

void headFor(char letter) {
  switch (letter) {
    case 'l': wormHeading = wormHeadingold = kHeadingLeft; break;
    case 'r': wormHeading = wormHeadingold = kHeadingRight; break;
    case 'd': wormHeading = kHeadingDown; break;
    case 'u': wormHeading = kHeadingUp; break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// The status bar
// ---------------------------------------------------------------------------

struct Band {
  int x1, y1, x2, y2;
};

constexpr Band kNoBand = {0, 0, -1, -1};
constexpr Band kUpperBand = {kBarFieldLeft, kBarFieldTop, kBarFieldRight, kBarUpperBandBottom};
constexpr Band kLowerBand = {kBarFieldLeft, kBarUpperBandBottom + 1, kBarFieldRight, kBarFieldBottom};
constexpr Band kWholeField = {kBarFieldLeft, kBarFieldTop, kBarFieldRight, kBarFieldBottom};

bool isBand(const Band& band) { return band.x2 >= band.x1; }

enum class Align { None, Left, Centre };

struct BarRow {
  Band cleared;
  int x, y;
  Align align;
};

// Indexed by the row number; row 0 stands for every value outside 1..5.
constexpr BarRow kBarRows[] = {
    {kWholeField, 0, 0, Align::None},
    {kUpperBand, 8, 7, Align::Left},
    {kLowerBand, 8, 16, Align::Left},
    {kUpperBand, 319, 7, Align::Centre},
    {kLowerBand, 319, 16, Align::Centre},
    {kWholeField, 319, 11, Align::Centre},
};
constexpr int kBarRowCount = sizeof kBarRows / sizeof kBarRows[0];

// Indexed by the clear number; 0 stands for every value outside 1..3.
constexpr Band kClearTable[] = {kNoBand, kUpperBand, kLowerBand, kWholeField};
constexpr int kClearCount = sizeof kClearTable / sizeof kClearTable[0];

constexpr int kWidestMessage = 624;  // 78 characters of the 8 x 8 font
constexpr const char* kTooLong = "error . text to long";
constexpr int kTooLongX = 8;
constexpr int kTooLongY = 7;

const BarRow& barRow(int row) { return kBarRows[row > 0 && row < kBarRowCount ? row : 0]; }

const Band& clearBand(int clear) { return kClearTable[clear > 0 && clear < kClearCount ? clear : 0]; }

void empty(const Band& band) {
  if (isBand(band)) rectfill(screen, band.x1, band.y1, band.x2, band.y2, kColourBlack);
}

void write(const char* text, const BarRow& row) {
  switch (row.align) {
    case Align::Left: textout(screen, font, text, row.x, row.y, kColourMessage); break;
    case Align::Centre: textout_centre(screen, font, text, row.x, row.y, kColourMessage); break;
    case Align::None: break;
  }
}

void waitAsAsked(int halt) {
  switch (halt) {
    case kBarTakeKey: readKey(); break;
    case kBarPeekKey: waitForKey(); break;
    case kBarUntilEnter:
      do {
        directWorm();
      } while (dummyDir != 'e');
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// The command actions
// ---------------------------------------------------------------------------

constexpr const char* kPaused = "paused";
constexpr const char* kHelpKeys =
    "[f2] = new game, [f4] = enter password, [pause] = pause, [esc] = quit";
constexpr const char* kHelpMission =
    "[f3] = level mission - Complete all the 5 levels to defeat the cows! ";

void showHelpPicture() {
  blit(gameroom, rbuffer, 0, 0, 0, 0, kRoomW, kRoomH);
  clear(gameroom);
  draw_sprite(gameroom, gameBitmap(kHelpPicture), 0, 0);
  showInRoomArea(gameroom);
  clear(roomlayout);
  statusbar(kGameName, kBarCentre, kBarEraseAll, kBarPeekKey);
}

void showHelpKeys() {
  statusbar(kHelpKeys, kBarUpperCentre, kBarKeep, kBarNoWait);
  statusbar(kHelpMission, kBarLowerCentre, kBarEraseAll, kBarTakeKey);
}

}  // namespace

void directWorm() {
  const char before = dummyDir;
  if (isMotionLetter(dummyDir)) dummyOld = dummyDir;

  // Only the scancode counts, so Shift, Ctrl and Caps Lock change nothing.
  const int key = readKey() >> 8;
  const KeyRow* row = rowFor(key, before);
  dummyDir = row ? letterFrom(*row, before) : dummyOld;

  if (row && row->speed && (dummyDir == 'l' || dummyDir == 'r')) changeSpeed();
  // After changeSpeed, so that a braking cow keeps facing the way it walks.
  headFor(dummyDir);
}

void statusbar(const char* txtsbar, int row, int clear, int halt) {
  if (text_length(font, txtsbar) > kWidestMessage) {
    textout(screen, font, kTooLong, kTooLongX, kTooLongY, kColourError);
    return;
  }
  const BarRow& where = barRow(row);
  empty(where.cleared);
  write(txtsbar, where);
  waitAsAsked(halt);
  empty(clearBand(clear));
}

void options() {
  if (level > 0 && dummyDir == 's') statusbar(kPaused, kBarCentre, kBarEraseAll, kBarTakeKey);
  if (dummyDir == 'h') {
    if (startinglevel == level)
      showHelpPicture();
    else
      showHelpKeys();
  }
  if (dummyDir == 'm') levelmission();
}
