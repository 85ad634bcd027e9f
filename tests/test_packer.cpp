// SPDX-License-Identifier: GPL-3.0-or-later
// The packer packs only what the resource map lists: a staging folder whose
// numbering has a gap or a repeat, or that holds an object the map does not
// name at that place, is refused with a line saying so.
#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace {

const std::string kPacker = std::string(HERDTREK_SOURCE_DIR) + "/tools/pack-datafiles";
const std::string kMap = std::string(HERDTREK_SOURCE_DIR) + "/src/datafiles/resource_map.h";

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

}  // namespace
