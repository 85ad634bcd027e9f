// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Broken resource files: every damaged copy either is refused at start-up
// with one line naming the file (and the object, where one is at fault), or
// loads and is used as it is. Nothing crashes and nothing hangs, in-process
// and in the real binary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "datafiles/layout.h"
#include "datafiles/resources.h"
#include "globals.h"
#include "rooms.h"
#include "support/in_process/audio_probe.h"
#include "support/fixtures/damage_files.h"
#include "support/real_run/damage_runs.h"
#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"

namespace {

constexpr int kCopiesInProcess = 240;  // 30 of each kind of damage
constexpr int kCopiesForBinary = 20;

struct FileCase {
  const ResourceFile* table;
  std::uint32_t seed;
};

const FileCase kFiles[] = {
    {&kGameDatFile, 0x6A3E0001}, {&kMusicDatFile, 0x6A3E0002}, {&kSfxDatFile, 0x6A3E0003},
    {&kIntroDatFile, 0x6A3E0004}, {&kCreditDatFile, 0x6A3E0005},
};

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

std::string original(const char* file) { return readFile(std::string(HERDTREK_GAME_DIR) + "/" + file); }

bool startupLoads(const ResourceFile& table) {
  return &table == &kGameDatFile || &table == &kMusicDatFile || &table == &kSfxDatFile;
}

// Checks the file in the current directory as the program does: game.dat,
// music.dat and sfx.dat through the start-up loader, the sequences' files
// against their whole maps. Returns the refusal, or "" when it loaded.
std::string checkAsTheGameDoes(const ResourceFile& table) {
  if (startupLoads(table)) {
    const char* why = loadGameResources();
    const std::string refusal = why ? why : "";
    releaseGameResources();
    return refusal;
  }
  std::string why;
  DATAFILE* data = loadResourceFile(table, why);
  if (!data) return why;
  unload_datafile(data);
  return "";
}

bool fits(ObjectKind kind, const ObjectSpan& o) {
  const bool bitmap8 = o.type == DAT_BITMAP && o.depth == 8;
  switch (kind) {
    case ObjectKind::Any: return true;
    case ObjectKind::Palette: return o.type == DAT_PALETTE;
    case ObjectKind::Bitmap: return bitmap8;
    case ObjectKind::Room: return bitmap8 && o.width == kRoomW && o.height == kRoomH;
    case ObjectKind::Sample: return o.type == DAT_SAMPLE;
    case ObjectKind::Midi: return o.type == DAT_MIDI;
  }
  return false;
}

// For a copy whose layout is still sound (objects moved or replaced whole):
// the first position the table rejects, -1 when none, or the table's length
// when the file is too short.
int firstMisfit(const ResourceFile& table, const std::string& bytes) {
  const std::vector<ObjectSpan> objects = listObjects(bytes);
  for (int i = 0; i < table.count; i++) {
    if (i >= static_cast<int>(objects.size())) return i;
    if (!fits(table.objects[i].kind, objects[i])) return i;
  }
  return -1;
}

bool namesObject(const std::string& refusal, int position) {
  return refusal.find("object " + std::to_string(position) + " ") != std::string::npos;
}

constexpr int kCowImage = 2;  // its size is the box that lands in every room

// A refusal of a room map that the copy moved, or of any room map when the
// copy moved the cow image that gives the box its size.
bool namesMovedRoomMap(const std::string& refusal, const std::vector<int>& moved) {
  if (refusal.find("cannot be played") == std::string::npos) return false;
  for (int position : moved) {
    for (int room = 1; room <= kRooms; room++) {
      const bool mapNamed = namesObject(refusal, roomMapObject(room));
      if (mapNamed && (position == kCowImage || position == roomMapObject(room))) return true;
    }
  }
  return false;
}

struct Tally {
  std::map<Damage, std::pair<int, int>> byDamage;  // refused, loaded
  void add(Damage d, bool refused) { (refused ? byDamage[d].first : byDamage[d].second)++; }
  std::string text() const {
    int refused = 0, loaded = 0;
    std::string parts;
    for (const auto& [damage, counts] : byDamage) {
      refused += counts.first;
      loaded += counts.second;
      parts += std::string(parts.empty() ? "" : ", ") + damageName(damage) + " " +
               std::to_string(counts.first) + "/" + std::to_string(counts.second);
    }
    return std::to_string(refused) + " refused, " + std::to_string(loaded) + " loaded (refused/loaded: " +
           parts + ")";
  }
};

void PrintTo(const FileCase& f, std::ostream* os) { *os << f.table->name; }

class BrokenFile : public ::testing::TestWithParam<FileCase> {};

std::string caseName(const ::testing::TestParamInfo<FileCase>& info) {
  std::string name = info.param.table->name;
  return name.substr(0, name.find('.'));
}

// ---------------------------------------------------------------------------
// The layout walk on hand-made files
// ---------------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  std::string bytes;
  const char* fault;  // part of the expected reason; "" when the file is sound
};

