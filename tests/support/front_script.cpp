/*
 * Plays a list of keys into the game from inside its own waits, and checks what the screen then
 * shows. driveKeys stores the list and installs onWait; at each wait onWait decides whether the
 * next key is due, and handOver puts it in Allegro's keyboard buffer. The list, the position in it
 * and the retrace count are shared by the whole file, so one script runs at a time. The remaining
 * functions compare screen pixels and build bitmaps and datafiles for tests.
 */
#include "support/front_script.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "globals.h"
#include "platform/waits.h"
#include "support/harness.h"

namespace {

// Long enough for every sequence of the game; a title screen left running
// forever is a script that forgot its last key.
constexpr long kRunawayRetraces = 40000;

std::vector<ScriptedKey> script;
std::size_t next = 0;
long retracesSinceKey = 0;

void handOver() {
  const ScriptedKey& key = script[next++];
  retracesSinceKey = 0;
  // Runs before the key goes in, so it sees the screen that the key is about to change.
  if (key.look) key.look();
  simulate_keypress((key.scancode << 8) | scancode_to_ascii(key.scancode));
}

void onWait(WaitKind kind) {
  if (kind == WaitKind::Retrace) retracesSinceKey++;
  if (next == script.size()) {
    if (retracesSinceKey > kRunawayRetraces) {
      std::fprintf(stderr, "the game ran on for %ld retraces after the last key\n",
                   retracesSinceKey);
      std::abort();
    }
    return;
  }
  // One key at a time: while the game has not read the last one, the next stays in the script.
  if (keypressed()) return;
  // A key with afterRetraces of 0 is given only when the game waits for a key; with 50 it is also
  // given once 50 retraces have passed since the last one.
  if (kind == WaitKind::Key || (script[next].afterRetraces > 0 &&
                                retracesSinceKey >= script[next].afterRetraces))
    handOver();
}

constexpr int kFieldLeft = 5, kFieldTop = 5, kFieldRight = 633, kFieldBottom = 24;
constexpr int kBarCentreX = 319, kBarCentredY = 11;

int scancodeOf(char c) {
  if (c >= 'a' && c <= 'z') return KEY_A + (c - 'a');
  if (c >= '1' && c <= '9') return KEY_1 + (c - '1');
  if (c == '0') return KEY_0;
  ADD_FAILURE() << "no key for '" << c << "'";
  return KEY_SPACE;
}

}  // namespace

void driveKeys(std::vector<ScriptedKey> keys) {
  script = std::move(keys);
  next = 0;
  retracesSinceKey = 0;
  useInstantWaits(onWait);
}

std::size_t keysLeft() { return script.size() - next; }

std::vector<ScriptedKey> typed(const std::string& text) {
  std::vector<ScriptedKey> keys;
  for (char c : text) keys.push_back({scancodeOf(c)});
  return keys;
}

bool statusBarShows(const char* text) {
  BITMAP* expected = create_bitmap(kScreenW, kFieldBottom + 1);
  clear_to_color(expected, kColourBlack);
  textout_centre(expected, font, text, kBarCentreX, kBarCentredY, kColourMessage);
  bool same = true;
  for (int y = kFieldTop; y <= kFieldBottom && same; y++)
    for (int x = kFieldLeft; x <= kFieldRight && same; x++)
      same = getpixel(screen, x, y) == getpixel(expected, x, y);
  destroy_bitmap(expected);
  return same;
}

bool roomAreaShows(BITMAP* room) {
  for (int y = 0; y < kRoomH; y++)
    for (int x = 0; x < kRoomW; x++)
      if (getpixel(screen, kRoomScreenX + x, kRoomScreenY + y) != getpixel(room, x, y))
        return false;
  return true;
}

// The caller owns the bitmap and must destroy it.
BITMAP* solidBitmap(int w, int h, int colour) {
  BITMAP* bmp = create_bitmap(w, h);
  clear_to_color(bmp, colour);
  return bmp;
}

void writeDatafile(const std::string& path, const std::vector<BITMAP*>& bitmaps) {
  const std::string dir = makeTempDir();
  PALETTE pal;
  for (int i = 0; i < PAL_SIZE; i++) pal[i] = RGB{static_cast<unsigned char>(i / 4),
                                                  static_cast<unsigned char>(63 - i / 4),
                                                  static_cast<unsigned char>(i % 64), 0};
  // dat -a adds to an archive that already exists, so objects of an earlier file would stay in it.
  std::remove(path.c_str());
  BITMAP* swatch = solidBitmap(1, 1, 0);
  const std::string palFile = dir + "/palette.bmp";
  save_bmp(palFile.c_str(), swatch, pal);
  destroy_bitmap(swatch);
  ASSERT_EQ(runCommand("dat -n0 -c0 -a '" + path + "' -t PAL '" + palFile + "'"), 0);
  for (std::size_t i = 0; i < bitmaps.size(); i++) {
    const std::string file = dir + "/object" + std::to_string(i + 1) + ".bmp";
    save_bmp(file.c_str(), bitmaps[i], pal);
    ASSERT_EQ(runCommand("dat -n0 -c0 -a '" + path + "' -t BMP -bpp 8 '" + file + "'"), 0);
  }
}
