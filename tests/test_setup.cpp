// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// herdtrek-setup through the real binary (herdtrek --setup): its pages read
// back from the window as pixels, driven by xdotool and the virtual pad, and
// the settings file it leaves read as text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "globals.h"
#include "platform/options.h"
#include "rooms.h"
#include "setup/setup_choices.h"
#include "setup/setup_screen.h"
#include "support/in_process/audio_probe.h"
#include "support/in_process/harness.h"
#include "support/real_run/cow_watch.h"
#include "support/real_run/desktop_game.h"
#include "support/real_run/pad_device.h"

namespace {

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

bool holdsLine(const std::string& text, const std::string& line) {
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);)
    if (l == line) return true;
  return false;
}

// Whether the picture shows `text` in `colour` at (x, y) in the library's
// 8 x 8 font: every pixel of the letters in that colour, none beside them.
bool textAt(const ShowsIndex& shows, const std::string& text, int x, int y, int colour) {
  const int w = text_length(font, text.c_str()), h = text_height(font);
  BITMAP* letters = create_bitmap(w, h);
  clear_to_color(letters, 0);
  textout(letters, font, text.c_str(), 0, 0, 1);
  bool same = true;
  for (int j = 0; j < h && same; j++)
    for (int i = 0; i < w && same; i++) same = shows(x + i, y + j, colour) == (getpixel(letters, i, j) == 1);
  destroy_bitmap(letters);
  return same;
}

// A row of setup's page: its label, and its value where it has one, focused
// or not.
bool rowShows(const ShowsIndex& shows, int row, const std::string& label, const std::string& value = "") {
  for (int colour : {kSetupTextColour, kSetupFocusColour}) {
    const int y = setupRowY(row);
    if (textAt(shows, label, kSetupLabelX, y, colour) &&
        (value.empty() || textAt(shows, value, kSetupValueX, y, colour)))
      return true;
  }
  return false;
}

bool focusedOn(const ShowsIndex& shows, int row) {
  return textAt(shows, kSetupMarker, kSetupMarkerX, setupRowY(row), kSetupFocusColour);
}

bool pageIs(const ShowsIndex& shows, const char* name) {
  const int x = kScreenW / 2 - text_length(font, name) / 2;
  return textAt(shows, name, x, kSetupPageY, kSetupFocusColour);
}

// From the title screen: F4, and once the prompt shows, the password and Enter.
bool typePassword(const std::string& display, const std::string& window, const std::string& word) {
  typeKeys(display, window, {"F4"});
  const auto prompted = [&] {
    const Capture picture = captureWindow(display, window);
    return picture.ok() && barShowsIn(showsInCapture(picture, gamePalette()), "[enter password]");
  };
  bool shown = false;
  for (int look = 0; look < 300 && !(shown = prompted()); look++) usleep(100000);
  if (!shown) return false;
  std::vector<std::string> keys;
  for (char c : word) keys.push_back(std::string(1, c));
  keys.push_back("Return");
  typeKeys(display, window, keys);
  return true;
}

// The game's window once setup's is gone: the same process started afresh,
// whose window may even get the same number from the X server.
std::string gameAfterSetup(DesktopSession& s) {
  std::string game;
  s.waitUntil([&] {
    game = findGameWindowOf(s.display(), s.pid(), true);
    const Capture picture = game.empty() ? Capture{} : captureWindow(s.display(), game);
    return picture.ok() && !pageIs(showsInCapture(picture, gamePalette()), "what to set");
  });
  return game;
}

bool messageIs(const ShowsIndex& shows, const std::string& text, int colour) {
  const int x = kScreenW / 2 - text_length(font, text.c_str()) / 2;
  return textAt(shows, text, x, kSetupMessageY, colour);
}

// Setup's session on a desktop of its own, its window at 1 x (the settings
// file says so) so that its picture reads back pixel for pixel.
class Setup : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = settingsFolderOf(folder_) + "/settings";
    writeText(settings_, "# the player's own note\nscale = 1\n");
  }

  GameRun run(const std::function<void(DesktopSession&)>& script, std::vector<std::string> args = {},
              Desktop desktop = {1024, 768}) {
    DesktopLaunch launch;
    launch.desktop = desktop;
    launch.folder = folder_;
    launch.args = {"--setup"};
    launch.args.insert(launch.args.end(), args.begin(), args.end());
    launch.env = env_;
    return runOnDesktop(launch, script);
  }

  // Waits until the window shows what `holds` looks for.
  bool shows(DesktopSession& session, const std::function<bool(const ShowsIndex&)>& holds) {
    return session.waitUntil([&] {
      const Capture picture = session.capture();
      return picture.ok() && holds(showsInCapture(picture, gamePalette()));
    });
  }

  // Keys one at a time, each after the screen shows what the last one did.
  void keys(DesktopSession& session, const std::vector<std::string>& typed) { session.type(typed); }

  std::string folder_ = makeGameFolder();
  std::string settings_;
  std::vector<std::pair<std::string, std::string>> env_;
};