std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string be16(int v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }

std::string datafile(int count, const std::string& objects) { return "slh.ALL." + be32(count) + objects; }

std::string object(const char* type, const std::string& contents, int size = -1) {
  const std::uint32_t n = size < 0 ? contents.size() : size;
  return std::string(type, 4) + be32(n) + be32(n) + contents;
}

std::string bitmap(int depth, int w, int h, int pixelBytes) {
  return be16(depth) + be16(w) + be16(h) + std::string(pixelBytes, '\x05');
}

std::string endedTrack(const std::string& events) { return events + std::string("\x00\xFF\x2F\x00", 4); }

std::string tune(const std::string& track, int division = 96) {
  std::string contents = be16(division) + be32(track.size()) + track;
  for (int i = 1; i < 32; i++) contents += be32(0);
  return contents;
}

const std::string kNoteOn = std::string("\x00\x90\x3C\x40", 4);
// A quarter note later the note ends: the tune lasts a while.
const std::string kNote = kNoteOn + std::string("\x60\x80\x3C\x40", 4);
const std::string kPaletteEntries(1024, '\x10');
// A note-on of velocity 0 is a note-off: a quarter note of nothing.
const std::string kSilentNote = std::string("\x00\x90\x3C\x00\x60\x80\x3C\x40", 8);
// A track with no event but its End of Track, a quarter note in.
const std::string kRest = std::string("\x60\xFF\x2F\x00", 4);

