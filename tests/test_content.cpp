// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The game's own words, colours and volumes, written down here once as the
// player meets them and checked through what the game shows, plays or
// prints: the status bar read back pixel by pixel, the mixer's volumes while
// a sequence plays, the voice a sound effect starts on, the last words on
// standard output. Nothing here reads the game's own constants, so a changed
// letter, colour index or volume fails here whatever the game's sources say.
//
// Words that other tests already read back letter for letter (the mission
// texts, the title texts, the cow's exclamations, the passwords) are left to
// them; their colour, position and the frame around them are pinned here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/audio_probe.h"
#include "support/in_process/key_script.h"
#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"
#include "support/in_process/levels_probe.h"
#include "support/in_process/screen_probe.h"

namespace {

// ---------------------------------------------------------------------------
// The content, as the player meets it
// ---------------------------------------------------------------------------

// Palette indices of the game palette.
constexpr int kMessageInk = 223;  // every status-bar message
constexpr int kErrorInk = 253;    // the text-too-long error
constexpr int kFrameColour = 15;  // the status bar's frame
constexpr int kFieldColour = 0;   // the cleared text field
constexpr int kDotColour = 12;    // the title screen's random dots
constexpr int kCreditInk = 215;   // the credit lines (credit.dat's palette)

// Where the status bar stands on the 640 x 480 screen.
constexpr int kFrameLeft = 4, kFrameTop = 4, kFrameRight = 634, kFrameBottom = 25;
constexpr int kFieldLeft = 5, kFieldTop = 5, kFieldRight = 633, kFieldBottom = 24;
constexpr int kUpperBandBottom = 15;
constexpr int kCentreX = 319;
constexpr int kErrorX = 8, kErrorY = 7;
constexpr int kRoomBottom = 454;  // the room area's last row

// Palette indices of a room's collision map.
constexpr int kMapSolidIndex = 215;
constexpr int kMapWaterIndex = 7;

constexpr const char* kTitleWord = "herdTrek";
constexpr const char* kTooLong = "error . text to long";
constexpr const char* kPasswordCorrect = "password correct";
constexpr const char* kLastWords = "...is that a cow behind you?";
constexpr const char* kNoSound = "Error initialising sound system\n";  // then the library's reason

// The in-game key help, two centred lines.
constexpr const char* kHelpKeys = "[f2] = new game, [f4] = enter password, [pause] = pause, [esc] = quit";
constexpr const char* kHelpMission = "[f3] = level mission - Complete all the 5 levels to defeat the cows! ";

// The mixer's volumes, samples first, then music (0..255).
constexpr Volumes kPlayVolumes = {255, 255};
constexpr Volumes kTitleAfterAGame = {235, 225};
constexpr Volumes kUnderTheDrowning = {255, 220};
constexpr Volumes kUnderAHazard = {225, 220};  // a mine, lava, ice

// Every sound effect starts at full volume, centre pan, as recorded.
constexpr int kEffectStartVolume = 255;
constexpr int kEffectPan = 128;
constexpr int kEffectPitch = 1000;  // per mille of the sample's own rate: as recorded

// ---------------------------------------------------------------------------
// Reading the status bar back
// ---------------------------------------------------------------------------

enum class Line { Whole, Upper, Lower };

struct Band {
  int top, bottom, textY;
};

Band bandOf(Line line) {
  switch (line) {
    case Line::Upper: return {kFieldTop, kUpperBandBottom, 7};
    case Line::Lower: return {kUpperBandBottom + 1, kFieldBottom, 16};
    default: return {kFieldTop, kFieldBottom, 11};
  }
}

// Whether the field's rows from `top` to `bottom` on the screen are exactly
// `expected`'s, a picture of the whole screen's width.
bool fieldRowsAre(BITMAP* expected, int top, int bottom) {
  for (int y = top; y <= bottom; y++)
    for (int x = kFieldLeft; x <= kFieldRight; x++)
      if (getpixel(screen, x, y) != getpixel(expected, x, y)) return false;
  return true;
}

// Whether the band shows `text` centred in it, in `ink`, on the cleared field.
bool barReads(const char* text, Line line = Line::Whole, int ink = kMessageInk) {
  const Band band = bandOf(line);
  BITMAP* expected = solidBitmap(kScreenW, kFieldBottom + 1, kFieldColour);
  textout_centre_ex(expected, font, text, kCentreX, band.textY, ink, -1);
  const bool same = fieldRowsAre(expected, band.top, band.bottom);
  destroy_bitmap(expected);
  return same;
}

bool frameDrawn() {
  for (int x = kFrameLeft; x <= kFrameRight; x++)
    if (getpixel(screen, x, kFrameTop) != kFrameColour || getpixel(screen, x, kFrameBottom) != kFrameColour)
      return false;
  for (int y = kFrameTop; y <= kFrameBottom; y++)
    if (getpixel(screen, kFrameLeft, y) != kFrameColour || getpixel(screen, kFrameRight, y) != kFrameColour)
      return false;
  return true;
}

// ---------------------------------------------------------------------------
// The status bar's look
// ---------------------------------------------------------------------------

TEST(BarLook, TheTitleWordStandsInMessageInkInsideTheFrame) {
  loadGame();
  clear_to_color(screen, kDotColour);
  setupWorm();
  EXPECT_TRUE(frameDrawn());
  EXPECT_TRUE(barReads(kTitleWord));
}

TEST(BarLook, ATooLongMessageGivesTheErrorInItsOwnInkOverTheOldField) {
  constexpr int kOld = 50;
  rectfill(screen, kFieldLeft, kFieldTop, kFieldRight, kFieldBottom, kOld);
  // 79 letters, 632 pixels: whatever row, erasing and wait are asked for,
  // only the error is drawn.
  statusbar(std::string(79, 'm').c_str(), 5, 3, 0);
  BITMAP* expected = solidBitmap(kScreenW, kFieldBottom + 1, kOld);
  textout_ex(expected, font, kTooLong, kErrorX, kErrorY, kErrorInk, -1);
  EXPECT_TRUE(fieldRowsAre(expected, kFieldTop, kFieldBottom));
  destroy_bitmap(expected);
}

// ---------------------------------------------------------------------------
// Words of the front end
// ---------------------------------------------------------------------------

TEST(Words, ARightPasswordSaysSoForItsSecond) {
  loadGame();
  bool said = false;
  // "silo7272", room 2's password, and the key that confirms it.
  const Keys keys = {KEY_S, KEY_I, KEY_L, KEY_O, KEY_7, KEY_2, KEY_7, KEY_2, KEY_ENTER};
  runKeyScript(keys, [&](WaitKind kind) {
    if (kind == WaitKind::Delay && lastWaitMs() == 1000) said = barReads(kPasswordCorrect);  // its second
  });
  password();
  EXPECT_TRUE(said);
  EXPECT_EQ(dummyDir, 'g');
}

TEST(Words, TheHelpDuringPlayNamesTheKeysAndTheMission) {
  loadGame();
  level = 1;
  startinglevel = 0;
  dummyDir = 'h';
  bool keysShown = false, missionShown = false;
  runKeyScript({KEY_SPACE}, [&](WaitKind kind) {
    if (kind != WaitKind::Key) return;
    keysShown = barReads(kHelpKeys, Line::Upper);
    missionShown = barReads(kHelpMission, Line::Lower);
  });
  options();
  EXPECT_TRUE(keysShown);
  EXPECT_TRUE(missionShown);
}

// ---------------------------------------------------------------------------
// Colours outside the status bar
// ---------------------------------------------------------------------------

// The screen's rim around the status bar and the room area holds only the
// background: dots on black, about half of them dots.
void expectDottedRim() {
  int dots = 0, pixels = 0, others = 0;
  auto look = [&](int x, int y) {
    const int index = getpixel(screen, x, y);
    dots += index == kDotColour;
    others += index != kDotColour && index != kFieldColour;
    pixels++;
  };
  for (int y = 0; y < kScreenH; y++)
    for (int x = 0; x < kScreenW; x++)
      if (y < kFrameTop || y > kRoomBottom || x < kFrameLeft || x > kFrameRight) look(x, y);
  EXPECT_EQ(others, 0);
  EXPECT_GT(dots, pixels * 2 / 5);
  EXPECT_LT(dots, pixels * 3 / 5);
}

using Colours = GameTest;

TEST_F(Colours, TheTitleScreensDotsAreColour12) {
  play({{KEY_ESC, afterRetraces(3), expectDottedRim}, {KEY_Y}});
}

TEST(CreditColours, TheTitleLineOfTheCreditsIsColour215) {
  loadGame();
  runKeyScript({KEY_SPACE});
  ASSERT_EQ(credits(), 0);
  // The slide ends with the strip's top at row 260, its first line centred
  // on the strip's column 100, the strip at column 220.
  constexpr int kStripX = 220, kStripW = 200, kStripTop = 260, kLineH = 8;
  BITMAP* expected = solidBitmap(kStripW, kLineH, kFieldColour);
  textout_centre_ex(expected, font, kTitleWord, kStripW / 2, 0, kCreditInk, -1);
  bool same = true;
  for (int y = 0; y < kLineH; y++)
    for (int x = 0; x < kStripW; x++)
      same = same && getpixel(screen, kStripX + x, kStripTop + y) == getpixel(expected, x, y);
  destroy_bitmap(expected);
  EXPECT_TRUE(same);
}

// ---------------------------------------------------------------------------
// Volumes
// ---------------------------------------------------------------------------

using GameVolumes = GameTest;

TEST_F(GameVolumes, AGameAtFullVolumeAndTheTitleAfterItLower) {
  Volumes inTheGame{}, onTheTitle{};
  play({{KEY_F2, afterRetraces(3)},
        {KEY_ENTER, kAtKeyWait, [&] { inTheGame = currentVolumes(); }},
        {KEY_ESC, afterRetraces(20)},
        {KEY_Y},
        {KEY_ESC, afterRetraces(3), [&] { onTheTitle = currentVolumes(); }},
        {KEY_Y}});
  EXPECT_EQ(inTheGame, kPlayVolumes);
  EXPECT_EQ(onTheTitle, kTitleAfterAGame);
}

// Room 1 cleared to a tiny world: a floor under the cow and, one step
// ahead of its right edge, a pixel of `hazardIndex` in the floor row.
void cowBeforeA(int hazardIndex) {
  clear_to_color(boundaries, kFieldColour);
  constexpr int kCowX = 100, kCowY = 100;
  wormx = kCowX;
  wormy = kCowY;
  const int floorRow = kCowY + cow->h;
  rectfill(boundaries, 0, floorRow, kRoomW - 1, floorRow + 2, kMapSolidIndex);
  putpixel(boundaries, kCowX + cow->w, floorRow, hazardIndex);
  dummyDir = dummyOld = 'r';
  wormSpeed = 1;
  wormHeading = wormHeadingold = kHeadingRight;
}

struct Sequence {
  const char* name;
  void (*run)();
  Volumes during;
};

std::ostream& operator<<(std::ostream& out, const Sequence& s) { return out << s.name; }

void drownTheCow() {
  cowBeforeA(kMapWaterIndex);
  moveWorm();
}

const Sequence kSequences[] = {
    {"Drowning", drownTheCow, kUnderTheDrowning},
    {"Mine", cow_mine, kUnderAHazard},
    {"Lava", cow_lava, kUnderAHazard},
    {"Ice", cow_ice, kUnderAHazard},
};

class SequenceVolumes : public ::testing::TestWithParam<Sequence> {};

// The first key the sequence waits for is its message: the sequence's own
// volumes stand then, and the play volumes are back once the room restarts.
TEST_P(SequenceVolumes, LowerTheMixWhileTheyPlayAndGiveThePlayVolumesBack) {
  loadGame();
  enterRoom(1);
  set_volume(kPlayVolumes.digi, kPlayVolumes.midi);
  bool first = true;
  Volumes during{};
  runKeyScript({KEY_SPACE, KEY_SPACE},
      [&](WaitKind kind) {
        if (kind != WaitKind::Key || !first) return;
        first = false;
        during = currentVolumes();
      });
  GetParam().run();
  EXPECT_EQ(during, GetParam().during);
  EXPECT_EQ(currentVolumes(), kPlayVolumes);
}

INSTANTIATE_TEST_SUITE_P(Hazards, SequenceVolumes, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// How every sound effect starts: a copy of this program with the real sound
// drivers, where the library says what each voice plays and how
// ---------------------------------------------------------------------------

bool withRealSound() { return std::getenv("HERDTREK_TEST_SOUND") != nullptr; }

// What one voice played, noted while it played. The opening releases its
// samples when it ends, and later ones may take their place in memory, so a
// sound is known by its length and contents, not by where it lay.
struct Voice {
  unsigned long length, sum;
  int volume, pan, frequency, rate;
};

unsigned long checksum(const SAMPLE* s) {
  const auto* bytes = static_cast<const unsigned char*>(s->data);
  unsigned long sum = 0;
  for (unsigned long i = 0; i < s->len * (s->bits / 8) * (s->stereo ? 2 : 1); i++) sum = sum * 31 + bytes[i];
  return sum;
}

// The same sound, from this copy of sfx.dat or the opening's own.
bool sameSound(const Voice& v, const SAMPLE* s) { return v.length == s->len && v.sum == checksum(s); }

constexpr int kVoices = 256;  // the library's virtual voices, whatever the driver
std::vector<Voice> heard;

// Notes every voice not seen before, as it stands at this wait.
void listen(WaitKind) {
  for (int v = 0; v < kVoices; v++) {
    const SAMPLE* s = voice_check(v);
    if (!s) continue;
    bool known = false;
    for (const Voice& h : heard) known = known || sameSound(h, s);
    if (!known)
      heard.push_back({s->len, checksum(s), voice_get_volume(v), voice_get_pan(v), voice_get_frequency(v),
                       s->freq});
  }
}

struct Effect {
  const char* name;
  int object;  // its place in sfx.dat
};

constexpr Effect kEffects[] = {{"drown", 0}, {"lava and ice", 1}, {"mine", 2}, {"moof", 3},
                               {"muu", 4},   {"psychomuu", 5},    {"starwars", 6}, {"wind", 7}};

TEST(RealSoundChild, EveryEffectStartsAtFullVolumeCentredAsRecorded) {
  if (!withRealSound()) GTEST_SKIP() << "runs inside EffectVoices";
  ASSERT_EQ(chdir(HERDTREK_GAME_DIR), 0);
  ASSERT_NE(digi_driver->id, DIGI_NONE) << "no digital sound driver";
  runKeyScript({}, listen);
  ASSERT_EQ(intro(), 0);  // starwars, then wind as the title zooms in

  loadGame();
  const Keys answers(8, KEY_SPACE);
  auto inRoom = [&](int room, void (*run)()) {
    enterRoom(room);
    runKeyScript(answers, listen);
    run();
  };
  inRoom(1, drownTheCow);
  inRoom(1, cow_mine);
  inRoom(1, cow_lava);
  inRoom(1, cow_ice);
  inRoom(1, missioncomplete);  // muu
  inRoom(6, missioncomplete);  // moof, and psychomuu in the ending

  for (const Effect& e : kEffects) {
    const SAMPLE* mine = static_cast<const SAMPLE*>(game_sfxdat[e.object].dat);
    const Voice* found = nullptr;
    for (const Voice& h : heard)
      if (sameSound(h, mine)) found = &h;
    ASSERT_NE(found, nullptr) << e.name << " never sounded";
    EXPECT_EQ(found->volume, kEffectStartVolume) << e.name;
    EXPECT_EQ(found->pan, kEffectPan) << e.name;
    EXPECT_EQ(found->frequency, found->rate * kEffectPitch / 1000) << e.name;
  }
}

TEST(EffectVoices, InACopyWithTheRealSoundDrivers) {
  if (withRealSound()) GTEST_SKIP();
  const std::string dir = makeTempDir();
  std::string output;
  EXPECT_EQ(runWithRealSound("RealSoundChild.*", captureHome(dir + "/heard.raw"), "", &output), 0)
      << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

// ---------------------------------------------------------------------------
// What the real program prints
// ---------------------------------------------------------------------------

TEST(Console, ANormalRunEndsWithTheFarewellAndNoLineEnd) {
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.drive = [&](pid_t) {
    const std::string window = findGameWindow(display.name());
    if (!window.empty()) typeQuitKeys(display.name(), window);
  };
  const GameRun run = runGame(launch);
  ASSERT_FALSE(run.timedOut) << run.err;
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  const std::string farewell = kLastWords;
  ASSERT_GE(run.out.size(), farewell.size()) << run.out;
  EXPECT_EQ(run.out.substr(run.out.size() - farewell.size()), farewell);
}

// The library's own settings file, beside the program, can name a sound
// driver that cannot start: then the game refuses to run.
TEST(Console, ASoundSystemThatCannotStartIsReportedWithTheLibrarysReason) {
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  std::ofstream(launch.folder + "/allegro.cfg") << "[sound]\ndigi_card = ALSA\nalsa_device = nosuchdevice\n";
  const GameRun run = runGame(launch);
  ASSERT_FALSE(run.timedOut) << run.err;
  EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
  const std::string heading = kNoSound;
  ASSERT_GT(run.out.size(), heading.size() + 1) << run.out;
  EXPECT_EQ(run.out.substr(0, heading.size()), heading);
  EXPECT_EQ(lineCount(run.out), 2) << run.out;
  EXPECT_EQ(run.out.back(), '\n');
}

}  // namespace
