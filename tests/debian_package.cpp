// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The Debian package, built with dpkg-buildpackage from a clean copy of this
// source: lintian finds nothing on it, it holds the installed layout and is
// hardened, and, installed on this machine with apt, it passes its own
// autopkgtest smoke test and is purged without a trace.
//
// Building, checking and installing the package wants debhelper, lintian and
// autopkgtest and changes the machine, so all of it runs only when asked
// for, with HERDTREK_TEST_HOST_PACKAGE=1 in the environment (.ci/run sets
// it); being root is not enough.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/in_process/harness.h"
#include "support/real_run/installed_tree.h"

namespace {

bool askedFor() {
  const char* value = std::getenv("HERDTREK_TEST_HOST_PACKAGE");
  return value && *value && std::string(value) != "0";
}

// The shell's word for a command it could not start at all.
constexpr int kCannotExecute = 126, kNotFound = 127;

// What a failed command's status says about the tool itself: a test that
// needs a tool says so when the tool could not run, rather than blaming
// what the tool was to check.
std::string toolTrouble(int status, const std::string& tool) {
  if (status == kNotFound || status == kCannotExecute)
    return tool + " could not run here (status " + std::to_string(status) + "): is it installed?\n";
  return "";
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The game comes as two packages: the program with all that starts it, and
// its data, the same for every architecture.
const std::string kProgramPackage = "herdtrek";
const std::string kDataPackage = "herdtrek-data";

bool isData(const std::string& path) { return path.rfind(kDataDir, 0) == 0; }

// What one of the two packages holds: its share of the installed layout and
// the papers that Debian's tools add.
std::set<std::string> packageFiles(const std::string& package) {
  std::set<std::string> paths = {"/usr/share/doc/" + package + "/copyright",
                                 "/usr/share/doc/" + package + "/changelog.gz"};
  if (package == kProgramPackage) paths.insert("/usr/share/lintian/overrides/herdtrek");
  for (const InstalledFile& f : kInstalledFiles)
    if (isData(f.path) == (package == kDataPackage)) paths.insert(f.path);
  return paths;
}

std::vector<std::string> packagedPaths() {
  std::vector<std::string> paths;
  for (const auto& package : {kProgramPackage, kDataPackage})
    for (const auto& path : packageFiles(package)) paths.push_back(path);
  return paths;
}

// The source as a fresh clone has it: what git tracks (and new files it does
// not ignore), without the build folders.
const char* const kCopySource =
    "if git rev-parse --git-dir >/dev/null 2>&1; then"
    "  git ls-files -z --cached --others --exclude-standard | tar --null --ignore-failed-read -T - -cf -;"
    " else tar --exclude='./build*' --exclude=./.git -cf - .; fi";

// How one build of the package differs from the other: the folder it runs
// in, its time zone, locale and umask, and DEB_BUILD_OPTIONS.
struct BuildSettings {
  const char* below;  // folders between the test's own folder and the source
  const char* environment;  // put before dpkg-buildpackage
  const char* umask;
  const char* options;  // added to DEB_BUILD_OPTIONS
  const char* what;  // -b for the binary packages alone, "" for all
};

// The one that is linted and installed: the source package too, with the
// build-time tests.
const BuildSettings kMainBuild = {"", "env -u TZ LC_ALL=C.UTF-8", "022", "", ""};
// The one compared with it, somewhere else, with another zone (a POSIX rule,
// which needs no zone files), locale and umask, without the tests.
const BuildSettings kOtherBuild = {"elsewhere/in/a/deeper/folder", "env TZ=KIR-14 LC_ALL=C", "077", "nocheck", "-b"};

struct BuiltPackage {
  bool ok = false;
  std::string log;
  std::string folder;  // holds the .deb, the .dsc, the .changes and the unpacked source
  std::string source;  // the copy of the source it was built from
  std::map<std::string, std::string> debs;  // by package name
  std::string dsc, changes;
  std::string debList() const {
    std::string list;
    for (const auto& [package, deb] : debs) list += " '" + deb + "'";
    return list;
  }
};

std::string architecture() {
  std::string arch;
  runCommand("dpkg --print-architecture", &arch);
  return trimmed(arch);
}

// A copy of the source in a folder of its own, under `settings`' umask.
std::string copiedSource(const BuildSettings& settings, std::string* log) {
  std::string folder = makeTempDir();
  if (*settings.below) folder += std::string("/") + settings.below;
  const std::string source = folder + "/herdtrek";
  const std::string copy = "umask " + std::string(settings.umask) + " && mkdir -p '" + source + "' && cd '" +
                           HERDTREK_SOURCE_DIR + "' && { " + kCopySource + "; } | tar -xf - -C '" + source + "'";
  return runCommand(copy, log) == 0 ? source : "";
}

// dpkg-buildpackage in `source`, as `settings` say; its words go to `log`.
// The .buildinfo records the build's folder, as a buildd's does, so that
// lintian sees a file that names it.
int buildPackage(const std::string& source, const BuildSettings& settings, std::string* log,
                 const std::string& wrapper = "") {
  const std::string options = "parallel=" + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " " + settings.options;
  return runCommand("cd '" + source + "' && umask " + settings.umask + " && " + wrapper + " " + settings.environment +
                        " DEB_BUILD_OPTIONS='" + options +
                        "' dpkg-buildpackage -us -uc --buildinfo-option=--always-include-path " + settings.what,
                    log);
}

BuiltPackage build(const BuildSettings& settings) {
  BuiltPackage built;
  built.source = copiedSource(settings, &built.log);
  if (built.source.empty()) return built;
  built.folder = built.source.substr(0, built.source.rfind('/'));
  const std::string version = changelogVersion();
  built.debs[kProgramPackage] = built.folder + "/herdtrek_" + version + "_" + architecture() + ".deb";
  built.debs[kDataPackage] = built.folder + "/herdtrek-data_" + version + "_all.deb";
  built.dsc = built.folder + "/herdtrek_" + version + ".dsc";
  built.changes = built.folder + "/herdtrek_" + version + "_" + architecture() + ".changes";

  built.ok = buildPackage(built.source, settings, &built.log) == 0 && access(built.changes.c_str(), R_OK) == 0;
  if (!*settings.what) built.ok = built.ok && access(built.dsc.c_str(), R_OK) == 0;
  for (const auto& [package, deb] : built.debs) built.ok = built.ok && access(deb.c_str(), R_OK) == 0;
  return built;
}

class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!askedFor()) return;
    built_ = std::make_unique<BuiltPackage>(build(kMainBuild));
    other_ = std::make_unique<BuiltPackage>(build(kOtherBuild));
  }
  void SetUp() override {
    if (!askedFor()) GTEST_SKIP() << "builds and installs the Debian package only when HERDTREK_TEST_HOST_PACKAGE=1";
    ASSERT_TRUE(built_->ok) << "dpkg-buildpackage -us -uc failed:\n" << built_->log;
  }
  static const BuiltPackage& built() { return *built_; }
  static const BuiltPackage& other() { return *other_; }

 private:
  static std::unique_ptr<BuiltPackage> built_, other_;
};

