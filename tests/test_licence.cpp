// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Every file we write carries its licence in its first lines, so a file
// copied out of the project still says under which terms it may be shared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/in_process/harness.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSpdxLine = "SPDX-License-Identifier: GPL-3.0-or-later";
// Who holds the copyright, on the line after it (debian/copyright names the same).
constexpr const char* kCopyrightLine = "Copyright 2025-2026 The herdTrek developers";
// A script's first line is its interpreter; the licence follows it.
constexpr int kLinesLookedAt = 2;

// The folders and files of the project that are source: code, build files,
// scripts, the text the resource files are made from, the packaging.
const char* const kSourceFolders[] = {"src", "tests", "tools", "bench", "cmake", "scripts",
                                      "assets/rooms", "assets/solutions", "packaging"};
const char* const kSourceFiles[] = {"CMakeLists.txt", ".ci/run", "debian/rules",
                                    "debian/tests/smoke"};
// Written in other languages' own terms: the tunes' notes are read from here too.
const char* const kSourceExtensions[] = {".cpp", ".h", ".in", ".txt", ".cmake", ".tune",
                                         ".desktop", ""};

bool isSource(const fs::path& file) {
  const std::string ext = file.extension().string();
  for (const char* wanted : kSourceExtensions)
    if (ext == wanted) return true;
  return false;
}

bool carriesLicence(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  for (int i = 0; i < kLinesLookedAt && std::getline(in, line); i++)
    if (line.find(kSpdxLine) != std::string::npos) return true;
  return false;
}

bool namesItsHolder(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  for (int i = 0; i < kLinesLookedAt && std::getline(in, line); i++)
    if (line.find(kSpdxLine) != std::string::npos)
      return std::getline(in, line) && line.find(kCopyrightLine) != std::string::npos;
  return false;
}

std::vector<fs::path> sourceFiles() {
  const fs::path root = HERDTREK_SOURCE_DIR;
  std::vector<fs::path> files;
  for (const char* folder : kSourceFolders)
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
      if (entry.is_regular_file() && isSource(entry.path())) files.push_back(entry.path());
  for (const auto& entry : fs::directory_iterator(root / "assets/music"))
    if (entry.path().extension() == ".tune") files.push_back(entry.path());
  for (const char* file : kSourceFiles) files.push_back(root / file);
  return files;
}

TEST(Licence, EverySourceFileNamesItInItsFirstLines) {
  const std::vector<fs::path> files = sourceFiles();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files)
    EXPECT_TRUE(carriesLicence(file)) << file << " does not start with \"" << kSpdxLine << "\"";
}

TEST(Licence, EverySourceFileNamesWhoHoldsItsCopyrightUnderTheLicence) {
  for (const fs::path& file : sourceFiles())
    EXPECT_TRUE(namesItsHolder(file)) << file << " has no \"" << kCopyrightLine << "\" after its licence";
  const std::string copyright = readFile(std::string(HERDTREK_SOURCE_DIR) + "/debian/copyright");
  EXPECT_NE(copyright.find("2025-2026 The herdTrek developers"), std::string::npos);
}

TEST(Licence, TheProjectShipsTheLicencesText) {
  const std::string text = readFile(std::string(HERDTREK_SOURCE_DIR) + "/LICENSE");
  EXPECT_NE(text.find("GNU GENERAL PUBLIC LICENSE"), std::string::npos);
  EXPECT_NE(text.find("Version 3, 29 June 2007"), std::string::npos);
}

}  // namespace