const LayoutCase kLayoutCases[] = {
    {"SoundBitmap", datafile(1, object("BMP ", bitmap(8, 3, 2, 6))), ""},
    {"SoundTune", datafile(1, object("MIDI", tune(endedTrack(kNote)))), ""},
    {"SoundTuneInRunningStatus",
     datafile(1, object("MIDI", tune(endedTrack(kNoteOn + std::string("\x60\x3C\x00", 3))))), ""},
    {"PropertiesAndUnknownKind",
     datafile(1, "prop" + std::string("NAME", 4) + be32(3) + "cow" + object("ZZZZ", "abc")), ""},
    {"Empty", "", "too short"},
    {"Packed", "slh!" + std::string(40, '\0'), "packed"},
    {"NotADatafile", std::string("GIF89a") + std::string(20, '\0'), "not a datafile"},
    {"CountBeyondObjects", datafile(2, object("BMP ", bitmap(8, 3, 2, 6))), "object 1 (cut short)"},
    {"CutInsideObject", datafile(1, object("BMP ", bitmap(8, 3, 2, 6)).substr(0, 20)), "object 0"},
    {"SizeBeyondFile", datafile(1, object("DATA", "abc", 0x7FFFFFF0)), "runs past the end"},
    {"PropertyBeyondFile", datafile(1, "prop" + std::string("NAME", 4) + be32(0x7FFFFFF0) + "cow"),
     "property"},
    {"SizesDisagree", datafile(1, std::string("DATA") + be32(3) + be32(4) + "abcd"), "disagree"},
    {"PackedObject", datafile(1, std::string("DATA") + be32(3) + be32(-8) + "abc"), "packed"},
    {"HugeBitmap", datafile(1, object("BMP ", bitmap(8, 0x7FFF, 0x7FFF, 6))), "does not match"},
    {"BitmapOfUnknownDepth", datafile(1, object("BMP ", bitmap(7, 3, 2, 6))), "colour depth"},
    {"BitmapWithoutPixels", datafile(1, object("BMP ", bitmap(8, 0, 2, 0))), "without pixels"},
    {"PaletteOutOfRange", datafile(1, object("PAL ", std::string(1020, '\x10') + std::string("\x40\x10\x10\x00", 4))),
     "out of range"},
    {"ShortPalette", datafile(1, object("PAL ", kPaletteEntries.substr(0, 1000))), "wrong size"},
    {"SampleLongerThanData",
     datafile(1, object("SAMP", be16(8) + be16(22050) + be32(100) + std::string(50, 'x'))), "does not match"},
    {"TuneTrackWithoutEnd", datafile(1, object("MIDI", tune(kNoteOn))), "broken events"},
    {"TuneTrackCutInEvent", datafile(1, object("MIDI", tune(endedTrack(kNoteOn).substr(0, 3)))),
     "broken events"},
    {"TuneTrackPastTune", datafile(1, object("MIDI", be16(96) + be32(5000) + std::string(200, '\0'))),
     "runs past the tune"},
    {"TuneWithoutTicksPerQuarter", datafile(1, object("MIDI", tune(endedTrack(kNote), 0))),
     "without ticks per quarter note"},
    {"TuneWithNegativeTicksPerQuarter", datafile(1, object("MIDI", tune(endedTrack(kNote), -24))),
     "without ticks per quarter note"},
    {"TuneNoteAbove127", datafile(1, object("MIDI", tune(endedTrack(std::string("\x00\x99\xEE\x57", 4) + kNote)))),
     "data byte of 0x80"},
    {"TuneVelocityAbove127", datafile(1, object("MIDI", tune(endedTrack(std::string("\x00\x90\x3C\x80", 4) + kNote)))),
     "data byte of 0x80"},
    {"TuneProgramAbove127", datafile(1, object("MIDI", tune(endedTrack(std::string("\x00\xC0\x90", 3) + kNote)))),
     "data byte of 0x80"},
    {"TuneOnlyEndOfTrack", datafile(1, object("MIDI", tune(endedTrack("")))), "lasts no time"},
    {"TuneAllTracksEmpty", datafile(1, object("MIDI", tune(""))), "lasts no time"},
    // Tunes that last a while without a note are silence, played as such.
    {"TuneOnlySilentNotes", datafile(1, object("MIDI", tune(endedTrack(kSilentNote)))), ""},
    {"TuneOnlyARest", datafile(1, object("MIDI", tune(kRest))), ""},
    {"TuneLastingNoTime", datafile(1, object("MIDI", tune(endedTrack(kNoteOn)))), "lasts no time"},
    {"NestedDatafile", datafile(1, object("FILE", be32(0))), "never reads"},
    {"Font", datafile(1, object("FONT", std::string(30, '\x01'))), "never reads"},
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, IsJudgedBeforeTheLibraryReadsIt) {
  const LayoutCase& c = GetParam();
  const std::string path = makeTempDir() + "/case.dat";
  writeFile(path, c.bytes);
  const std::string fault = datafileLayoutFault(path.c_str());
  if (*c.fault == '\0') {
    EXPECT_EQ(fault, "");
    DATAFILE* data = load_datafile(path.c_str());
    EXPECT_NE(data, nullptr);
    if (data) unload_datafile(data);
  } else {
    EXPECT_NE(fault.find(c.fault), std::string::npos) << "got: " << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(HandMade, Layout, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, MissingFilesAndOtherThingsInTheirPlaceAreRefused) {
  const std::string folder = makeTempDir();
  EXPECT_EQ(datafileLayoutFault((folder + "/none.dat").c_str()), "missing");
  EXPECT_EQ(datafileLayoutFault(folder.c_str()), "not a plain file");
  // Opening a pipe would wait for a writer: it must be refused, not opened.
  const std::string pipe = folder + "/pipe.dat";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(datafileLayoutFault(pipe.c_str()), "not a plain file");
}

TEST(Layout, EveryBuiltFileIsSound) {
  for (const FileCase& f : kFiles) {
    const std::string path = std::string(HERDTREK_GAME_DIR) + "/" + f.table->name;
    EXPECT_EQ(datafileLayoutFault(path.c_str()), "") << f.table->name;
  }
}

// ---------------------------------------------------------------------------
// Damaged copies of the real files, checked in-process as start-up does
// ---------------------------------------------------------------------------

TEST_P(BrokenFile, EveryDamagedCopyIsRefusedOrLoads) {
  const ResourceFile& table = *GetParam().table;
  const std::string good = original(table.name);
  ASSERT_FALSE(listObjects(good).empty()) << table.name << " is not a sound datafile";

  const std::string folder = makeGameFolder({"patches.dat"});
  ASSERT_EQ(chdir(folder.c_str()), 0);
  DatafileDamager damager(good, GetParam().seed);
  Tally tally;
  for (int n = 0; n < kCopiesInProcess; n++) {
    const DamagedCopy copy = damager.next();
    writeFile(table.name, copy.bytes);
    const std::string refusal = checkAsTheGameDoes(table);
    const bool refused = !refusal.empty();
    tally.add(copy.damage, refused);
    SCOPED_TRACE(std::string(table.name) + " copy " + std::to_string(n) + ": " + copy.what);

    if (refused) {
      EXPECT_EQ(refusal.rfind(std::string(table.name) + ": ", 0), 0u) << refusal;
      EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
    }
    switch (copy.damage) {
      case Damage::Truncated:
      case Damage::HugeSize:
        EXPECT_TRUE(refused);
        break;
      case Damage::Swapped:
      case Damage::WrongKind:
      case Damage::ResizedBitmap:
      case Damage::Shortened: {
        const int misfit = firstMisfit(table, copy.bytes);
        if (misfit >= 0) {
          EXPECT_TRUE(refused);
          EXPECT_TRUE(namesObject(refusal, misfit)) << refusal;
        } else if (refused) {
          // Kinds and sizes fit, but another room's picture in a map's place
          // gives the cow nothing to land on.
          EXPECT_TRUE(namesMovedRoomMap(refusal, copy.positions)) << refusal;
        }
        break;
      }
      case Damage::FlippedBytes:
      case Damage::FlippedHeader:
        break;  // a changed pixel is still a picture; a changed header is refused
    }
  }
  writeFile(table.name, good);
  EXPECT_EQ(checkAsTheGameDoes(table), "") << "the good file must load again afterwards";
  ASSERT_EQ(chdir(HERDTREK_GAME_DIR), 0);
  std::printf("%s: %d damaged copies checked in-process: %s\n", table.name, kCopiesInProcess,
              tally.text().c_str());
}

// ---------------------------------------------------------------------------
// Damaged copies given to the real binary
// ---------------------------------------------------------------------------

TEST_P(BrokenFile, TheGameRefusesOrRunsEveryDamagedCopy) {
  const ResourceFile& table = *GetParam().table;
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  DatafileDamager damager(original(table.name), GetParam().seed ^ 0xB1);
  int refused = 0, ranOn = 0;
  for (int n = 0; n < kCopiesForBinary; n++) {
    const DamagedCopy copy = damager.next();
    const DamagedRun result = runWithDamagedFile(display.name(), table.name, copy.bytes);
    EXPECT_NE(result.end, RunEnd::Broken)
        << table.name << " copy " << n << " (" << copy.what << ") " << result.why << "\nstderr: " << result.run.err;
    refused += result.end == RunEnd::Refused;
    ranOn += result.end == RunEnd::RanOn;
  }
  std::printf("%s: %d damaged copies given to the game: %d refused with their line, %d ran normally\n",
              table.name, kCopiesForBinary, refused, ranOn);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BrokenFile, ::testing::ValuesIn(kFiles), caseName);

// ---------------------------------------------------------------------------
// Well-formed copies that the library would read but the game cannot play:
// tunes that crash or hang the tune player, room maps that trap the cow
// ---------------------------------------------------------------------------

constexpr std::size_t kTuneTracksAt = 2;  // after the ticks per quarter note
constexpr int kTuneTracks = 32;

std::string tuneOf(const std::string& track, int division) {
  std::string contents = be16(division) + be32(track.size()) + track;
  for (int i = 1; i < kTuneTracks; i++) contents += be32(0);
  return contents;
}

// The first drum note (a note-on on channel 10, status 0x99) with its note
// number made 0xEE.
std::string drumNoteAbove127(std::string tune) {
  for (std::size_t at = kTuneTracksAt; at + 2 < tune.size(); at++) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(tune[at + i]); };
    if (byte(0) == 0x99 && byte(1) < 0x80 && byte(2) < 0x80) {
      tune[at + 1] = static_cast<char>(0xEE);
      return tune;
    }
  }
  ADD_FAILURE() << "the tune has no drum note";
  return tune;
}