// The rows of the first page, as setup lists them.
constexpr int kDisplayRow = 0, kSoundRow = 1, kKeysRow = 2, kPadsRow = 3, kRoomsRow = 4, kPlayRow = 5;

// The keys that open a row of the first page, from its top.
std::vector<std::string> opening(int row) {
  std::vector<std::string> keys(row, "Down");
  keys.push_back("Return");
  return keys;
}
// From the first page's row `row`, down to play and into the game: the
// game's window once it shows, "" when play never took the focus or the
// window never came.
std::string playFrom(DesktopSession& s, int row) {
  for (; row < kPlayRow; row++) s.type({"Down"});
  if (!s.waitUntil([&] {
        const Capture picture = s.capture();
        return picture.ok() && focusedOn(showsInCapture(picture, gamePalette()), kPlayRow);
      }))
    return "";
  s.type({"Return"});
  return gameAfterSetup(s);
}

// The sound page's rows.
constexpr int kMusicRow = 1, kEffectsRow = 2, kDeviceRow = 3;

// ---------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------

TEST_F(Setup, KeepsTheVolumeAndFullscreenWithThePlayersOwnLines) {
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) {
      return textAt(p, "herdTrek setup", kScreenW / 2 - 7 * 8, kSetupTitleY, kSetupTextColour) &&
             pageIs(p, "what to set") && focusedOn(p, kDisplayRow) &&
             textAt(p, "arrows or d-pad: move   enter or south: choose   esc or back: go back", 44, kSetupHintY,
                    kSetupTextColour);
    }));
    s.type({"Down", "Return", "Down"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "sound") && focusedOn(p, kMusicRow); }));
    // Fourteen steps of five down from the full volume.
    for (int i = 0; i < 14; i++) s.type({"Left"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kMusicRow, "music volume", "30"); }))
        << "the music volume never showed 30";
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) {
      return rowShows(p, kEffectsRow, "effects volume", "100") &&
             rowShows(p, kDeviceRow, "sound device", "no sound device");
    }));
    s.type({"Escape", "Up", "Return", "Return"});
    // Fullscreen at once, before anything is saved.
    ASSERT_TRUE(s.waitUntil([&] {
      const WindowSize size = windowSize(s.display(), s.window());
      return size.w == 1024 && size.h == 768;
    })) << "the window never went fullscreen";
    s.typeAnywhere({"Escape", "Escape"});
    s.waitUntil([] { return false; }, 1);
    s.typeAnywhere({"y"});
    s.waitUntil([] { return false; }, 10);
  });
  EXPECT_EQ(done.exitStatus, 0) << done.err;
  EXPECT_EQ(done.out, "") << "setup says no farewell";
  const std::string kept = readFile(settings_);
  EXPECT_TRUE(holdsLine(kept, "# the player's own note")) << kept;
  EXPECT_TRUE(holdsLine(kept, "music-volume = 30")) << kept;
  EXPECT_TRUE(holdsLine(kept, "display = fullscreen")) << kept;
  EXPECT_TRUE(holdsLine(kept, "scale = 1")) << kept;
  // What the player did not touch is not written.
  EXPECT_EQ(kept.find("effects-volume"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("sound ="), std::string::npos) << kept;
}

TEST_F(Setup, LeavingWithoutKeepingLeavesTheFileAsItWas) {
  const std::string before = readFile(settings_);
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type({"Down", "Return", "Down", "Down", "Left", "Left"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kEffectsRow, "effects volume", "90"); }));
    s.type({"Escape", "Escape"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "keep the changes?"); }));
    s.type({"n"});
    s.waitUntil([] { return false; }, 10);
  });
  EXPECT_EQ(done.exitStatus, 0) << done.err;
  EXPECT_EQ(readFile(settings_), before);
}

TEST_F(Setup, LeavesAtOnceWhenNothingChanged) {
  const std::string before = readFile(settings_);
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    // Into the sound page and back out: nothing changed, nothing asked.
    s.type({"Down", "Return", "Escape", "Escape"});
    s.waitUntil([] { return false; }, 10);
  });
  EXPECT_EQ(done.exitStatus, 0) << done.err;
  EXPECT_EQ(readFile(settings_), before);
}

TEST_F(Setup, SaysWhenTheSettingsCannotBeSavedAndStays) {
  // The file's place is taken by a folder: nothing can be renamed over it.
  const std::string blocked = folder_ + "/blocked";
  mkdir(blocked.c_str(), 0755);
  mkdir((blocked + "/herdtrek").c_str(), 0755);
  mkdir((blocked + "/herdtrek/settings").c_str(), 0755);
  env_ = {{"XDG_CONFIG_HOME", blocked}};
  const GameRun done = run(
      [&](DesktopSession& s) {
        ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
        s.type({"Down", "Return", "Down", "Left", "Escape", "Escape"});
        ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "keep the changes?"); }));
        s.type({"y"});
        EXPECT_TRUE(shows(s, [](const ShowsIndex& p) {
          return pageIs(p, "what to set") && messageIs(p, "the settings could not be saved", kSetupWarningColour);
        })) << "setup left although nothing was saved";
      },
      {"--scale", "1"});
  EXPECT_NE(done.err.find("settings"), std::string::npos) << done.err;
}

