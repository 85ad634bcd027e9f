// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// cmake --install of this build below /usr, into a folder of the test's own:
// the layout the Debian package is made of. Where each file lands, that the
// files name each other and the installed folders correctly, and that the
// desktop entry, the AppStream metainfo, the icons and the manual page are
// well formed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/version.h"
#include "support/in_process/harness.h"
#include "support/real_run/installed_tree.h"

namespace {

const std::string kBuildDir = std::string(HERDTREK_GAME_DIR) + "/..";
const std::string kMetainfo = "/usr/share/metainfo/example.tolvagames.herdtrek.metainfo.xml";

// The absolute paths below /usr that a text names.
std::vector<std::string> usrPaths(const std::string& text) {
  auto inPath = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' || c == '-';
  };
  std::vector<std::string> paths;
  for (std::size_t at = text.find("/usr/"); at != std::string::npos; at = text.find("/usr/", at + 1)) {
    std::size_t end = at;
    while (end < text.size() && inPath(text[end])) end++;
    std::string path = text.substr(at, end - at);
    while (!path.empty() && !std::isalnum(static_cast<unsigned char>(path.back()))) path.pop_back();
    paths.push_back(path);
    at = end;
  }
  return paths;
}

// The key=value lines of one group of a desktop entry ("Desktop Entry", or
// an action's "Desktop Action Settings").
std::map<std::string, std::string> desktopKeys(const std::string& text, const std::string& group = "Desktop Entry") {
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  std::string line, inGroup;
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] == '[') inGroup = line.substr(1, line.find(']') - 1);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && inGroup == group) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

// The text of every <tag ...>text</tag> in an XML document, in order.
std::vector<std::string> elementTexts(const std::string& xml, const std::string& tag) {
  std::vector<std::string> texts;
  for (std::size_t at = xml.find("<" + tag); at != std::string::npos; at = xml.find("<" + tag, at + 1)) {
    const char after = xml[at + tag.size() + 1];
    if (after != '>' && after != ' ') continue;
    const std::size_t start = xml.find('>', at) + 1;
    texts.push_back(xml.substr(start, xml.find("</" + tag + ">", start) - start));
  }
  return texts;
}

// The value of attr in the first <tag ...> at or after from.
std::string attribute(const std::string& xml, const std::string& tag, const std::string& attr,
                      std::size_t from = 0) {
  const std::size_t at = xml.find("<" + tag + " ", from);
  if (at == std::string::npos) return "";
  const std::string opening = xml.substr(at, xml.find('>', at) - at);
  const std::size_t value = opening.find(" " + attr + "=\"");
  if (value == std::string::npos) return "";
  const std::size_t start = value + attr.size() + 3;
  return opening.substr(start, opening.find('"', start) - start);
}

struct PngSize {
  std::uint32_t width = 0, height = 0;
};

// Width and height from a PNG's header chunk.
PngSize pngSize(const std::string& png) {
  const std::string bytes = readFile(png);
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return {};
  auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; i++) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

class InstalledLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = makeTempDir();
    std::string log;
    ASSERT_EQ(runCommand("DESTDIR='" + root_ + "' cmake --install '" + kBuildDir + "' --prefix /usr", &log), 0)
        << log;
  }
  std::string read(const std::string& installedPath) const { return readFile(root_ + installedPath); }
  // A manual page of section 6 as man shows it at 80 columns; it must render
  // without a warning.
  std::string renderedManual(const std::string& name) const {
    const std::string man = "MANWIDTH=80 man --warnings -l '" + root_ + "/usr/share/man/man6/" + name + "'";
    std::string page, warnings;
    EXPECT_EQ(runCommand("{ " + man + "; } 2>/dev/null", &page), 0) << name;
    runCommand("{ " + man + " >/dev/null; } 2>&1", &warnings);
    EXPECT_EQ(warnings, "") << name;
    return page;
  }
  std::string root_;
};

// --- Where each file lands ---------------------------------------------------

TEST_F(InstalledLayout, PutsEveryFileWhereDebianKeepsGamesAndNothingElse) {
  const auto files = filesBelow(root_);
  std::set<std::string> expected;
  for (const InstalledFile& want : kInstalledFiles) {
    SCOPED_TRACE(want.path);
    expected.insert(want.path);
    const auto found = files.find(want.path);
    ASSERT_NE(found, files.end()) << "not installed";
    EXPECT_EQ(found->second.type, '-') << "not a plain file";
    EXPECT_EQ(found->second.executable, want.executable);
  }
  std::set<std::string> installed;
  for (const auto& [path, kind] : files) installed.insert(path);
  EXPECT_EQ(installed, expected);
}

// --- The files name each other and the installed folders ----------------------