std::string noTicksPerQuarter(std::string tune) {
  tune[0] = tune[1] = '\0';
  return tune;
}

int division(const std::string& tune) {
  return (static_cast<unsigned char>(tune[0]) << 8) | static_cast<unsigned char>(tune[1]);
}

std::string onlyEndOfTrack(std::string tune) { return tuneOf(endedTrack(""), division(tune)); }
std::string allTracksEmpty(std::string tune) { return tuneOf("", division(tune)); }
std::string aNoteLastingNoTime(std::string tune) { return tuneOf(endedTrack(kNoteOn), division(tune)); }

constexpr int kBitmapHeader = 6;

std::string oneColour(const std::string& map, int colour) {
  return map.substr(0, kBitmapHeader) + std::string(map.size() - kBitmapHeader, static_cast<char>(colour));
}

std::string noFloorAtAll(std::string map) { return oneColour(map, kColourBlack); }
std::string allWater(std::string map) { return oneColour(map, kMapWater); }

std::string goalTakenAway(std::string map) {
  std::replace(map.begin() + kBitmapHeader, map.end(), static_cast<char>(kMapGoal), static_cast<char>(kColourBlack));
  return map;
}

struct UnplayableCase {
  const char* name;
  const char* file;
  int object;
  std::string (*change)(std::string contents);
  const char* reason;  // part of the expected line
};