// ---------------------------------------------------------------------------
// Play
// ---------------------------------------------------------------------------

TEST_F(Setup, PlaySavesAndStartsTheGameWithTheNewSettings) {
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type({"Down", "Return", "Down", "Down", "Left"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kEffectsRow, "effects volume", "95"); }));
    s.type({"Escape"});
    // The game is the same process started afresh, in a window of its own.
    const std::string game = playFrom(s, kSoundRow);
    ASSERT_FALSE(game.empty()) << "the game's window never showed";
    ASSERT_TRUE(reachesTheTitle(s.display(), game)) << "the game never reached its title screen";
    EXPECT_TRUE(holdsLine(readFile(settings_), "effects-volume = 95"));
    while (!s.ended()) typeQuitKeys(s.display(), game);
  });
  EXPECT_EQ(done.exitStatus, 0) << done.err;
  EXPECT_NE(done.out.find(kFarewell), std::string::npos) << "the game ran to its farewell: " << done.out;
}

// The focused row stands out from the others: its own colour on a band.
TEST_F(Setup, TheFocusedRowStandsOut) {
  run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return focusedOn(p, kDisplayRow); }));
    const Capture picture = s.capture();
    // The first pixel of each label's first letter that is lit.
    const auto letterColour = [&](int row) {
      for (int x = kSetupLabelX; x < kSetupLabelX + 8; x++)
        for (int y = setupRowY(row); y < setupRowY(row) + 8; y++)
          if (litAt(picture, x, y) && picture.at(x, y) != picture.at(kSetupBandLeft + 1, setupRowY(row)))
            return picture.at(x, y);
      return 0u;
    };
    EXPECT_NE(letterColour(kDisplayRow), 0u);
    EXPECT_NE(letterColour(kDisplayRow), letterColour(kSoundRow));
    EXPECT_TRUE(litAt(picture, kSetupBandLeft + 1, setupRowY(kDisplayRow))) << "no band under the focused row";
    EXPECT_FALSE(litAt(picture, kSetupBandLeft + 1, setupRowY(kSoundRow)));
  });
}

// ---------------------------------------------------------------------------
// The samples the sound page plays, heard: ALSA's default device into a file
// ---------------------------------------------------------------------------

constexpr double kSilentRms = 0.0005;
constexpr double kTuneRms = 0.005;
constexpr double kLatency = 1.0;  // seconds: the drivers' buffers between a key and the capture
constexpr double kEffectSeconds = 1.5;
constexpr double kDecibelSlack = 1.5;

double decibels(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

class SetupSound : public Setup {
 protected:
  void SetUp() override {
    Setup::SetUp();
    env_ = {{"HOME", captureHome(capture_)}};
  }
  double captured() const { return readCapture(capture_).seconds(); }
  // Lets the capture run on `seconds` from now, by its own clock; returns
  // where it stood when asked.
  double listen(DesktopSession& s, double seconds) const {
    const double from = captured();
    s.waitUntil([&] { return captured() >= from + seconds; }, 60);
    return from;
  }
  std::string capture_ = folder_ + "/heard.raw";
};

// The effect plays at the level chosen, the tune for a bar and no more, and
// nothing while setup stands still.
TEST_F(SetupSound, EachVolumePlaysItsSampleAtTheLevelChosen) {
  double quiet = 0, at95 = 0, at40 = 0, tune = 0, off = 0;
  run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type(opening(kSoundRow));
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "sound") && !rowShows(p, kDeviceRow, "sound device", "no sound device"); }))
        << "setup found no sound device";
    s.type({"Down", "Down"});
    quiet = listen(s, 2);
    s.type({"Left"});
    at95 = listen(s, kLatency + kEffectSeconds);
    for (int i = 0; i < 10; i++) s.type({"Left"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kEffectsRow, "effects volume", "45"); }));
    listen(s, kLatency + kEffectSeconds);
    s.type({"Left"});
    at40 = listen(s, kLatency + kEffectSeconds);
    s.type({"Up", "Left"});
    tune = listen(s, 6);
    // The tune again, and the sound turned off at once: it stops.
    s.type({"Left", "Up", "Return"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, 0, "sound", "off"); }));
    off = listen(s, kLatency + 2);
  });
  const Audio heard = readCapture(capture_);
  EXPECT_LT(rms(heard, quiet, quiet + 2), kSilentRms) << "setup plays while nothing changes";
  const double loud = rms(heard, at95, at95 + kLatency + kEffectSeconds);
  const double soft = rms(heard, at40, at40 + kLatency + kEffectSeconds);
  EXPECT_GT(loud, kSilentRms * 10) << "no effect when its volume changed";
  EXPECT_NEAR(decibels(soft / loud), decibels(40.0 / 95.0), kDecibelSlack);
  EXPECT_GT(bestMatch(heard, fromSample(muu), 0.3, at95, at95 + kLatency + kEffectSeconds), 0.8)
      << "what played is not the game's effect";
  // A bar of the tune, about two seconds, and then nothing.
  EXPECT_GT(rms(heard, tune + kLatency, tune + kLatency + 1), kTuneRms) << "no tune when the music's volume changed";
  EXPECT_LT(rms(heard, tune + 4.5, tune + 6), kSilentRms) << "the tune plays on";
  EXPECT_LT(rms(heard, off + kLatency, off + kLatency + 1), kSilentRms) << "the tune plays on with the sound off";
}