std::unique_ptr<BuiltPackage> DebianPackage::built_, DebianPackage::other_;

std::string controlField(const std::string& deb, const std::string& field) {
  std::string value;
  runCommand("dpkg-deb -f '" + deb + "' " + field, &value);
  return trimmed(value);
}

// --- What lintian and the package itself say ---------------------------------

// Every tag, down to the informational and pedantic ones, is either gone or
// overridden with its reason in debian/; the .changes is what a buildd hands
// on, with the .buildinfo that records the build.
TEST_F(DebianPackage, LintianFindsNothingOnTheChangesTheSourceOrTheBinaryPackages) {
  std::string report;
  const int status = runCommand("lintian --pedantic -I --tag-display-limit 0 --fail-on error,warning,info,pedantic '" +
                                    built().changes + "' '" + built().dsc + "'" + built().debList(),
                                &report);
  EXPECT_EQ(status, 0) << toolTrouble(status, "lintian") << report;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);)
    EXPECT_FALSE(line.size() > 2 && line[1] == ':' && std::string("EWIPX").find(line[0]) != std::string::npos)
        << line;
}

// --- The same packages from every build ---------------------------------------

TEST_F(DebianPackage, AnotherBuildElsewhereWithOtherZoneLocaleAndUmaskGivesTheSameBytes) {
  ASSERT_TRUE(other().ok) << "the second build failed:\n" << other().log;
  for (const auto& [package, deb] : built().debs) {
    SCOPED_TRACE(package);
    const std::string mine = readFile(deb), theirs = readFile(other().debs.at(package));
    ASSERT_FALSE(mine.empty());
    if (mine == theirs) continue;
    std::string differences;
    runCommand("for deb in '" + deb + "' '" + other().debs.at(package) + "'; do dpkg-deb -c \"$deb\"; done | sort | "
               "uniq -u | head -n 20",
               &differences);
    ADD_FAILURE() << "the two builds' packages differ; entries found in one only:\n" << differences;
  }
}