const UnplayableCase kUnplayable[] = {
    {"OpeningTuneDrumNoteAbove127", "music.dat", 0, drumNoteAbove127, "data byte of 0x80 or more"},
    {"FinalRoomTuneDrumNoteAbove127", "music.dat", 3, drumNoteAbove127, "data byte of 0x80 or more"},
    {"TitleTuneWithoutTicksPerQuarter", "music.dat", 0, noTicksPerQuarter, "without ticks per quarter note"},
    {"GameTuneWithoutTicksPerQuarter", "music.dat", 1, noTicksPerQuarter, "without ticks per quarter note"},
    {"EndingTuneWithoutTicksPerQuarter", "music.dat", 2, noTicksPerQuarter, "without ticks per quarter note"},
    {"GameTuneOnlyEndOfTrack", "music.dat", 1, onlyEndOfTrack, "lasts no time"},
    {"TitleTuneAllTracksEmpty", "music.dat", 0, allTracksEmpty, "lasts no time"},
    {"FinalRoomTuneLastingNoTime", "music.dat", 3, aNoteLastingNoTime,
     "lasts no time"},
    {"Room1MapWithoutAFloor", "game.dat", roomMapObject(1), noFloorAtAll,
     "no floor under the cow's start"},
    {"Room1MapAllWater", "game.dat", roomMapObject(1), allWater,
     "lands in water"},
    {"Room4MapWithoutAGoal", "game.dat", roomMapObject(4), goalTakenAway, "no goal"},
};

void PrintTo(const UnplayableCase& c, std::ostream* os) { *os << c.name; }

class Unplayable : public ::testing::TestWithParam<UnplayableCase> {};

TEST_P(Unplayable, IsRefusedAtStartUpWithTheFileTheObjectAndTheReason) {
  const UnplayableCase& c = GetParam();
  const std::string good = original(c.file);
  const std::string bytes = withObjectContents(good, c.object, c.change(objectContents(good, c.object)));
  ASSERT_NE(bytes, good);
  ASSERT_EQ(listObjects(bytes).size(), listObjects(good).size()) << "the copy is still a sound datafile";
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  const DamagedRun result = runWithDamagedFile(display.name(), c.file, bytes);
  ASSERT_EQ(result.end, RunEnd::Refused) << result.why << "\nstdout: " << result.run.out
                                         << "\nstderr: " << result.run.err;
  EXPECT_EQ(result.run.exitStatus, 1);
  const std::string& line = result.run.out;
  EXPECT_NE(line.find(std::string(c.file) + ": "), std::string::npos) << line;
  EXPECT_TRUE(namesObject(line, c.object)) << line;
  EXPECT_NE(line.find(c.reason), std::string::npos) << line;
  // A refusal is an error: stderr has it too, once.
  const std::string& err = result.run.err;
  const auto first = err.find(line);
  EXPECT_NE(first, std::string::npos) << "stderr: " << err;
  EXPECT_EQ(err.find(line, first + 1), std::string::npos) << "said twice: " << err;
}