// Every absolute path in the launcher and in allegro.cfg must be one that is
// installed, or the installed game cannot find its program or data.
TEST_F(InstalledLayout, LauncherAndLibrarySettingsNameInstalledPaths) {
  std::set<std::string> files, folders;
  for (const InstalledFile& f : kInstalledFiles) {
    files.insert(f.path);
    folders.insert(std::string(f.path).substr(0, std::string(f.path).rfind('/')));
  }
  for (const std::string file : {kLauncher, kSetupLauncher, "/usr/share/games/herdtrek/allegro.cfg"}) {
    const auto named = usrPaths(read(file));
    for (const auto& path : named)
      EXPECT_TRUE(files.count(path) || folders.count(path)) << file << " names " << path;
    EXPECT_FALSE(named.empty()) << file << " names no installed path";
  }
  const std::string settings = read(std::string(kDataDir) + "allegro.cfg");
  EXPECT_NE(settings.find("patches = " + std::string(kDataDir) + "patches.dat"), std::string::npos) << settings;
}

TEST_F(InstalledLayout, DesktopEntryIsValidAndStartsTheLauncherWithTheGamesIcon) {
  std::string complaints;
  EXPECT_EQ(runCommand("desktop-file-validate '" + root_ + kDesktopEntry + "'", &complaints), 0) << complaints;
  EXPECT_EQ(complaints, "");
  const std::string text = read(kDesktopEntry);
  auto keys = desktopKeys(text);
  const std::string program = keys["Exec"].substr(0, keys["Exec"].find(' '));
  // Exec is looked up on the PATH, where Debian keeps /usr/games.
  EXPECT_EQ("/usr/games/" + program, kLauncher) << text;
  for (const char* size : {"64x64", "128x128"})
    EXPECT_EQ(filesBelow(root_).count(std::string("/usr/share/icons/hicolor/") + size + "/apps/" + keys["Icon"] +
                                      ".png"),
              1u)
        << size << " icon for Icon=" << keys["Icon"];
}

// The desktop's menu offers the game's settings beside the game: setup,
// through its own launcher, which starts the game's with --setup.
TEST_F(InstalledLayout, DesktopEntrysSettingsActionStartsSetup) {
  const std::string text = read(kDesktopEntry);
  EXPECT_EQ(desktopKeys(text)["Actions"], "Settings;") << text;
  auto action = desktopKeys(text, "Desktop Action Settings");
  EXPECT_EQ(action["Name"], "Settings");
  EXPECT_EQ("/usr/games/" + action["Exec"], kSetupLauncher) << text;
  const std::string launcher = read(kSetupLauncher);
  EXPECT_NE(launcher.find("'" + std::string(kLauncher) + "' --setup \"$@\""), std::string::npos) << launcher;
}

// --- The AppStream metainfo --------------------------------------------------

TEST_F(InstalledLayout, MetainfoIsValidAppStream) {
  std::string report;
  EXPECT_EQ(runCommand("appstreamcli validate --no-net --no-color '" + root_ + kMetainfo + "'", &report), 0)
      << report;
  for (const char* level : {"E: ", "W: "}) EXPECT_EQ(report.find(level), std::string::npos) << report;
}

// Software centres match the metainfo to the desktop entry and the program
// it launches, and show the screenshots it names.
TEST_F(InstalledLayout, MetainfoNamesTheInstalledGameAndItsOwnScreenshots) {
  const std::string xml = read(kMetainfo);
  const auto ids = elementTexts(xml, "id");
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ("/usr/share/metainfo/" + ids[0] + ".metainfo.xml", kMetainfo);
  EXPECT_EQ(elementTexts(xml, "launchable"), std::vector<std::string>{"herdtrek.desktop"});
  EXPECT_EQ("/usr/share/applications/" + elementTexts(xml, "launchable").at(0), kDesktopEntry);
  EXPECT_EQ(elementTexts(xml, "binary"), (std::vector<std::string>{"herdtrek", "herdtrek-setup"}));
  EXPECT_EQ(elementTexts(xml, "project_license"), std::vector<std::string>{"GPL-3.0-or-later"});
  // The game is played with the keyboard or a gamepad.
  const auto controls = elementTexts(xml, "control");
  for (const char* control : {"keyboard", "gamepad"})
    EXPECT_NE(std::find(controls.begin(), controls.end(), control), controls.end()) << control;

  // Each screenshot is one of ours, published under its own file name and
  // at the size it is in docs/screenshots.
  const auto images = elementTexts(xml, "image");
  ASSERT_FALSE(images.empty());
  std::size_t from = 0;
  for (const auto& url : images) {
    SCOPED_TRACE(url);
    from = xml.find("<image ", from) + 1;
    const std::string name = url.substr(url.rfind('/') + 1);
    const PngSize size = pngSize(std::string(HERDTREK_SOURCE_DIR) + "/docs/screenshots/" + name);
    ASSERT_GT(size.width, 0u) << "no such picture in docs/screenshots";
    EXPECT_EQ(attribute(xml, "image", "width", from - 1), std::to_string(size.width));
    EXPECT_EQ(attribute(xml, "image", "height", from - 1), std::to_string(size.height));
  }
}