// --- Tests at build time ------------------------------------------------------

// The tests that need no X server and no sound run while the package builds,
// and pass; nocheck leaves them out.
TEST_F(DebianPackage, BuildTimeTestsRunAndPassUnlessNocheckIsAsked) {
  ASSERT_TRUE(other().ok) << "the nocheck build failed:\n" << other().log;
  EXPECT_NE(built().log.find("100% tests passed"), std::string::npos) << built().log;
  EXPECT_NE(built().log.find("ReproduciblePacking."), std::string::npos) << "the packer's tests did not run";
  for (const char* trace : {"Test #", "tests passed", "Built target test_"})
    EXPECT_EQ(other().log.find(trace), std::string::npos) << trace << " in the nocheck build:\n" << other().log;
}

// Nothing in the package build warns: not the compiler with the
// distribution's flags, not CMake, not debhelper or dpkg.
TEST_F(DebianPackage, BuildsWithoutAWarning) {
  std::istringstream lines(built().log);
  for (std::string line; std::getline(lines, line);) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(lower.find("warning:") == std::string::npos && lower.find("cmake warning") == std::string::npos)
        << line;
  }
}

// --- Music that cannot go missing ----------------------------------------------

// With the SoundFont hidden from the build (a mount namespace of its own lays
// an empty folder over it; nothing on the machine changes), the package build
// stops and says which file it missed.
TEST_F(DebianPackage, WithoutTheSoundFontThePackageBuildFailsNamingIt) {
  const std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  const std::string folder = soundFont.substr(0, soundFont.rfind('/'));
  std::string log;
  const std::string source = copiedSource(kMainBuild, &log);
  ASSERT_FALSE(source.empty()) << log;
  const std::string root = geteuid() == 0 ? "" : "sudo -n ";
  const BuildSettings binary = {"", kMainBuild.environment, kMainBuild.umask, "nocheck", "-b"};
  // Said only once the empty folder lies over the SoundFont's, so that a
  // build that never started for want of unshare or mount fails as that.
  const std::string hidden = "the SoundFont folder is hidden from this build";
  const int status = buildPackage(source, binary, &log,
                                  root + "unshare -m sh -c 'mount -t tmpfs none " + folder + " && echo \"" + hidden +
                                      "\" && exec \"$0\" \"$@\"'");
  ASSERT_NE(log.find(hidden), std::string::npos)
      << "unshare could not hide " << folder << " (status " << status << "), so the build never ran without it:\n"
      << log;
  EXPECT_NE(status, 0) << log;
  bool named = false;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    named = named || (line.find(soundFont) != std::string::npos && line.find("patches.dat") != std::string::npos);
  EXPECT_TRUE(named) << "no line names " << soundFont << " and patches.dat:\n" << log;
  EXPECT_EQ(runCommand("test -r '" + soundFont + "'"), 0) << "the SoundFont is gone from the machine itself";
}

TEST_F(DebianPackage, DeclaresAGameForThisMachineWithItsDataForEveryMachine) {
  for (const auto& [package, architecture] :
       std::map<std::string, std::string>{{kProgramPackage, architecture()}, {kDataPackage, "all"}}) {
    SCOPED_TRACE(package);
    const std::string& deb = built().debs.at(package);
    EXPECT_EQ(controlField(deb, "Package"), package);
    EXPECT_EQ(controlField(deb, "Version"), changelogVersion());
    EXPECT_EQ(controlField(deb, "Architecture"), architecture);
    EXPECT_EQ(controlField(deb, "Section"), "games");
    EXPECT_NE(controlField(deb, "Description").find("keyboard or a gamepad"), std::string::npos);
  }
  // The instruments are made from the SoundFont installed for the build:
  // the data names that very version, so that its source is kept with it.
  std::string soundFont;
  runCommand("dpkg-query -W -f='${Version}' fluid-soundfont-gm", &soundFont);
  ASSERT_FALSE(trimmed(soundFont).empty()) << "fluid-soundfont-gm is not installed here";
  EXPECT_EQ(controlField(built().debs.at(kDataPackage), "Built-Using"),
            "fluid-soundfont-gm (= " + trimmed(soundFont) + ")");
  EXPECT_EQ(controlField(built().debs.at(kProgramPackage), "Built-Using"), "");
  // The program runs only with the data of its own version.
  const std::string depends = controlField(built().debs.at(kProgramPackage), "Depends");
  for (const std::string& library :
       {kDataPackage + " (= " + changelogVersion() + ")", std::string("liballegro4.4"), std::string("libstdc++6"),
        std::string("libc6")})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
}