// ---------------------------------------------------------------------------
// The keys page
// ---------------------------------------------------------------------------

// The keys page's rows: the commands of the game's key table, then defaults.
constexpr int kTurnLeftRow = 0, kJumpRow = 2, kDefaultsRow = 10;

TEST_F(Setup, BindsTurnLeftToAAndJumpToSpaceBesideAVolumeAndFullscreen) {
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type(opening(kKeysRow));
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) {
      return pageIs(p, "keys") && rowShows(p, kTurnLeftRow, "turn left", "LEFT") && rowShows(p, kJumpRow, "jump", "UP") &&
             rowShows(p, kDefaultsRow, "defaults");
    }));
    s.type({"Return"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kTurnLeftRow, "turn left", "press a key"); }));
    s.type({"a"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) {
      return rowShows(p, kTurnLeftRow, "turn left", "A") && messageIs(p, "turn left is on A", kSetupTextColour);
    }));
    s.type({"Down", "Down", "Return"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kJumpRow, "jump", "press a key"); }));
    s.type({"space"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kJumpRow, "jump", "SPACE"); }));
    s.type({"Escape", "Up", "Return", "Down"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "sound") && focusedOn(p, kMusicRow); }));
    for (int i = 0; i < 14; i++) s.type({"Left"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kMusicRow, "music volume", "30"); }));
    s.type({"Escape", "Up", "Return", "Return"});
    ASSERT_TRUE(s.waitUntil([&] { return windowSize(s.display(), s.window()).w == 1024; })) << "never fullscreen";
    s.typeAnywhere({"Escape"});
    s.waitUntil([] { return false; }, 1);
    for (int row = kDisplayRow; row < kPlayRow; row++) s.typeAnywhere({"Down"});
    s.waitUntil([] { return false; }, 1);
    s.typeAnywhere({"Return"});
    // The game opens fullscreen: the same process, a window of its own.
    ASSERT_TRUE(s.waitUntil([&] {
      const std::string game = findGameWindowOf(s.display(), s.pid(), true);
      const WindowSize size = game.empty() ? WindowSize{} : windowSize(s.display(), game);
      return !game.empty() && size.w == 1024 && size.h == 768 && !holdsLine(readFile(settings_), "scale = 0");
    }));
  });
  const std::string kept = readFile(settings_);
  for (const char* line : {"# the player's own note", "scale = 1", "key-left = A", "key-jump = SPACE",
                           "music-volume = 30", "display = fullscreen"})
    EXPECT_TRUE(holdsLine(kept, line)) << line << " is not in\n" << kept;
  EXPECT_EQ(kept.find("key-right"), std::string::npos) << "a key not moved is written: " << kept;
  (void)done;
}

TEST_F(Setup, RefusesAKeyBoundElsewhereAndOneTheDesktopKeeps) {
  run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type(opening(kKeysRow));
    s.type({"Down", "Down", "Return", "Left"});
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) {
      return messageIs(p, "LEFT is taken: it gives turn left", kSetupWarningColour) &&
             rowShows(p, kJumpRow, "jump", "UP") && rowShows(p, kTurnLeftRow, "turn left", "LEFT");
    }));
    s.type({"Return", "m"});
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) {
      return messageIs(p, "M cannot be bound", kSetupWarningColour) && rowShows(p, kJumpRow, "jump", "UP");
    }));
    // Esc while a key is awaited keeps the key the command has.
    s.type({"Return", "Escape"});
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "keys") && rowShows(p, kJumpRow, "jump", "UP"); }));
  });
  EXPECT_EQ(readFile(settings_), "# the player's own note\nscale = 1\n");
}

TEST_F(Setup, DefaultsGiveTheGamesOwnKeysBack) {
  writeText(settings_, "scale = 1\nkey-jump = SPACE\nkey-quit = Q\n");
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type(opening(kKeysRow));
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kJumpRow, "jump", "SPACE"); }));
    // Up from the first row comes round to the last, defaults.
    s.type({"Up", "Return"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) {
      for (std::size_t c = 0; c < kCommandCount; c++)
        if (!rowShows(p, static_cast<int>(c), kCommandBindings[c].label, keyName(kCommandBindings[c].defaultKey)))
          return false;
      return true;
    })) << "not every command is on its own key again";
    s.type({"Escape", "Escape"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "keep the changes?"); }));
    s.type({"Return"});
    s.waitUntil([] { return false; }, 10);
  });
  EXPECT_EQ(done.exitStatus, 0);
  const std::string kept = readFile(settings_);
  EXPECT_TRUE(holdsLine(kept, "key-jump = UP")) << kept;
  EXPECT_TRUE(holdsLine(kept, "key-quit = ESC")) << kept;
}

