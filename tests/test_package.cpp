// The Debian package, made by cpack from this build: what it holds and
// declares, that its files are well formed and name each other correctly,
// and, as root, that it installs, starts from a player's folder through its
// launcher, quits through the game's keys and is removed without a trace.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "globals.h"
#include "support/game_process.h"
#include "support/harness.h"

namespace {

const std::string kBuildDir = std::string(HERDTREK_GAME_DIR) + "/..";
const std::string kLauncher = "/usr/games/herdtrek";
const std::string kDataDir = "/usr/share/games/herdtrek/";

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The absolute paths below /usr that a text names.
std::vector<std::string> usrPaths(const std::string& text) {
  auto inPath = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' || c == '-'; };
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

// The key=value lines of a desktop entry.
std::map<std::string, std::string> desktopKeys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The .deb as a player would get it: cpack run on this build. Empty (and the
// test failed) when cpack did not make exactly one package.
std::string buildPackage() {
  const std::string out = makeTempDir();
  std::string log;
  const int status =
      runCommand("cpack -G DEB --config '" + kBuildDir + "/CPackConfig.cmake' -B '" + out + "'", &log);
  EXPECT_EQ(status, 0) << log;
  std::vector<std::string> debs;
  for (const auto& name : folderEntries(out))
    if (name.size() > 4 && name.substr(name.size() - 4) == ".deb") debs.push_back(out + "/" + name);
  EXPECT_EQ(debs.size(), 1u) << log;
  return debs.size() == 1 ? debs[0] : "";
}

std::string controlField(const std::string& deb, const std::string& field) {
  std::string value;
  runCommand("dpkg-deb -f '" + deb + "' " + field, &value);
  return trimmed(value);
}

struct Entry {
  std::string path;  // absolute, directories end in '/'
  std::string mode;  // as ls shows it, e.g. -rwxr-xr-x
};

std::vector<Entry> packageContents(const std::string& deb) {
  std::string listing;
  EXPECT_EQ(runCommand("dpkg-deb -c '" + deb + "'", &listing), 0) << listing;
  std::vector<Entry> entries;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    // -rwxr-xr-x root/root  1234 2024-01-01 00:00 ./usr/games/herdtrek
    std::istringstream fields(line);
    std::string mode, owner, size, date, time, path;
    fields >> mode >> owner >> size >> date >> time >> path;
    if (path.rfind("./", 0) == 0) entries.push_back({path.substr(1), mode});
  }
  return entries;
}

std::set<std::string> filePaths(const std::vector<Entry>& entries) {
  std::set<std::string> files;
  for (const auto& e : entries)
    if (e.path.back() != '/') files.insert(e.path);
  return files;
}

// The package's files unpacked into a scratch folder (no root needed).
std::string unpack(const std::string& deb) {
  const std::string root = makeTempDir();
  std::string log;
  EXPECT_EQ(runCommand("dpkg-deb -x '" + deb + "' '" + root + "'", &log), 0) << log;
  return root;
}

class Package : public ::testing::Test {
 protected:
  void SetUp() override {
    deb_ = buildPackage();
    ASSERT_FALSE(deb_.empty());
  }
  std::string deb_;
};

// --- What the package declares and holds -------------------------------------

TEST_F(Package, DeclaresItselfAGameForThisMachine) {
  std::string arch;
  runCommand("dpkg --print-architecture", &arch);
  EXPECT_EQ(controlField(deb_, "Package"), "herdtrek");
  EXPECT_EQ(controlField(deb_, "Architecture"), trimmed(arch));
  EXPECT_EQ(controlField(deb_, "Section"), "games");
  EXPECT_FALSE(controlField(deb_, "Maintainer").empty());
  EXPECT_FALSE(controlField(deb_, "Description").empty());
}

TEST_F(Package, DependsOnTheLibrariesTheProgramIsLinkedWith) {
  const std::string depends = controlField(deb_, "Depends");
  for (const char* library : {"liballegro4.4", "libstdc++6", "libc6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
}

struct Placed {
  const char* path;
  bool executable;
};

constexpr Placed kPlaced[] = {
    {"/usr/games/herdtrek", true},
    {"/usr/lib/games/herdtrek/herdtrek", true},
    {"/usr/share/games/herdtrek/game.dat", false},
    {"/usr/share/games/herdtrek/music.dat", false},
    {"/usr/share/games/herdtrek/sfx.dat", false},
    {"/usr/share/games/herdtrek/intro.dat", false},
    {"/usr/share/games/herdtrek/credit.dat", false},
    {"/usr/share/games/herdtrek/patches.dat", false},
    {"/usr/share/games/herdtrek/allegro.cfg", false},
    {"/usr/share/applications/herdtrek.desktop", false},
    {"/usr/share/icons/hicolor/64x64/apps/herdtrek.png", false},
    {"/usr/share/icons/hicolor/128x128/apps/herdtrek.png", false},
    {"/usr/share/man/man6/herdtrek.6.gz", false},
};

TEST_F(Package, PutsEveryFileWhereDebianKeepsGames) {
  const auto entries = packageContents(deb_);
  for (const Placed& want : kPlaced) {
    SCOPED_TRACE(want.path);
    const Entry* found = nullptr;
    for (const auto& e : entries)
      if (e.path == want.path) found = &e;
    ASSERT_NE(found, nullptr) << "not in the package";
    EXPECT_EQ(found->mode[0], '-') << "not a plain file";
    EXPECT_EQ(found->mode[3] == 'x', want.executable) << found->mode;
  }
  // Nothing else, and nothing of the build (staging paths, test programs).
  EXPECT_EQ(filePaths(entries).size(), std::size(kPlaced));
}

// --- The files name each other and the installed folders ----------------------

// Every absolute path in the launcher and in allegro.cfg must be one the
// package installs, or the installed game cannot find its program or data.
TEST_F(Package, LauncherAndLibrarySettingsNameInstalledPaths) {
  const std::string root = unpack(deb_);
  const auto files = filePaths(packageContents(deb_));
  std::set<std::string> folders;
  for (const auto& f : files) folders.insert(f.substr(0, f.rfind('/')));
  for (const char* file : {"/usr/games/herdtrek", "/usr/share/games/herdtrek/allegro.cfg"}) {
    const auto named = usrPaths(readFile(root + file));
    for (const auto& path : named)
      EXPECT_TRUE(files.count(path) || folders.count(path)) << file << " names " << path;
    EXPECT_FALSE(named.empty()) << file << " names no installed path";
  }
  const std::string settings = readFile(root + kDataDir + "allegro.cfg");
  EXPECT_NE(settings.find("patches = " + kDataDir + "patches.dat"), std::string::npos) << settings;
}

const char* const kDesktopEntry = "/usr/share/applications/herdtrek.desktop";

TEST_F(Package, DesktopEntryIsValid) {
  if (runCommand("command -v desktop-file-validate >/dev/null") != 0)
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
  std::string complaints;
  EXPECT_EQ(runCommand("desktop-file-validate '" + unpack(deb_) + kDesktopEntry + "'", &complaints), 0)
      << complaints;
  EXPECT_EQ(complaints, "");
}

TEST_F(Package, DesktopEntryStartsTheLauncherWithTheGamesIcon) {
  const std::string root = unpack(deb_);
  const std::string text = readFile(root + kDesktopEntry);
  auto keys = desktopKeys(text);
  const std::string program = keys["Exec"].substr(0, keys["Exec"].find(' '));
  // Exec is looked up on the PATH, where Debian keeps /usr/games.
  EXPECT_EQ("/usr/games/" + program, kLauncher) << text;
  EXPECT_TRUE(exists(root + "/usr/share/icons/hicolor/64x64/apps/" + keys["Icon"] + ".png")) << text;
}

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
  EXPECT_EQ(runCommand("pngtopam -alphapam '" + png + "' 2>/dev/null", &bytes), 0) << png;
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

TEST_F(Package, IconsAreCowHeadsOnAClearBackgroundAtTheirThemeSize) {
  if (runCommand("command -v pngtopam >/dev/null") != 0) GTEST_SKIP() << "pngtopam (netpbm) is not installed";
  const std::string root = unpack(deb_);
  for (int size : {64, 128}) {
    const std::string side = std::to_string(size);
    SCOPED_TRACE(side);
    const Pam pam = readPng(root + "/usr/share/icons/hicolor/" + side + "x" + side + "/apps/herdtrek.png");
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

TEST_F(Package, ManualPageRendersCleanlyAndNamesEveryDataFile) {
  const std::string root = unpack(deb_);
  std::string page, warnings;
  const std::string man = "MANWIDTH=80 man --warnings -l '" + root + "/usr/share/man/man6/herdtrek.6.gz'";
  ASSERT_EQ(runCommand(man + " 2>/dev/null", &page), 0);
  runCommand(man + " 2>&1 >/dev/null", &warnings);
  EXPECT_EQ(warnings, "");
  for (const char* section : {"KEYS", "PASSWORDS", "FILES"})
    EXPECT_NE(page.find(std::string("\n") + section + "\n"), std::string::npos) << section;
  for (const auto& file : filePaths(packageContents(deb_))) {
    if (file.rfind(kDataDir, 0) != 0) continue;
    const std::string name = file.substr(kDataDir.size());
    EXPECT_NE(page.find(name), std::string::npos) << "the manual does not mention " << name;
  }
}

// --- Installed for real ------------------------------------------------------

// Held for a whole install, run and removal: another build's tests may be
// doing the same with the same package name.
class MachineWideLock {
 public:
  MachineWideLock() : fd_(open("/tmp/herdtrek-package-test.lock", O_CREAT | O_RDWR, 0666)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~MachineWideLock() {
    if (fd_ >= 0) close(fd_);
  }
  MachineWideLock(const MachineWideLock&) = delete;
  MachineWideLock& operator=(const MachineWideLock&) = delete;

 private:
  int fd_;
};

bool installed(const std::string& package) {
  std::string status;
  runCommand("dpkg-query -W -f='${Status}' " + package + " 2>/dev/null", &status);
  return status.find("installed") != std::string::npos && status.find("not-installed") == std::string::npos;
}

// Removes the package when the test ends, however it ends.
struct Purge {
  ~Purge() { runCommand("dpkg --purge herdtrek >/dev/null"); }
};

TEST(InstalledPackage, StartsFromAPlayersFolderQuitsThroughItsKeysAndLeavesNothingBehind) {
  if (geteuid() != 0) GTEST_SKIP() << "installing a package with dpkg needs root; run this test as root";
  MachineWideLock lock;
  if (installed("herdtrek"))
    GTEST_SKIP() << "herdtrek is already installed on this machine; this test would replace and remove it";

  const std::string deb = buildPackage();
  ASSERT_FALSE(deb.empty());
  const auto contents = packageContents(deb);
  std::set<std::string> foldersBefore;
  for (const auto& e : contents)
    if (e.path.back() == '/' && exists(e.path)) foldersBefore.insert(e.path);

  {
    Purge purge;
    std::string log;
    ASSERT_EQ(runCommand("dpkg -i '" + deb + "'", &log), 0) << log;

    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    // The player starts the game from a folder of their own; the game must
    // neither need nor write anything there, nor in their home.
    const std::string playerFolder = makeTempDir(), home = makeTempDir();
    // A player's machine has a sound card; ALSA's null device stands in for
    // one, so that the game's sound set-up takes its instruments from the
    // data folder as it would at home.
    std::ofstream(home + "/.asoundrc") << "pcm.!default { type null }\n";
    // runGame starts the folder's "herdtrek": here that is the installed
    // launcher itself, which must find the game's files on its own.
    ASSERT_EQ(symlink(kLauncher.c_str(), (playerFolder + "/herdtrek").c_str()), 0);
    GameLaunch launch;
    launch.folder = playerFolder;
    launch.display = display.name();
    launch.env = {{"HOME", home}};
    launch.timeoutSeconds = 120;
    launch.drive = [&](pid_t) {
      const std::string window = findGameWindow(display.name());
      if (!window.empty()) typeQuitKeys(display.name(), window);
    };
    launch.pollSeconds = 1.5;
    const GameRun run = runGame(launch);
    ASSERT_FALSE(run.timedOut) << run.out << run.err;
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(kFarewell), std::string::npos) << run.out;

    std::set<std::string> left;
    for (const auto& name : folderEntries(playerFolder)) left.insert(name);
    EXPECT_EQ(left, (std::set<std::string>{"herdtrek", "stdout.txt", "stderr.txt"}));
    EXPECT_EQ(folderEntries(home), std::vector<std::string>{".asoundrc"});
  }

  EXPECT_FALSE(installed("herdtrek"));
  for (const auto& e : contents) {
    const bool sharedFolder = foldersBefore.count(e.path) > 0;
    EXPECT_EQ(exists(e.path), sharedFolder) << e.path << (sharedFolder ? " was removed" : " was left behind");
  }
}

}  // namespace