TEST_F(DebianPackage, EachHoldsItsShareOfTheInstalledLayoutWithCopyrightAndChangelog) {
  for (const auto& [package, deb] : built().debs) {
    SCOPED_TRACE(package);
    const std::string root = makeTempDir();
    std::string log;
    ASSERT_EQ(runCommand("dpkg-deb -x '" + deb + "' '" + root + "'", &log), 0) << log;
    std::set<std::string> packaged;
    for (const auto& [path, kind] : filesBelow(root)) packaged.insert(path);
    EXPECT_EQ(packaged, packageFiles(package));
    EXPECT_EQ(readFile(root + "/usr/share/doc/" + package + "/copyright"),
              readFile(std::string(HERDTREK_SOURCE_DIR) + "/debian/copyright"));
  }
}

// The flags come from dpkg-buildflags with every hardening feature on.
TEST_F(DebianPackage, ProgramIsHardened) {
  const std::string program = built().source + "/debian/herdtrek/usr/lib/games/herdtrek/herdtrek";
  std::string dynamic, header, segments, symbols;
  ASSERT_EQ(runCommand("readelf -d '" + program + "'", &dynamic), 0) << dynamic;
  runCommand("readelf -h '" + program + "'", &header);
  runCommand("readelf -lW '" + program + "'", &segments);
  runCommand("readelf --dyn-syms -W '" + program + "'", &symbols);
  EXPECT_NE(dynamic.find("BIND_NOW"), std::string::npos) << "no bindnow:\n" << dynamic;
  EXPECT_NE(header.find("Position-Independent Executable"), std::string::npos) << header;
  EXPECT_NE(segments.find("GNU_RELRO"), std::string::npos) << segments;
  EXPECT_NE(symbols.find("__stack_chk_fail"), std::string::npos) << "no stack protector";
  EXPECT_NE(symbols.find("_chk@"), std::string::npos) << "no fortified functions";
}

// --- Installed on this machine -----------------------------------------------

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

// dpkg's record of a package: "" when it has none, or only the record of
// one that is not installed (a failed install leaves that behind).
std::string packageStatus(const std::string& package) {
  std::string status;
  runCommand("dpkg-query -W -f='${Status}' " + package + " 2>/dev/null || true", &status);
  status = trimmed(status);
  const std::string notInstalled = " not-installed";
  const bool absent = status.size() >= notInstalled.size() &&
                      status.compare(status.size() - notInstalled.size(), notInstalled.size(), notInstalled) == 0;
  return absent ? "" : status;
}

bool exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The names in each folder that holds a packaged file, or "(none)" where the
// folder itself is missing.
std::map<std::string, std::set<std::string>> foldersOfThePackage() {
  std::map<std::string, std::set<std::string>> folders;
  for (const auto& path : packagedPaths()) {
    for (std::string folder = path.substr(0, path.rfind('/')); folder != "/usr";
         folder = folder.substr(0, folder.rfind('/'))) {
      std::string names;
      runCommand("ls -A '" + folder + "' 2>/dev/null || echo '(none)'", &names);
      folders[folder] = {};
      std::istringstream list(names);
      for (std::string name; std::getline(list, name);) folders[folder].insert(name);
    }
  }
  return folders;
}

using FolderMap = std::map<std::string, std::set<std::string>>;