// A game started from setup with turn left on A: in the password entry A
// still types its letter, and room 3's password starts room 3.
TEST_F(Setup, TheGameItStartsTypesPasswordsByTheLettersOnTheKeys) {
  writeText(settings_, "scale = 1\nkey-left = A\n");
  const std::string mission3 = "mission3 (haybales) - get to the tower";
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type(opening(kPlayRow));
    const std::string game = gameAfterSetup(s);
    ASSERT_FALSE(game.empty());
    ASSERT_TRUE(reachesTheTitle(s.display(), game));
    ASSERT_TRUE(typePassword(s.display(), game, "haybales"));
    EXPECT_TRUE(s.waitUntil([&] {
      const Capture picture = captureWindow(s.display(), game);
      return picture.ok() && barShowsIn(showsInCapture(picture, gamePalette()), mission3.c_str());
    })) << "room 3's password typed with A bound did not start room 3";
    while (!s.ended()) typeQuitKeys(s.display(), game);
  });
  EXPECT_EQ(done.exitStatus, 0) << done.err;
}

// ---------------------------------------------------------------------------
// The display page
// ---------------------------------------------------------------------------

TEST_F(Setup, ScaleShownOnTheSpot) {
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type({"Return", "Down"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, 1, "scale", "1 x"); }));
    s.type({"Right"});
    EXPECT_TRUE(s.waitUntil([&] {
      const WindowSize size = windowSize(s.display(), s.window());
      return size.w == 2 * kScreenW && size.h == 2 * kScreenH;
    })) << "the window never grew to 2 x";
    // Grown in place, the window reaches past the desktop's bottom, where
    // nothing reads back: back to 1 x to read it.
    s.type({"Left"});
    EXPECT_TRUE(s.waitUntil([&] { return windowSize(s.display(), s.window()).w == kScreenW; }));
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, 1, "scale", "1 x"); }));
    // Automatic on this desktop is 2 x again, by the rule of 80 %.
    s.type({"Left"});
    EXPECT_TRUE(s.waitUntil([&] { return windowSize(s.display(), s.window()).w == 2 * kScreenW; }));
  }, {}, {1920, 1080});
  EXPECT_EQ(readFile(settings_), "# the player's own note\nscale = 1\n") << "closed, not saved";
  (void)done;
}

// ---------------------------------------------------------------------------
// Rooms reached
// ---------------------------------------------------------------------------

constexpr const char* kMission1 = "mission1 (barnyard) - enter the gate to the c-dimension";
constexpr const char* kMission2 = "mission2 (silo7272) - board the raft";
constexpr const char* kMission4 = "mission4 (buzzbuzz) - enter the portal of the hellcow";

// A game started by room 3's password shows room 3's mission; setup then
// lists rooms 1 to 3 with their passwords, and room 3's starts room 3.
TEST_F(Setup, ListsTheRoomsUpToTheOneAGameReached) {
  DesktopLaunch game;
  game.folder = folder_;
  const std::string mission3 = "mission3 (haybales) - get to the tower";
  runOnDesktop(game, [&](DesktopSession& s) {
    ASSERT_TRUE(s.reachTitle());
    ASSERT_TRUE(typePassword(s.display(), s.window(), "haybales"));
    ASSERT_TRUE(s.waitForBar(mission3.c_str())) << "room 3 never showed its mission";
    while (!s.ended()) typeQuitKeys(s.display(), s.window());
  });
  EXPECT_EQ(readFile(settingsFolderOf(folder_) + "/rooms"), "3\n");
  run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type(opening(kRoomsRow));
    EXPECT_TRUE(shows(s, [&](const ShowsIndex& p) {
      return pageIs(p, "rooms reached") && rowShows(p, 0, kMission1) && rowShows(p, 1, kMission2) &&
             rowShows(p, 2, mission3) && !rowShows(p, 3, kMission4);
    }));
  });
  DesktopLaunch again;
  again.folder = folder_;
  runOnDesktop(again, [&](DesktopSession& s) {
    ASSERT_TRUE(s.reachTitle());
    ASSERT_TRUE(typePassword(s.display(), s.window(), "haybales"));
    EXPECT_TRUE(s.waitForBar(mission3.c_str())) << "the listed password did not start room 3";
    while (!s.ended()) typeQuitKeys(s.display(), s.window());
  });
}

TEST_F(Setup, SaysWhenNoRoomIsReached) {
  run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type(opening(kRoomsRow));
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, 0, "no room reached yet"); }));
  });
}

// ---------------------------------------------------------------------------
// The game setup's play starts: heard and played by what was just set
// ---------------------------------------------------------------------------

// The title tune from the title's start on, the same stretch in every run.
constexpr double kTuneSeconds = 8;
// The tune's level follows the volume's share of the full one, an amplitude:
// 30 is 20 log10(0.3) = -10.5 dB. The same stretch of the same tune in two
// runs differs by little more than a tenth of a second where it starts; a
// step of five either side of 30 is -9.1 or -12.0 dB, so a slack of 0.7 dB
// holds the runs' own spread and refuses a volume a step off.
constexpr int kMusicSet = 30;
constexpr double kTuneSlack = 0.7;