// The package's version is the game's (the title screen's, --version's),
// with "+N" after it where only the packaging changed.
std::string gameVersionOfPackage(const std::string& packageVersion) {
  return packageVersion.substr(0, packageVersion.find('+'));
}

TEST(Version, TheGameAndItsPackageSayTheSame) {
  EXPECT_EQ(gameVersionOfPackage(changelogVersion()), kGameVersion);
}

TEST_F(InstalledLayout, MetainfoNewestReleaseIsTheGamesVersion) {
  const std::string version = gameVersionOfPackage(changelogVersion());
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(attribute(read(kMetainfo), "release", "version"), version);
}

// --- Icons and the manual ----------------------------------------------------

// A PAM image as pngtopam writes it: header lines, then the samples.
struct Pam {
  int width = 0, height = 0, depth = 0;
  std::string samples;
  int alpha(int x, int y) const {
    return static_cast<unsigned char>(samples[(static_cast<std::size_t>(y) * width + x) * depth + depth - 1]);
  }
};

Pam readPng(const std::string& png) {
  std::string bytes;
  EXPECT_EQ(runCommand("pngtopam -alphapam '" + png + "'", &bytes), 0) << png;
  Pam pam;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line) && line != "ENDHDR") {
    std::istringstream field(line);
    std::string key;
    field >> key;
    if (key == "WIDTH") field >> pam.width;
    if (key == "HEIGHT") field >> pam.height;
    if (key == "DEPTH") field >> pam.depth;
  }
  pam.samples = bytes.substr(static_cast<std::size_t>(in.tellg()));
  return pam;
}

TEST_F(InstalledLayout, IconsAreCowHeadsOnAClearBackgroundAtTheirThemeSize) {
  for (int size : {64, 128}) {
    const std::string side = std::to_string(size);
    SCOPED_TRACE(side);
    const Pam pam = readPng(root_ + "/usr/share/icons/hicolor/" + side + "x" + side + "/apps/herdtrek.png");
    ASSERT_EQ(pam.width, size);
    ASSERT_EQ(pam.height, size);
    ASSERT_EQ(pam.depth, 4);
    ASSERT_EQ(pam.samples.size(), static_cast<std::size_t>(size) * size * 4);
    // Corners show the desktop through; the middle of the face does not.
    EXPECT_EQ(pam.alpha(0, 0), 0);
    EXPECT_EQ(pam.alpha(size - 1, size - 1), 0);
    EXPECT_EQ(pam.alpha(size / 2, size / 2), 255);
  }
}

// The page is dated by the release it belongs to: the newest entry of
// debian/changelog, whose trailer line ends with the date.
TEST_F(InstalledLayout, ManualPageIsDatedByTheNewestChangelogEntry) {
  std::string day;
  ASSERT_EQ(runCommand("date -u -d \"$(sed -n 's/^ -- .*>  //p' '" + std::string(HERDTREK_SOURCE_DIR) +
                           "/debian/changelog' | head -n 1)\" +%Y-%m-%d",
                       &day),
            0)
      << day;
  std::string source;
  ASSERT_EQ(runCommand("zcat '" + root_ + "/usr/share/man/man6/herdtrek.6.gz' | grep '^\\.TH '", &source), 0);
  EXPECT_EQ(source, ".TH HERDTREK 6 \"" + day.substr(0, day.find('\n')) + "\" \"herdTrek " +
                        std::string(kGameVersion) + "\" \"Games\"\n");
}

TEST_F(InstalledLayout, SetupsManualPageRendersCleanlyAndNamesItsPagesAndFiles) {
  const std::string page = renderedManual("herdtrek-setup.6.gz");
  for (const char* named : {"herdtrek --setup", "display", "sound", "keys", "pads", "rooms reached", "play",
                            "herdtrek/settings", "herdtrek/rooms", "herdtrek(6)"})
    EXPECT_NE(page.find(named), std::string::npos) << "the manual does not mention " << named;
}

TEST_F(InstalledLayout, ManualPageRendersCleanlyAndNamesEveryDataFile) {
  const std::string page = renderedManual("herdtrek.6.gz");
  for (const char* section : {"KEYS", "PASSWORDS", "FILES"})
    EXPECT_NE(page.find(std::string("\n") + section + "\n"), std::string::npos) << section;
  for (const InstalledFile& file : kInstalledFiles) {
    const std::string path = file.path;
    if (path.rfind(kDataDir, 0) != 0) continue;
    const std::string name = path.substr(std::string(kDataDir).size());
    EXPECT_NE(page.find(name), std::string::npos) << "the manual does not mention " << name;
  }
}

}  // namespace