// Every name that one map holds and the other does not, each on a line of
// its own below its folder: what an install or purge added or took away.
std::string folderChanges(const FolderMap& before, const FolderMap& after) {
  std::string changes;
  auto names = [](const FolderMap& map, const std::string& folder) {
    const auto found = map.find(folder);
    return found == map.end() ? std::set<std::string>{} : found->second;
  };
  std::set<std::string> folders;
  for (const auto* map : {&before, &after})
    for (const auto& [folder, list] : *map) folders.insert(folder);
  for (const auto& folder : folders) {
    const auto was = names(before, folder), is = names(after, folder);
    for (const auto& name : is)
      if (!was.count(name)) changes += "  added:   " + folder + "/" + name + "\n";
    for (const auto& name : was)
      if (!is.count(name)) changes += "  removed: " + folder + "/" + name + "\n";
  }
  return changes;
}

// Purges the game at the end of a test however the test ends, so that a
// failure in the middle leaves nothing installed for the tests after it.
class PurgedAtEnd {
 public:
  explicit PurgedAtEnd(std::string root) : root_(std::move(root)) {}
  ~PurgedAtEnd() {
    runCommand(root_ + "env DEBIAN_FRONTEND=noninteractive apt-get purge -y herdtrek herdtrek-data >/dev/null 2>&1; " +
               root_ + "dpkg --purge herdtrek herdtrek-data >/dev/null 2>&1");
  }
  PurgedAtEnd(const PurgedAtEnd&) = delete;
  PurgedAtEnd& operator=(const PurgedAtEnd&) = delete;

 private:
  std::string root_;
};

// The names of the tests that debian/tests/control lists.
std::vector<std::string> autopkgtestNames(const std::string& source) {
  std::vector<std::string> names;
  std::istringstream control(readFile(source + "/debian/tests/control"));
  for (std::string line; std::getline(control, line);) {
    std::istringstream words(line);
    std::string field, name;
    words >> field;
    while (field == "Tests:" && words >> name) {
      if (name.back() == ',') name.pop_back();
      names.push_back(name);
    }
  }
  return names;
}

// autopkgtest with this machine as its testbed ("null") installs the package
// with apt, as a player would, and runs the package's own tests on it; the
// test then purges it.
TEST_F(DebianPackage, InstalledWithAptPassesItsAutopkgtestAndIsPurgedWithoutATrace) {
  const std::string root = geteuid() == 0 ? "" : "sudo -n ";
  MachineWideLock lock;
  for (const auto& package : {kProgramPackage, kDataPackage})
    ASSERT_EQ(packageStatus(package), "")
        << package << " is already known to dpkg here; this test would replace and remove it";
  const auto names = autopkgtestNames(built().source);
  ASSERT_FALSE(names.empty()) << "debian/tests/control lists no test";

  const auto before = foldersOfThePackage();
  const std::string summary = makeTempDir() + "/summary";
  std::string log;
  PurgedAtEnd purged(root);
  const int status = runCommand(root + "autopkgtest --no-built-binaries --summary-file '" + summary + "'" +
                                    built().debList() + " '" + built().source + "/' -- null",
                                &log);
  EXPECT_EQ(status, 0) << toolTrouble(status, "autopkgtest") << log;
  const std::string results = readFile(summary);
  for (const auto& name : names) {
    std::istringstream lines(results);
    bool passed = false;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string test, verdict;
      words >> test >> verdict;
      passed = passed || (test == name && verdict == "PASS");
    }
    EXPECT_TRUE(passed) << name << " did not pass:\n" << results << log;
  }
  EXPECT_EQ(packageStatus(kProgramPackage), "install ok installed");
  EXPECT_EQ(packageStatus(kDataPackage), "install ok installed");
  for (const auto& path : packagedPaths()) EXPECT_TRUE(exists(path)) << path << " was not installed";

  EXPECT_EQ(runCommand(root + "env DEBIAN_FRONTEND=noninteractive apt-get purge -y herdtrek herdtrek-data", &log), 0)
      << log;
  EXPECT_EQ(packageStatus(kProgramPackage), "");
  EXPECT_EQ(packageStatus(kDataPackage), "");
  for (const auto& path : packagedPaths()) EXPECT_FALSE(exists(path)) << path << " was left behind";
  const std::string changes = folderChanges(before, foldersOfThePackage());
  EXPECT_TRUE(changes.empty()) << "the install and purge changed the game's folders:\n" << changes;
}

// --- The upgrade from the package that CPack made ------------------------------