double capturedSeconds(const std::string& capture) { return readCapture(capture).seconds(); }

// The title tune's RMS, heard once the title shows in `game`.
double titleTuneOf(const DesktopSession& game, const std::string& capture) {
  const double title = capturedSeconds(capture);
  game.waitUntil([&] { return capturedSeconds(capture) >= title + kTuneSeconds; }, 60);
  return rms(readCapture(capture), title + kLatency, title + kTuneSeconds);
}

// The title tune of a game that starts by itself, at the full music volume.
double titleTuneAtFullVolume() {
  DesktopLaunch launch;
  launch.folder = makeGameFolder();
  const std::string capture = launch.folder + "/heard.raw";
  launch.env = {{"HOME", captureHome(capture)}};
  writeText(settingsFolderOf(launch.folder) + "/settings", "scale = 1\nmusic-volume = 100\n");
  double tune = 0;
  runOnDesktop(launch, [&](DesktopSession& game) {
    if (game.reachTitle()) tune = titleTuneOf(game, capture);
  });
  return tune;
}

// In setup the music goes down to 30, jump onto Space and turn left onto A,
// then play: the game so started plays its tune at 30, the cow jumps on
// Space and turns on A and no more on Up and Left, and A types its letter
// in a password.
TEST_F(SetupSound, TheGamePlayStartsPlaysByTheVolumeAndKeysJustSet) {
  const double full = titleTuneAtFullVolume();
  ASSERT_GT(full, kTuneRms) << "no title tune at the full volume";
  double tune = 0;
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type(opening(kKeysRow));
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kTurnLeftRow, "turn left", "LEFT"); }));
    s.type({"Return", "a"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kTurnLeftRow, "turn left", "A"); }));
    s.type({"Down", "Down", "Return", "space"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kJumpRow, "jump", "SPACE"); }));
    s.type({"Escape", "Up", "Return", "Down"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "sound") && focusedOn(p, kMusicRow); }));
    for (int volume = 100; volume > kMusicSet; volume -= 5) s.type({"Left"});
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kMusicRow, "music volume", "30"); }));
    s.type({"Escape"});
    const std::string window = playFrom(s, kSoundRow);
    ASSERT_FALSE(window.empty()) << "the game's window never showed";
    const DesktopSession game = s.onWindow(window);
    ASSERT_TRUE(game.reachTitle()) << "the game never reached its title screen";
    tune = titleTuneOf(game, capture_);

    // Room 1 by its password, whose a's are typed with A on turn left.
    game.type({"F4"});
    ASSERT_TRUE(game.waitForBar("[enter password]"));
    game.type({"b", "a", "r", "n", "y", "a", "r", "d"});
    EXPECT_TRUE(game.waitForBar("barnyard")) << "A did not type its letter";
    game.type({"Return"});
    ASSERT_TRUE(game.waitForBar(kMission1)) << "room 1's password did not start room 1";
    game.type({"c"});
    ASSERT_TRUE(cowWalks(game));
    const CowOnKeys cow = tryTheCow(game, {"space", "Up", "a", "Left"});
    ASSERT_TRUE(cow.walked) << "the cow does not walk right";
    EXPECT_FALSE(cow.otherLeftTurned) << "Left still turns the cow";
    EXPECT_TRUE(cow.leftTurned) << "A did not turn the cow";
    EXPECT_FALSE(cow.otherJumpJumped) << "Up still jumps";
    EXPECT_TRUE(cow.jumped) << "Space did not jump";
    while (!s.ended()) typeQuitKeys(s.display(), window);
  });
  EXPECT_EQ(done.exitStatus, 0) << done.err;
  const double down = decibels(tune) - decibels(full);
  std::printf("the title tune at music volume %d: %+.2f dB\n", kMusicSet, down);
  EXPECT_NEAR(down, decibels(kMusicSet / 100.0), kTuneSlack) << "the tune is not at the volume set";
}

// ---------------------------------------------------------------------------
// From a pad alone
// ---------------------------------------------------------------------------

class SetupOnAPad : public Setup {
 protected:
  void SetUp() override {
    Setup::SetUp();
    GameLaunch plugged;
    pad_.plugInto(plugged);
    env_ = plugged.env;
  }
  FakePad pad_{folder_};
};

