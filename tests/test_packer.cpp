// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The packer packs only what the resource map lists: a staging folder whose
// numbering has a gap or a repeat, or that holds an object the map does not
// name at that place, is refused with a line saying so. The same sources give
// the same bytes, wherever, whenever and however the build runs: the five
// resource files and the instrument set alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/in_process/harness.h"

namespace {

const std::string kPacker = std::string(HERDTREK_SOURCE_DIR) + "/tools/pack-datafiles";
const std::string kMap = std::string(HERDTREK_SOURCE_DIR) + "/src/datafiles/resource_map.h";
// A release date handed to the grabber: Fri, 18 Dec 2026 20:00:00 UTC.
const std::string kReleaseEpoch = "1797624000";

struct Staging {
  const char* name;
  const char* change;  // a shell command run in a copy of the built staging folder
  const char* refusal;  // what the packer must say; "" when it must pack
};

const Staging kStagings[] = {
    {"AsBuilt", "true", ""},
    {"Gap", "rm sfx/03_moof.wav", "sfx: no object numbered 3 (the next is 04_muu)"},
    {"Repeat", "cp sfx/03_moof.wav sfx/02_moof.wav", "sfx: two objects numbered 2 (02_moof)"},
    {"Extra", "cp music/03_finalevel.mid music/04_encore.mid", "music does not hold what kMusicDat"},
    {"Swapped", "mv game/21_red2.bmp x && mv game/22_red3.bmp game/21_red3.bmp && mv x game/22_red2.bmp",
     "game does not hold what kGameDat"},
};

class PackingByTheMap : public ::testing::TestWithParam<Staging> {};

TEST_P(PackingByTheMap, PacksOnlyWhatTheMapLists) {
  const Staging& s = GetParam();
  const std::string stage = makeTempDir(), out = makeTempDir();
  ASSERT_EQ(runCommand("cp -r '" + std::string(HERDTREK_STAGE_DIR) + "'/. '" + stage + "'"), 0);
  ASSERT_EQ(runCommand("cd '" + stage + "' && " + s.change), 0);
  std::string said;
  const int status = runCommand("'" + kPacker + "' '" + stage + "' '" + out + "' '" + kMap + "'", &said);
  if (*s.refusal == '\0') {
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(runCommand("test -s '" + out + "/game.dat' && test -s '" + out + "/credit.dat'"), 0);
  } else {
    EXPECT_NE(status, 0);
    EXPECT_NE(said.find(s.refusal), std::string::npos) << said;
    EXPECT_NE(runCommand("ls '" + out + "'/*.dat"), 0) << "nothing is packed from a refused folder";
  }
}

INSTANTIATE_TEST_SUITE_P(Stagings, PackingByTheMap, ::testing::ValuesIn(kStagings),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The same bytes from every build -----------------------------------------

// Two builds that share nothing but their sources: another folder, other file
// times, another time zone (the machine's own, and a POSIX rule that needs no
// zone files), locale and umask.
struct Build {
  const char* folder;  // below the test's own folder
  const char* fileTime;  // given to every staged file, as touch -d takes it
  const char* environment;  // put before the command
  const char* umask;
};

const Build kFirst = {"a", "2001-02-03 04:05:06", "env -u TZ LC_ALL=C.UTF-8", "022"};
const Build kSecond = {"somewhere/much/deeper/b", "2026-12-24 23:59:59", "env TZ=KIR-14 LC_ALL=C", "077"};

// Runs `command` in `build`'s folder, made below `root`, with its settings.
int runIn(const std::string& root, const Build& build, const std::string& command, std::string* said) {
  const std::string folder = root + "/" + build.folder;
  return runCommand("mkdir -p '" + folder + "' && cd '" + folder + "' && umask " + build.umask + " && " +
                        build.environment + " " + command,
                    said);
}

const std::vector<std::string> kDatafiles = {"game.dat", "music.dat", "sfx.dat", "intro.dat", "credit.dat"};

std::string packedIn(const std::string& root, const Build& build) {
  const std::string folder = root + "/" + build.folder;
  std::string said;
  EXPECT_EQ(runCommand("mkdir -p '" + folder + "' && cp -r '" + std::string(HERDTREK_STAGE_DIR) + "' '" + folder +
                           "/stage' && find '" + folder + "/stage' -exec touch -d '" + build.fileTime + "' {} +",
                       &said),
            0)
      << said;
  // By their full paths, as the build names them: what dat leaves in memory
  // it has not set depends on them.
  EXPECT_EQ(runIn(root, build, "'" + kPacker + "' '" + folder + "/stage' '" + folder + "' '" + kMap + "'", &said), 0)
      << said;
  return folder;
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && at + i < bytes.size(); i++)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The spare fourth bytes of every palette entry in an uncompressed datafile
// (the library's own layout: magic, "ALL.", count, then each object's
// properties, type, two sizes and data), in order.
std::string paletteSpares(const std::string& bytes) {
  std::string spares;
  const std::uint32_t count = bigEndian(bytes, 8);
  std::size_t at = 12;
  for (std::uint32_t object = 0; object < count && at + 12 <= bytes.size(); object++) {
    while (bytes.compare(at, 4, "prop") == 0) at += 12 + bigEndian(bytes, at + 8);
    const std::string type = bytes.substr(at, 4);
    const std::uint32_t size = bigEndian(bytes, at + 4);
    at += 12;
    if (type == "PAL ")
      for (std::size_t spare = at + 3; spare < at + size && spare < bytes.size(); spare += 4) spares += bytes[spare];
    at += size;
  }
  return spares;
}

TEST(ReproduciblePacking, TwoBuildsPackTheSameBytes) {
  const std::string root = makeTempDir();
  const std::string first = packedIn(root, kFirst), second = packedIn(root, kSecond);
  for (const auto& datafile : kDatafiles) {
    SCOPED_TRACE(datafile);
    const std::string a = readFile(first + "/" + datafile), b = readFile(second + "/" + datafile);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the two builds differ; cmp says:\n" << [&] {
      std::string said;
      runCommand("cmp -l '" + first + "/" + datafile + "' '" + second + "/" + datafile + "' | head -n 8", &said);
      return said;
    }();
    // What dat leaves unset depends on what its memory held, which these two
    // builds need not show: the spare bytes are looked at themselves.
    const std::string spares = paletteSpares(a);
    EXPECT_EQ(spares, std::string(spares.size(), '\0')) << "a palette entry's spare byte is not zero";
    // Neither folder's name is written into the file.
    EXPECT_EQ(a.find(first), std::string::npos);
    EXPECT_EQ(a.find("/stage/"), std::string::npos);
  }
}

const std::string kGrabber = std::string(HERDTREK_SOURCE_DIR) + "/tools/grab-patches";
const std::string kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// A tune of one piano note with a drum beside it, written here so that the
// grab depends on no tune of the game: a standard MIDI file, format 0.
std::string pianoTune() {
  const std::string track = std::string("\x00\xC0\x00", 3) +  // program 1, acoustic grand
                            std::string("\x00\x90\x3C\x40", 4) + std::string("\x00\x99\x24\x40", 4) +
                            std::string("\x60\x80\x3C\x40", 4) + std::string("\x00\x89\x24\x40", 4) +
                            std::string("\x00\xFF\x2F\x00", 4);
  return std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0", 21) +
         static_cast<char>(track.size()) + track;
}

struct Grab {
  int status = -1;
  std::string said, patches;
};

Grab grabIn(const std::string& root, const Build& build, const std::string& environment = "") {
  Grab grab;
  const std::string folder = root + "/" + build.folder;
  runCommand("mkdir -p '" + folder + "'");
  {
    std::string tune = pianoTune();
    FILE* out = std::fopen((folder + "/tune.mid").c_str(), "wb");
    if (out) {
      std::fwrite(tune.data(), 1, tune.size(), out);
      std::fclose(out);
    }
  }
  runCommand("touch -d '" + std::string(build.fileTime) + "' '" + folder + "/tune.mid'");
  grab.status = runIn(root, build,
                      environment + " '" + kGrabber + "' patches.dat '" + kSoundFont + "' " + kReleaseEpoch +
                          " tune.mid",
                      &grab.said);
  grab.patches = folder + "/patches.dat";
  return grab;
}

// The patch index inside a patch set.
std::string patchIndex(const Grab& grab) {
  std::string index;
  const std::string folder = makeTempDir();
  runCommand("cd '" + folder + "' && dat '" + grab.patches + "' -e default_cfg -o index.txt >/dev/null && cat index.txt",
             &index);
  return index;
}

TEST(ReproduciblePatches, TwoGrabsOfTheSameTunesGiveTheSameBytes) {
  const std::string root = makeTempDir();
  const Grab first = grabIn(root, kFirst), second = grabIn(root, kSecond);
  ASSERT_EQ(first.status, 0) << first.said;
  ASSERT_EQ(second.status, 0) << second.said;
  const std::string a = readFile(first.patches);
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == readFile(second.patches)) << patchIndex(first).substr(0, 200) << "\n---\n"
                                             << patchIndex(second).substr(0, 200);
}