// The last commit whose build made its package with CPack: one package named
// herdtrek, version 2.1-1, holding the game and its data, some players'
// machines have it still.
const char* const kCPackCommit = "f4bb9ccbe33c1416cfcc26353b312940166fcafb";
const std::string kCPackVersion = "2.1-1";

// That commit's package, made as it was then: its game, resource files and
// patch set built, then cpack. "" when it could not be made; `log` says why.
std::string cpackPackage(std::string* log) {
  const std::string folder = makeTempDir();
  const std::string jobs = std::to_string(sysconf(_SC_NPROCESSORS_ONLN));
  const int status = runCommand(
      "cd '" + folder + "' && mkdir source && git -C '" + HERDTREK_SOURCE_DIR + "' archive " + kCPackCommit +
          " | tar -xf - -C source && cmake -S source -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && "
          "cmake --build build -j" + jobs + " --target herdtrek resources patches >/dev/null && "
          "cd build && cpack -G DEB 2>&1",
      log);
  const std::string deb = folder + "/build/package/herdtrek_" + kCPackVersion + "_" + architecture() + ".deb";
  return status == 0 && access(deb.c_str(), R_OK) == 0 ? deb : "";
}

std::set<std::string> filesInDeb(const std::string& deb) {
  std::string listing;
  runCommand("dpkg-deb --fsys-tarfile '" + deb + "' | tar -t", &listing);
  std::set<std::string> files;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line.back() != '/') files.insert(line.substr(line.find('/')));
  return files;
}

std::string installedVersion(const std::string& package) {
  std::string version;
  runCommand("dpkg-query -W -f='${Version}' " + package + " 2>/dev/null", &version);
  return trimmed(version);
}

// A player with the CPack package installs this one with apt: it is an
// upgrade, herdtrek-data takes over the data files the old package held,
// nothing of the old package is left, and the purge then leaves no trace.
TEST_F(DebianPackage, UpgradesThePackageThatCPackMadeAndIsPurgedWithoutATrace) {
  const std::string root = geteuid() == 0 ? "" : "sudo -n ";
  std::string log;
  const std::string old = cpackPackage(&log);
  ASSERT_FALSE(old.empty()) << "could not make commit " << kCPackCommit << "'s package with CPack"
                            << " (this test needs the repository's history):\n" << log;
  ASSERT_EQ(controlField(old, "Version"), kCPackVersion);

  MachineWideLock lock;
  for (const auto& package : {kProgramPackage, kDataPackage})
    ASSERT_EQ(packageStatus(package), "")
        << package << " is already known to dpkg here; this test would replace and remove it";
  const auto before = foldersOfThePackage();
  PurgedAtEnd purged(root);
  const std::string apt = root + "env DEBIAN_FRONTEND=noninteractive apt-get install -y ";
  ASSERT_EQ(runCommand(apt + "'" + old + "' 2>&1", &log), 0) << "the CPack package would not install:\n" << log;
  ASSERT_EQ(installedVersion(kProgramPackage), kCPackVersion);

  const int status = runCommand(apt + built().debList() + " 2>&1", &log);
  EXPECT_EQ(status, 0) << toolTrouble(status, "apt-get") << log;
  EXPECT_EQ(log.find("downgrad"), std::string::npos) << "apt took this version for an older one:\n" << log;
  for (const auto& package : {kProgramPackage, kDataPackage}) {
    EXPECT_EQ(packageStatus(package), "install ok installed") << package << ":\n" << log;
    EXPECT_EQ(installedVersion(package), changelogVersion()) << package;
  }
  for (const auto& path : packagedPaths()) EXPECT_TRUE(exists(path)) << path << " is missing after the upgrade";
  const auto packaged = packagedPaths();
  for (const auto& path : filesInDeb(old)) {
    if (std::find(packaged.begin(), packaged.end(), path) != packaged.end()) continue;
    EXPECT_FALSE(exists(path)) << path << " of the CPack package was left behind";
  }

  EXPECT_EQ(runCommand(root + "env DEBIAN_FRONTEND=noninteractive apt-get purge -y herdtrek herdtrek-data", &log), 0)
      << log;
  const std::string changes = folderChanges(before, foldersOfThePackage());
  EXPECT_TRUE(changes.empty()) << "the upgrade and purge changed the game's folders:\n" << changes;
}

}  // namespace