// The desktop entry's Settings action runs the installed herdtrek-setup:
// installed below a folder of the test's own, its launcher is started, from
// a pad alone a volume is changed and play starts the installed game.
TEST(InstalledSetup, TheSettingsActionsLauncherWorksFromAPadAlone) {
  const std::string prefix = makeTempDir();
  std::string log;
  ASSERT_EQ(runCommand("cmake --install '" + std::string(HERDTREK_GAME_DIR) + "/..' --prefix '" + prefix + "'", &log), 0)
      << log;
  // The test's runs start the program called herdtrek in their folder: here
  // that is the launcher the Settings action names.
  const std::string folder = makeTempDir();
  ASSERT_EQ(runCommand("cp '" + prefix + "/games/herdtrek-setup' '" + folder + "/herdtrek'"), 0);
  const std::string settings = settingsFolderOf(folder) + "/settings";
  writeText(settings, "scale = 1\n");
  FakePad pad(folder);
  GameLaunch plugged;
  pad.plugInto(plugged);
  DesktopLaunch launch;
  launch.folder = folder;
  launch.env = plugged.env;
  const GameRun done = runOnDesktop(launch, [&](DesktopSession& s) {
    const auto shown = [&](const std::function<bool(const ShowsIndex&)>& holds) {
      return s.waitUntil([&] {
        const Capture picture = s.capture();
        return picture.ok() && holds(showsInCapture(picture, gamePalette()));
      });
    };
    ASSERT_TRUE(shown([](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    pad.tap(pad::kDPadDown);
    pad.tap(pad::kA);
    pad.tap(pad::kDPadDown);
    pad.tap(pad::kDPadLeft);
    ASSERT_TRUE(shown([](const ShowsIndex& p) { return rowShows(p, kMusicRow, "music volume", "95"); }));
    pad.tap(pad::kBack);
    for (int row = kSoundRow; row < kPlayRow; row++) pad.tap(pad::kDPadDown);
    ASSERT_TRUE(shown([](const ShowsIndex& p) { return focusedOn(p, kPlayRow); }));
    pad.tap(pad::kA);
    const std::string game = gameAfterSetup(s);
    ASSERT_FALSE(game.empty()) << "the installed game's window never showed";
    ASSERT_TRUE(reachesTheTitle(s.display(), game));
    while (!s.ended()) typeQuitKeys(s.display(), game);
  });
  EXPECT_EQ(done.exitStatus, 0) << done.err;
  EXPECT_TRUE(holdsLine(readFile(settings), "music-volume = 95"));
}

// A joystick no mapping names is listed with where its mapping line goes.
TEST_F(Setup, SaysWhichPadHasNoMappingAndWhereItsLineGoes) {
  FakePad stick{folder_};
  GameLaunch plugged;
  stick.plugInto(plugged, "xbox,stick");
  env_ = plugged.env;
  const std::string mappings = settingsFolderOf(folder_) + "/gamecontrollerdb.txt";
  run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    s.type(opening(kPadsRow));
    EXPECT_TRUE(shows(s, [&](const ShowsIndex& p) {
      return pageIs(p, "pads") && rowShows(p, 0, "herdTrek test pad") &&
             rowShows(p, 1, "herdTrek test flight stick", "has no mapping") &&
             rowShows(p, 2, "its mapping line goes in") && rowShows(p, 3, "  " + mappings);
    }));
  });
}

TEST_F(SetupOnAPad, ChangesAVolumeSavesAndPlays) {
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    pad_.tap(pad::kDPadDown);
    pad_.tap(pad::kA);
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "sound"); }));
    pad_.tap(pad::kDPadDown);
    pad_.tap(pad::kDPadLeft);
    pad_.tap(pad::kDPadLeft);
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kMusicRow, "music volume", "90"); }));
    pad_.tap(pad::kBack);
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    for (int i = kSoundRow; i < kPlayRow; i++) pad_.tap(pad::kDPadDown);
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return focusedOn(p, kPlayRow); }));
    pad_.tap(pad::kA);
    const std::string game = gameAfterSetup(s);
    ASSERT_FALSE(game.empty()) << "the game's window never showed";
    EXPECT_TRUE(holdsLine(readFile(settings_), "music-volume = 90"));
    // The pad still plays the game: Back asks to quit there.
    ASSERT_TRUE(reachesTheTitle(s.display(), game));
    while (!s.ended()) typeQuitKeys(s.display(), game);
  });
  EXPECT_EQ(done.exitStatus, 0) << done.err;
}