INSTANTIATE_TEST_SUITE_P(WellFormed, Unplayable, ::testing::ValuesIn(kUnplayable),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Well-formed copies that look odd but play: a tune that lasts a while with
// no note in it is silence, heard as such through the real synthesizer; a
// room whose cow lands and walks away from a hazard beside its start
// ---------------------------------------------------------------------------

std::string onlyARest(std::string tune) { return tuneOf(kRest, division(tune)); }
std::string onlySilentNotes(std::string tune) { return tuneOf(endedTrack(kSilentNote), division(tune)); }

int bigEndian16(const std::string& bytes, std::size_t at) {
  return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

// Room 1's map with one lava pixel in the floor row, one column behind the
// box where the game's own fall lands it: room 1's cow walks right, away.
std::string lavaBehindRoom1Start(std::string map) {
  constexpr int kWidthAt = 2, kHeightAt = 4;
  const int w = bigEndian16(map, kWidthAt), h = bigEndian16(map, kHeightAt);
  BITMAP* bmp = create_bitmap_ex(8, w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) bmp->line[y][x] = static_cast<unsigned char>(map[kBitmapHeader + y * w + x]);
  DATAFILE* game = load_datafile(HERDTREK_GAME_DIR "/game.dat");
  const BITMAP* box = static_cast<BITMAP*>(game[kCowImage].dat);
  const RoomRow& start = roomRow(1);
  int y = start.y;
  const FallShow unseen = {[] {}, [] {}, [] {}, [](int) {}};
  EXPECT_TRUE(fallOnMap(bmp, start.x, y, box->w, box->h, unseen)) << "room 1's cow lands nowhere";
  map[kBitmapHeader + (y + box->h) * w + start.x - 1] = static_cast<char>(kMapLava);
  unload_datafile(game);
  destroy_bitmap(bmp);
  return map;
}

constexpr int kTitleTune = 0;  // of music.dat: the one tune every run plays, opening and title

struct PlayableCase {
  const char* name;
  const char* file;
  int object;
  std::string (*change)(std::string contents);
};

const PlayableCase kPlayable[] = {
    {"TitleTuneOnlyARest", "music.dat", kTitleTune, onlyARest},
    {"TitleTuneOnlySilentNotes", "music.dat", kTitleTune, onlySilentNotes},
    {"Room1MapLavaOneColumnBehindTheStart", "game.dat", roomMapObject(1), lavaBehindRoom1Start},
};

void PrintTo(const PlayableCase& c, std::ostream* os) { *os << c.name; }

class Playable : public ::testing::TestWithParam<PlayableCase> {};

TEST_P(Playable, IsAcceptedAndTheGameRunsOnWithItsSound) {
  const PlayableCase& c = GetParam();
  ASSERT_EQ(access(HERDTREK_GAME_DIR "/patches.dat", R_OK), 0) << "no patch set: the tunes cannot play";
  const std::string good = original(c.file);
  const std::string bytes = withObjectContents(good, c.object, c.change(objectContents(good, c.object)));
  ASSERT_NE(bytes, good);
  const std::string capture = makeTempDir() + "/heard.raw";
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  const DamagedRun result = runWithDamagedFile(display.name(), c.file, bytes, captureHome(capture));
  EXPECT_EQ(result.end, RunEnd::RanOn) << result.why << "\nstdout: " << result.run.out
                                       << "\nstderr: " << result.run.err;
  EXPECT_GT(readCapture(capture).seconds(), 0) << "the sound drivers never ran: " << result.run.err;
}

INSTANTIATE_TEST_SUITE_P(WellFormed, Playable, ::testing::ValuesIn(kPlayable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