// The index is dated by the release (or by SOURCE_DATE_EPOCH when the build
// gives one), written the same in every zone and locale.
TEST(ReproduciblePatches, TheIndexIsDatedByTheReleaseOrBySourceDateEpoch) {
  const std::string root = makeTempDir();
  // Without the package build's own SOURCE_DATE_EPOCH, which is the newest
  // changelog entry's and no release date of this test's.
  const Grab released = grabIn(root, kSecond, "env -u SOURCE_DATE_EPOCH");
  ASSERT_EQ(released.status, 0) << released.said;
  EXPECT_NE(patchIndex(released).find("\n# Date: Fri Dec 18 20:00:00 2026\n"), std::string::npos)
      << patchIndex(released).substr(0, 200);

  const Build other = {"epoch", kFirst.fileTime, kFirst.environment, kFirst.umask};
  const Grab given = grabIn(root, other, "SOURCE_DATE_EPOCH=86400");
  ASSERT_EQ(given.status, 0) << given.said;
  EXPECT_NE(patchIndex(given).find("\n# Date: Fri Jan  2 00:00:00 1970\n"), std::string::npos)
      << patchIndex(given).substr(0, 200);
}

// pat2dat warns once for each instrument it cannot take whole, without its
// name; the build says it once, naming them.
TEST(ReproduciblePatches, SaysInOneLineWhichInstrumentsLostLayers) {
  const Grab grab = grabIn(makeTempDir(), kFirst);
  ASSERT_EQ(grab.status, 0) << grab.said;
  EXPECT_EQ(grab.said.find("too many layers"), std::string::npos) << grab.said;
  EXPECT_NE(grab.said.find("left out the layers it cannot hold of acpiano (kept 64)"), std::string::npos)
      << grab.said;
  EXPECT_LE(lineCount(grab.said), 2) << grab.said;
}

TEST(ReproduciblePatches, AFailedGrabStopsTheBuildNamingTheSoundFont) {
  const std::string folder = makeTempDir();
  std::string said;
  EXPECT_NE(runCommand("cd '" + folder + "' && '" + kGrabber + "' patches.dat /nowhere/None.sf2 0 /nowhere/tune.mid",
                       &said),
            0);
  EXPECT_NE(said.find("/nowhere/None.sf2"), std::string::npos) << said;
  EXPECT_NE(runCommand("test -e '" + folder + "/patches.dat'"), 0) << "a patch set was left behind";
}

}  // namespace