TEST_F(SetupOnAPad, LightsTheCommandOfAHeldButtonAndMovesJumpToEast) {
  const GameRun done = run([&](DesktopSession& s) {
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "what to set"); }));
    for (int row = 0; row < kPadsRow; row++) pad_.tap(pad::kDPadDown);
    pad_.tap(pad::kA);
    // The pad's name, what is held, then the commands from jump on.
    constexpr int kHeldRow = 1, kJumpRow = 2;
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) {
      return pageIs(p, "pads") && rowShows(p, kHeldRow, "held now", "nothing") && rowShows(p, kJumpRow, "jump", "south");
    }));
    pad_.button(pad::kX, true);
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kHeldRow, "held now", "west"); }));
    // Help, on West, lit while West is held: its row in the focus colour.
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) {
      return textAt(p, "help", kSetupLabelX, setupRowY(kJumpRow + 1), kSetupFocusColour);
    }));
    pad_.button(pad::kX, false);
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) {
      return textAt(p, "help", kSetupLabelX, setupRowY(kJumpRow + 1), kSetupTextColour);
    }));
    pad_.tap(pad::kA);  // jump's row is the first to take the focus
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kJumpRow, "jump", "press a button"); }));
    pad_.tap(pad::kB);
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return rowShows(p, kJumpRow, "jump", "east"); }));
    // West is help's: refused with a word, jump stays on East.
    pad_.tap(pad::kA);
    pad_.tap(pad::kX);
    EXPECT_TRUE(shows(s, [](const ShowsIndex& p) {
      return messageIs(p, "west is taken: it gives help", kSetupWarningColour) && rowShows(p, kJumpRow, "jump", "east");
    }));
    // With the focus off jump's row, it lights while East, its button now, is held.
    pad_.tap(pad::kDPadDown);
    const auto jumpLit = [](const ShowsIndex& p) {
      return textAt(p, "jump", kSetupLabelX, setupRowY(kJumpRow), kSetupFocusColour);
    };
    ASSERT_TRUE(shows(s, [&](const ShowsIndex& p) { return focusedOn(p, kJumpRow + 1) && !jumpLit(p); }));
    pad_.button(pad::kB, true);
    EXPECT_TRUE(shows(s, [&](const ShowsIndex& p) {
      return rowShows(p, kHeldRow, "held now", "east") && jumpLit(p);
    })) << "jump does not light while East is held";
    pad_.button(pad::kB, false);
    EXPECT_TRUE(shows(s, [&](const ShowsIndex& p) {
      return rowShows(p, kHeldRow, "held now", "nothing") && !jumpLit(p);
    }));
    pad_.tap(pad::kBack);
    pad_.tap(pad::kBack);
    ASSERT_TRUE(shows(s, [](const ShowsIndex& p) { return pageIs(p, "keep the changes?"); }));
    pad_.tap(pad::kA);
    s.waitUntil([] { return false; }, 10);
  });
  EXPECT_EQ(done.exitStatus, 0) << done.err;
  EXPECT_TRUE(holdsLine(readFile(settings_), "pad-jump = east")) << readFile(settings_);
}

// ---------------------------------------------------------------------------
// What the game makes of the sound switch setup writes
// ---------------------------------------------------------------------------

struct SwitchCase {
  const char* name;
  const char* line;    // the settings file's sound line
  bool soundTried;     // the game looks for a sound device
  const char* refusal; // what stderr says of the line, or ""
};

class SoundSwitch : public ::testing::TestWithParam<SwitchCase> {};

// Without a sound device here, a game that looks for one says it plays
// silent; one with the sound off never looks.
TEST_P(SoundSwitch, TheGameLooksForSoundOnlyWhenItIsOn) {
  const SwitchCase c = GetParam();
  const std::string folder = makeGameFolder();
  writeText(settingsFolderOf(folder) + "/settings", std::string("scale = 1\n") + c.line + "\n");
  DesktopLaunch launch;
  launch.folder = folder;
  const GameRun run = runOnDesktop(launch, [](DesktopSession& s) { EXPECT_TRUE(s.reachTitle()); });
  EXPECT_EQ(run.err.find("no sound device") != std::string::npos, c.soundTried) << run.err;
  if (*c.refusal) {
    EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SoundSwitch,
    ::testing::Values(SwitchCase{"Off", "sound = off", false, ""}, SwitchCase{"On", "sound = on", true, ""},
                      SwitchCase{"Missing", "", true, ""},
                      SwitchCase{"Refused", "sound = loud", true, "settings line 2: sound = loud is neither on nor off"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What setup offers, step by step
// ---------------------------------------------------------------------------

TEST(SetupSteps, VolumesStayWithinTheirRange) {
  struct Case {
    int from, steps, to;
  };
  for (const Case c : {Case{100, -14, 30}, Case{100, 1, 100}, Case{5, -2, 0}, Case{0, 1, 5}, Case{50, 0, 50}})
    EXPECT_EQ(stepVolume(c.from, c.steps), c.to) << c.from << " by " << c.steps;
}

TEST(SetupSteps, ScalesRunFromAutomaticThroughEveryWholeScaleToFill) {
  constexpr int kLargest = 3;
  ScaleChoice scale;  // automatic
  std::vector<std::string> seen{scaleText(scale)};
  for (int i = 0; i < kLargest + 2; i++) seen.push_back(scaleText(scale = stepScale(scale, 1, kLargest)));
  EXPECT_EQ(seen, (std::vector<std::string>{"automatic", "1 x", "2 x", "3 x", "fill", "fill"}));
  EXPECT_EQ(scaleText(stepScale({Scaling::Fill, 0}, -1, kLargest)), "3 x");
  EXPECT_EQ(scaleText(stepScale({}, -1, kLargest)), "automatic");
  // A kept scale larger than the desktop holds steps from the largest.
  EXPECT_EQ(scaleText(stepScale({Scaling::Integer, 9}, -1, kLargest)), "2 x");
}

// Setup is entered by --setup anywhere on the line, and the game it starts
// gets the rest of the line as it stood.
TEST(SetupSteps, TheGameGetsTheLineWithoutSetup) {
  const std::vector<std::string> line{"--scale", "2", "--setup", "--nomusic"};
  EXPECT_TRUE(readCommandLine(line).setup);
  EXPECT_FALSE(readCommandLine({"--scale", "2"}).setup);
  EXPECT_EQ(withoutSetup(line), (std::vector<std::string>{"--scale", "2", "--nomusic"}));
}

}  // namespace
