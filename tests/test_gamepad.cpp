// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The real program played from a gamepad: the fake pad of support/fake_pad
// (an SDL virtual joystick) preloaded into it, its window read back as
// pixels. A room won from pad presses alone, the quit prompt, pause and help,
// a pad plugged in after the start and one pulled out in the middle of a
// room, a PlayStation pad read through the player's own mapping, and runs
// with no pad, or with what is no pad.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "globals.h"
#include "support/fixtures/generated_mappings.h"
#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"
#include "support/real_run/pad_device.h"
#include "support/in_process/room_play.h"
#include "support/in_process/screen_probe.h"
#include "support/real_run/window_capture.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kTitleLine = kGameName;
constexpr const char* kQuitPrompt = "really quit? (y/n)";
constexpr const char* kPaused = "paused";
constexpr const char* kMission1 = "mission1 (barnyard) - enter the gate to the c-dimension";
constexpr const char* kMission1Done = "mission1 complete!!!";
constexpr const char* kMission2 = "mission2 (silo7272) - board the raft";
constexpr const char* kHelpKeysLine =
    "[f2] = new game, [f4] = enter password, [pause] = pause, [esc] = quit";
constexpr const char* kHelpMissionLine =
    "[f3] = level mission - Complete all the 5 levels to defeat the cows! ";

// Generous bounds for what a sanitized build on a busy machine takes.
constexpr double kShowsWithin = 20;  // seconds for a message to appear
constexpr double kRunBound = 150;    // seconds for a whole run
constexpr auto kLookEvery = milliseconds(100);

// The game's retrace: one step of the play loop, or of a fall or a jump.
constexpr double kStepMs = 1000.0 / 60;

// The game's own lines on stderr that speak of `about`.
int linesAbout(const std::string& err, const std::string& about) {
  std::istringstream lines(err);
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    count += line.rfind(std::string(kGameName) + ": ", 0) == 0 && line.find(about) != std::string::npos;
  return count;
}

int padLines(const std::string& err) {
  std::istringstream lines(err);
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    count += line.rfind(std::string(kGameName) + ": ", 0) == 0 &&
             (line.find("gamepad") != std::string::npos || line.find("joystick") != std::string::npos);
  return count;
}

constexpr const char* kPadName = "herdTrek test pad";

// The CPU time a process has used, in clock ticks.
long cpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; i++) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

// The game running with a fake pad; the test's script runs on a thread of
// its own while the game runs, and watches the window.
class PadGame : public ::testing::Test {
 protected:
  void SetUp() override {
    loadGame();
    ASSERT_TRUE(display_.ok());
    palette_ = gamePalette();
  }

  // `padAtStart` is the kind of pad plugged in before the start, "" for none.
  GameRun play(const std::function<void()>& script, const std::string& padAtStart = "xbox",
               const std::vector<std::pair<std::string, std::string>>& env = {}) {
    GameLaunch launch;
    launch.folder = folder_;
    launch.display = display_.name();
    launch.timeoutSeconds = kRunBound;
    launch.pollSeconds = 0.05;
    launch.drive = [this](pid_t pid) { pid_ = pid; };
    launch.env = env;
    // Whole pixels, so that the window reads back as the picture itself.
    launch.args = {"--scale", "1"};
    pad_.plugInto(launch, padAtStart);
    std::thread scripted([&] {
      while (pid_ == 0 && !ended_) std::this_thread::sleep_for(kLookEvery);
      if (waitForWindow()) script();
    });
    const GameRun run = runGame(launch);
    ended_ = true;
    scripted.join();
    return run;
  }

  bool waitForWindow() {
    const auto until = Clock::now() + std::chrono::seconds(static_cast<int>(kShowsWithin));
    while (!ended_ && Clock::now() < until) {
      window_ = findGameWindow(display_.name());
      if (!window_.empty()) return true;
      std::this_thread::sleep_for(kLookEvery);
    }
    ADD_FAILURE() << "the game's window never appeared";
    return false;
  }

  bool barShowsNow(const char* text, int row = kBarCentre) {
    const Capture picture = captureWindow(display_.name(), window_);
    return picture.ok() && barShowsIn(showsInCapture(picture, palette_), text, row);
  }

  bool roomShowsNow(BITMAP* room) {
    const Capture picture = captureWindow(display_.name(), window_);
    return picture.ok() && roomAreaShowsIn(showsInCapture(picture, palette_), room);
  }

  // Waits until the bar shows `text`; a failure of the test when it never does.
  bool waitForBar(const char* text, int row = kBarCentre, double seconds = kShowsWithin) {
    const auto until = Clock::now() + milliseconds(static_cast<int>(seconds * 1000));
    while (!ended_ && Clock::now() < until) {
      if (barShowsNow(text, row)) return true;
      std::this_thread::sleep_for(kLookEvery);
    }
    ADD_FAILURE() << "the status bar never showed \"" << text << "\"";
    giveUp();
    return false;
  }

  // Whether the bar still shows `text` after a while: nothing answered it.
  bool barStays(const char* text, milliseconds forHowLong) {
    std::this_thread::sleep_for(forHowLong);
    return barShowsNow(text);
  }

  void giveUp() {
    if (pid_ > 0) kill(pid_, SIGKILL);
  }

  // The opening skipped and the title screen there. The first presses may
  // come before the game reads the pad or the keyboard: they are made again
  // until the title shows.
  bool pokeUntilTitle(const std::function<void()>& poke) {
    constexpr int kPokes = 20;
    for (int i = 0; i < kPokes && !ended_ && !barShowsNow(kTitleLine); i++) {
      poke();
      std::this_thread::sleep_for(milliseconds(500));
    }
    return waitForBar(kTitleLine);
  }

  bool reachTitle() {
    return pokeUntilTitle([&] { pad_.tap(pad::kA); });
  }

  // A new game from the title screen with Start, its mission text dismissed.
  bool startGame() {
    pad_.tap(pad::kStart);
    if (!waitForBar(kMission1)) return false;
    pad_.tap(pad::kB);
    return true;
  }

  // Back asks, Back again confirms; then the credits end on any button.
  void quitFromTitle() {
    pad_.tap(pad::kBack);
    if (!waitForBar(kQuitPrompt)) return;
    pad_.tap(pad::kBack);
    while (!ended_) pad_.tap(pad::kA);
  }

  // The mission text answered, the room's picture changes: the cow walks.
  bool roomMoves() {
    const auto until = Clock::now() + std::chrono::seconds(static_cast<int>(kShowsWithin));
    const Capture first = captureWindow(display_.name(), window_);
    while (!ended_ && Clock::now() < until) {
      std::this_thread::sleep_for(kLookEvery);
      const Capture now = captureWindow(display_.name(), window_);
      if (first.ok() && now.ok() && now != first) return true;
    }
    ADD_FAILURE() << "the room never moved";
    giveUp();
    return false;
  }

  void quitFromGame() {
    pad_.tap(pad::kBack);
    if (!waitForBar(kQuitPrompt)) return;
    pad_.tap(pad::kBack);
    if (!waitForBar(kTitleLine)) return;
    quitFromTitle();
  }

  static void expectFarewell(const GameRun& run) {
    EXPECT_FALSE(run.timedOut) << run.err;
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::string farewell = kFarewell;
    ASSERT_GE(run.out.size(), farewell.size());
    EXPECT_EQ(run.out.substr(run.out.size() - farewell.size()), farewell);
  }

  // The game's settings folder in this run, made.
  std::string settingsFolder() const {
    const std::string config = folder_ + "/config";
    mkdir(config.c_str(), 0755);
    mkdir((config + "/herdtrek").c_str(), 0755);
    return config + "/herdtrek";
  }

  // Played from the keyboard alone: the title, a game begun and left, the
  // title again and the farewell.
  void playWithTheKeyboard() {
    if (!pokeUntilTitle([&] { typeKeys(display_.name(), window_, {"space"}); })) return;
    typeKeys(display_.name(), window_, {"F2"});
    if (!waitForBar(kMission1)) return;
    typeKeys(display_.name(), window_, {"space"});
    typeKeys(display_.name(), window_, {"Escape"});
    if (!waitForBar(kQuitPrompt)) return;
    typeKeys(display_.name(), window_, {"y"});
    if (!waitForBar(kTitleLine)) return;
    while (!ended_) typeQuitKeys(display_.name(), window_);
  }

  PrivateDisplay display_;
  std::string folder_ = makeGameFolder();
  FakePad pad_{folder_};
  std::string window_;
  RGB* palette_ = nullptr;
  std::atomic<pid_t> pid_{0};
  std::atomic<bool> ended_{false};
};

// ---------------------------------------------------------------------------
// A room from pad presses alone
// ---------------------------------------------------------------------------

// One pad control that gives a key: a button, or an axis pushed one way, of
// one of the two pads plugged in.
struct Control {
  bool isAxis;
  int number;
  int pushedTo;  // for an axis
  int socket;
};

// The controls that give each key of a solution, used in turn, so that each
// way in is played, on both pads, and a key repeated soon after is not a
// control still held. No axis gives two keys here: a stick let go of would
// end the other key's press.
std::vector<Control> controlsFor(int scancode) {
  switch (scancode) {
    case KEY_LEFT:
      return {{false, pad::kDPadLeft, 0, 0},
              {true, pad::kLeftStickX, -pad::kFull, 0},
              {false, pad::kDPadLeft, 0, 1}};
    case KEY_RIGHT: return {{false, pad::kDPadRight, 0, 0}, {true, pad::kLeftStickX, pad::kFull, 1}};
    case KEY_UP:
      return {{false, pad::kA, 0, 0}, {false, pad::kDPadUp, 0, 1}, {true, pad::kLeftStickY, -pad::kFull, 0}};
    default: return {{false, pad::kDPadDown, 0, 0}};
  }
}

// A control held over a few polls of the game, which polls at least once a retrace.
constexpr int kHoldRetraces = 4;

struct PadEvent {
  double atMs;  // after the key that starts the room's play
  Control control;
  bool down;
};

// The retraces the game waits for before each step of `presses`' replay: a
// fall or a jump waits for many within one step, so a step's moment in the
// real game is told by them, not by its number. Played here, in the test's
// own copy of the game, with its waits instant.
std::vector<long> retracesBefore(int room, const std::vector<room_play::Press>& presses) {
  std::vector<long> perStep(room_play::kSolutionMostSteps + 1, 0);
  room_play::startReplayIn(room);
  room_play::onRetrace = [&] { perStep[room_play::stepNow]++; };
  const room_play::Outcome outcome = room_play::play(presses, room_play::kSolutionMostSteps);
  room_play::onRetrace = nullptr;
  useInstantWaits();
  EXPECT_TRUE(outcome.completed) << "the solution does not win room " << room << " even here";
  std::vector<long> before;
  for (const room_play::Press& press : presses) {
    long sum = 0;
    for (int step = 0; step < press.step; step++) sum += perStep[step];
    before.push_back(sum);
  }
  return before;
}

// The moments are the game's own pace from the key that starts the play: a
// game held up for longer than a retrace in the room (stopped, swapped out)
// starts its clock afresh, and the presses after it land steps early.
std::vector<PadEvent> padTimeline(const std::vector<room_play::Press>& presses,
                                  const std::vector<long>& retraces) {
  std::vector<PadEvent> events;
  std::vector<std::pair<int, size_t>> used;  // scancode, how many of its presses so far
  for (size_t i = 0; i < presses.size(); i++) {
    const room_play::Press& press = presses[i];
    size_t n = 0;
    for (auto& [scancode, count] : used)
      if (scancode == press.scancode) n = count++;
    if (n == 0) used.push_back({press.scancode, 1});
    const auto controls = controlsFor(press.scancode);
    const Control control = controls[n % controls.size()];
    // Written half a retrace early, the press is waiting at the poll of the
    // retrace before the step that reads it.
    const double at = (retraces[i] - 0.5) * kStepMs;
    events.push_back({at, control, true});
    events.push_back({at + kHoldRetraces * kStepMs, control, false});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const PadEvent& a, const PadEvent& b) { return a.atMs < b.atMs; });
  return events;
}

// Two pads plugged in, both played: every pad is read, and each has its own
// held buttons.
TEST_F(PadGame, RoomOneIsWonFromThePadsAlone) {
  std::string error;
  const auto presses = room_play::readSolution(1, error);
  ASSERT_TRUE(error.empty()) << error;
  const auto timeline = padTimeline(presses, retracesBefore(1, presses));

  const GameRun run = play([&] {
    if (!reachTitle()) return;
    pad_.tap(pad::kStart);
    if (!waitForBar(kMission1)) return;
    // The first step follows the key that ends the mission text at once.
    pad_.button(pad::kB, true);
    const auto start = Clock::now();
    std::this_thread::sleep_for(milliseconds(static_cast<int>(kHoldRetraces * kStepMs)));
    pad_.button(pad::kB, false);
    for (const PadEvent& e : timeline) {
      std::this_thread::sleep_until(start +
                                    std::chrono::microseconds(static_cast<long>(e.atMs * 1000)));
      if (e.control.isAxis)
        pad_.axis(e.control.number, e.down ? e.control.pushedTo : 0, e.control.socket);
      else
        pad_.button(e.control.number, e.down, e.control.socket);
    }
    if (!waitForBar(kMission1Done)) return;
    pad_.tap(pad::kA);
    if (!waitForBar(kMission2)) return;
    pad_.tap(pad::kB);
    quitFromGame();
  }, "xbox,xbox");
  expectFarewell(run);
  EXPECT_EQ(padLines(run.err), 0) << run.err;
}

// ---------------------------------------------------------------------------
// The quit prompt, pause and help
// ---------------------------------------------------------------------------

TEST_F(PadGame, BackAsksToQuitAnyOtherButtonSaysNoAndAHeldBackAsksOnce) {
  const GameRun run = play([&] {
    if (!reachTitle()) return;
    pad_.tap(pad::kBack);
    if (!waitForBar(kQuitPrompt)) return;
    pad_.tap(pad::kB);
    EXPECT_FALSE(barStays(kQuitPrompt, milliseconds(500))) << "B did not answer the prompt";
    EXPECT_EQ(kill(pid_, 0), 0) << "a no ended the run";

    // Held far longer than the keyboard's repeat takes to start: one Esc
    // only, so the prompt stands unanswered.
    pad_.button(pad::kBack, true);
    if (!waitForBar(kQuitPrompt)) return;
    EXPECT_TRUE(barStays(kQuitPrompt, milliseconds(1500))) << "a held Back answered its own prompt";
    pad_.button(pad::kBack, false);
    pad_.tap(pad::kY);
    EXPECT_FALSE(barStays(kQuitPrompt, milliseconds(500))) << "Y did not answer the prompt";

    quitFromTitle();
  });
  expectFarewell(run);
}

TEST_F(PadGame, StartPausesXHelpsYShowsTheMission) {
  BITMAP* help = create_bitmap(kRoomW, kRoomH);
  clear_to_color(help, kColourBlack);
  draw_sprite(help, gameBitmap(kHelpPicture), 0, 0);

  const GameRun run = play([&] {
    if (!reachTitle()) return;
    pad_.tap(pad::kX);
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_TRUE(roomShowsNow(help)) << "X on the title screen does not show the help picture";
    if (!startGame()) return;

    pad_.tap(pad::kStart);
    if (!waitForBar(kPaused)) return;
    EXPECT_TRUE(barStays(kPaused, milliseconds(800))) << "the pause did not wait";
    pad_.tap(pad::kStart);
    EXPECT_FALSE(barStays(kPaused, milliseconds(300))) << "Start did not end the pause";

    pad_.tap(pad::kX);
    if (!waitForBar(kHelpKeysLine, kBarUpperCentre)) return;
    if (!waitForBar(kHelpMissionLine, kBarLowerCentre)) return;
    pad_.tap(pad::kB);

    pad_.tap(pad::kY);
    if (!waitForBar(kMission1)) return;
    pad_.tap(pad::kB);
    quitFromGame();
  });
  destroy_bitmap(help);
  expectFarewell(run);
}

// The triggers are buttons like the others: each answers the quit prompt in
// a room with no, and then the pause.
struct Trigger {
  const char* name;
  int axis;
};

void PrintTo(const Trigger& trigger, std::ostream* out) { *out << trigger.name; }

class PadTrigger : public PadGame, public ::testing::WithParamInterface<Trigger> {
 protected:
  // Pulled all the way, held over a few polls, let go.
  void pull() {
    pad_.axis(GetParam().axis, pad::kFull);
    std::this_thread::sleep_for(milliseconds(static_cast<int>(kHoldRetraces * kStepMs)));
    pad_.axis(GetParam().axis, pad::kTriggerLetGo);
  }
};

TEST_P(PadTrigger, AnswersTheQuitPromptWithNoAndThePause) {
  const GameRun run = play([&] {
    if (!reachTitle() || !startGame()) return;
    pad_.tap(pad::kBack);
    if (!waitForBar(kQuitPrompt)) return;
    pull();
    EXPECT_FALSE(barStays(kQuitPrompt, milliseconds(800))) << "the trigger did not answer the prompt";
    EXPECT_FALSE(barShowsNow(kTitleLine)) << "the trigger said yes";
    pad_.tap(pad::kStart);
    if (!waitForBar(kPaused)) return;
    pull();
    EXPECT_FALSE(barStays(kPaused, milliseconds(800))) << "the trigger did not end the pause";
    quitFromGame();
  });
  expectFarewell(run);
}

INSTANTIATE_TEST_SUITE_P(Triggers, PadTrigger,
                         ::testing::Values(Trigger{"Left", pad::kLeftTrigger}, Trigger{"Right", pad::kRightTrigger}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The stick
// ---------------------------------------------------------------------------

// The password entry takes any eight keys and then one more before its
// verdict, so it counts the keys a stick gives: a push that wavers between
// half way and a quarter is one key, a push down is none, a push again after
// the stick came back is one more.
TEST_F(PadGame, AWaveringPushOfTheStickIsOneKeyAndDownIsNone) {
  constexpr const char* kEntering = "[enter password]";
  constexpr const char* kVerdict = "password incorrect";
  constexpr int kPastHalf = pad::kFull * 6 / 10;
  constexpr int kPastAQuarter = pad::kFull * 3 / 10;
  constexpr int kWavers = 9;
  constexpr auto kSeen = milliseconds(60);  // a few of the game's polls
  auto move = [&](int axis, int value) {
    pad_.axis(axis, value);
    std::this_thread::sleep_for(kSeen);
  };
  const GameRun run = play([&] {
    if (!reachTitle()) return;
    typeKeys(display_.name(), window_, {"F4"});
    if (!waitForBar(kEntering)) return;
    for (int i = 0; i < kWavers; i++) {
      move(pad::kLeftStickX, kPastHalf);
      move(pad::kLeftStickX, kPastAQuarter);
    }
    move(pad::kLeftStickX, 0);
    move(pad::kLeftStickY, pad::kFull);
    move(pad::kLeftStickY, 0);
    move(pad::kLeftStickX, -kPastHalf);
    move(pad::kLeftStickX, 0);
    EXPECT_FALSE(barStays(kVerdict, milliseconds(300))) << "the stick gave more than eight keys";
    // Two keys from the stick, six letters: the entry is full, the next key confirms.
    typeKeys(display_.name(), window_, {"a", "b", "c", "d", "e", "f"});
    EXPECT_FALSE(barStays(kVerdict, milliseconds(500))) << "the stick gave more than two keys";
    typeKeys(display_.name(), window_, {"space"});
    if (!waitForBar(kVerdict)) return;
    while (!ended_) typeQuitKeys(display_.name(), window_);
  });
  expectFarewell(run);
}

// ---------------------------------------------------------------------------
// Pads that come and go
// ---------------------------------------------------------------------------

// The player's pad gone, the cow is nobody's: the game pauses until a key.
TEST_F(PadGame, APadPulledOutInARoomPausesIsSaidOnceByNameAndTheKeyboardGoesOn) {
  long ticksAfter = 0;
  const GameRun run = play([&] {
    if (!reachTitle() || !startGame()) return;
    std::this_thread::sleep_for(milliseconds(300));
    pad_.pullOut();
    if (!waitForBar(kPaused)) return;
    // The game waits; it must not spin while it does.
    const long before = cpuTicks(pid_);
    std::this_thread::sleep_for(milliseconds(2000));
    ticksAfter = cpuTicks(pid_) - before;
    EXPECT_TRUE(barShowsNow(kPaused)) << "the pause did not wait";
    typeKeys(display_.name(), window_, {"Right"});
    EXPECT_FALSE(barStays(kPaused, milliseconds(500))) << "a key did not go on";
    typeKeys(display_.name(), window_, {"Escape"});
    if (!waitForBar(kQuitPrompt)) return;
    typeKeys(display_.name(), window_, {"y"});
    if (!waitForBar(kTitleLine)) return;
    while (!ended_) typeQuitKeys(display_.name(), window_);
  });
  expectFarewell(run);
  EXPECT_EQ(padLines(run.err), 1) << run.err;
  EXPECT_EQ(linesAbout(run.err, std::string("\"") + kPadName + "\" is gone"), 1) << run.err;
  // Two seconds of a spinning loop would be about 200 ticks; the game's own
  // work is a few.
  EXPECT_LT(ticksAfter, sysconf(_SC_CLK_TCK)) << "the game spun after the pad went away";
}

// A second pad that lay unused goes without a word to the game: the player's
// own pad plays on.
TEST_F(PadGame, AnIdlePadPulledOutLeavesThePlayGoing) {
  const GameRun run = play([&] {
    if (!reachTitle() || !startGame()) return;
    pad_.pullOut(1);
    EXPECT_FALSE(barStays(kPaused, milliseconds(800))) << "the unused pad's going paused the game";
    pad_.tap(pad::kStart);
    EXPECT_TRUE(waitForBar(kPaused)) << "the pad that plays stopped playing";
    pad_.tap(pad::kStart);
    quitFromGame();
  }, "xbox,xbox");
  expectFarewell(run);
  EXPECT_EQ(linesAbout(run.err, "is gone"), 1) << run.err;
}

TEST_F(PadGame, APadPluggedInAfterTheStartPlaysFromItsFirstPress) {
  const GameRun run = play(
      [&] {
        if (!pokeUntilTitle([&] { typeKeys(display_.name(), window_, {"space"}); })) return;
        pad_.attach("xbox");
        if (!startGame()) return;
        // In a room, a second time: pulled out it pauses, plugged in again
        // its Start goes on, and pauses again.
        pad_.pullOut();
        if (!waitForBar(kPaused)) return;
        pad_.attach("xbox");
        EXPECT_TRUE(barShowsNow(kPaused)) << "the pad's coming back ended the pause";
        pad_.tap(pad::kStart);
        EXPECT_FALSE(barStays(kPaused, milliseconds(300))) << "Start did not end the pause";
        pad_.tap(pad::kStart);
        if (!waitForBar(kPaused)) return;
        pad_.tap(pad::kStart);
        EXPECT_FALSE(barStays(kPaused, milliseconds(300))) << "Start did not end the pause";
        quitFromGame();
      },
      "");
  expectFarewell(run);
  EXPECT_EQ(linesAbout(run.err, "is gone"), 1) << run.err;
  EXPECT_EQ(padLines(run.err), 1) << run.err;
}

// ---------------------------------------------------------------------------
// Commands moved to other buttons
// ---------------------------------------------------------------------------

// With jump kept on East, East jumps ("muu!!", twenty retraces in the air)
// and South is a button of no command: it answers the mission text, and in
// play the cow walks on.
TEST_F(PadGame, JumpKeptOnEastJumpsOnEastAndSouthIsAnyOtherButton) {
  constexpr const char* kJumping = "muu!!";
  std::ofstream(settingsFolder() + "/settings") << "pad-jump = east\n";
  auto jumpsWithin = [&](milliseconds forHowLong) {
    const auto until = Clock::now() + forHowLong;
    while (!ended_ && Clock::now() < until)
      if (barShowsNow(kJumping)) return true;
    return false;
  };
  const GameRun run = play([&] {
    if (!reachTitle()) return;
    pad_.tap(pad::kStart);
    if (!waitForBar(kMission1)) return;
    pad_.tap(pad::kA);
    if (!roomMoves()) return;
    pad_.tap(pad::kA);
    EXPECT_FALSE(jumpsWithin(milliseconds(700))) << "South still jumps";
    pad_.tap(pad::kB);
    EXPECT_TRUE(jumpsWithin(milliseconds(2000))) << "East does not jump";
    // Back only once the cow has landed: a jump drops the keys pressed in the air.
    if (!waitForBar("roaming")) return;
    quitFromGame();
  });
  expectFarewell(run);
}

// ---------------------------------------------------------------------------
// A pad of another layout, by the player's own mapping
// ---------------------------------------------------------------------------

// The DualShock 4 as the kernel numbers it: only this mapping puts Start on
// its button 9, Back on 8 and West on 3; SDL's own guess for the pad puts
// other buttons there.
std::string playStationMapping(int startButton = playstation::kOptions) {
  return fakePadGuid("playstation") +
         ",herdTrek test PlayStation pad,a:b0,b:b1,y:b2,x:b3,leftshoulder:b4,rightshoulder:b5,"
         "back:b8,start:b" + std::to_string(startButton) +
         ",guide:b10,leftstick:b11,rightstick:b12,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,"
         "leftx:a0,lefty:a1,lefttrigger:a2,rightx:a3,righty:a4,righttrigger:a5,platform:Linux,";
}

struct MappingPlace {
  const char* name;
  bool inFile;          // the right mapping in the settings folder's gamecontrollerdb.txt
  bool inVariable;      // the right mapping in SDL_GAMECONTROLLERCONFIG
  bool wrongInFile;     // a mapping with Start elsewhere in the file, which the variable overrides
  std::size_t othersBefore = 0;  // bytes of other pads' mappings before it, a wrong one of this pad's first
  bool pluggedLater = false;     // the pad comes on the title screen, not before the start
};

// The mapping file of a place, as the player wrote it.
std::string mappingFileOf(const MappingPlace& place) {
  constexpr int kSomeOtherButton = 10;
  std::string text = "# the player's own pads\n";
  // A later line for a pad wins over an earlier one.
  if (place.othersBefore > 0)
    text += playStationMapping(kSomeOtherButton) + "\n" + generatedMappings(place.othersBefore);
  return text + playStationMapping(place.wrongInFile ? kSomeOtherButton : playstation::kOptions) + "\n";
}

void PrintTo(const MappingPlace& place, std::ostream* out) { *out << place.name; }

class MappedPad : public PadGame, public ::testing::WithParamInterface<MappingPlace> {};

TEST_P(MappedPad, StartBackAndTheFaceButtonsAreWhereTheMappingPutsThem) {
  const MappingPlace place = GetParam();
  if (place.inFile || place.wrongInFile) std::ofstream(settingsFolder() + "/gamecontrollerdb.txt") << mappingFileOf(place);
  std::vector<std::pair<std::string, std::string>> env;
  if (place.inVariable) env.push_back({"SDL_GAMECONTROLLERCONFIG", playStationMapping()});

  BITMAP* help = create_bitmap(kRoomW, kRoomH);
  clear_to_color(help, kColourBlack);
  draw_sprite(help, gameBitmap(kHelpPicture), 0, 0);
  const GameRun run = play(
      [&] {
        if (place.pluggedLater) {
          if (!pokeUntilTitle([&] { typeKeys(display_.name(), window_, {"space"}); })) return;
          pad_.attach("playstation");
        } else if (!pokeUntilTitle([&] { pad_.tap(playstation::kCross); })) {
          return;
        }
        pad_.tap(playstation::kSquare);
        std::this_thread::sleep_for(milliseconds(500));
        EXPECT_TRUE(roomShowsNow(help)) << "West does not show the help picture";
        pad_.tap(playstation::kOptions);
        if (!waitForBar(kMission1)) return;
        pad_.tap(playstation::kCircle);
        pad_.tap(playstation::kOptions);
        if (!waitForBar(kPaused)) return;
        pad_.tap(playstation::kOptions);
        EXPECT_FALSE(barStays(kPaused, milliseconds(300))) << "Start did not end the pause";
        pad_.tap(playstation::kTriangle);
        if (!waitForBar(kMission1)) return;
        pad_.tap(playstation::kCircle);
        pad_.tap(playstation::kShare);
        if (!waitForBar(kQuitPrompt)) return;
        pad_.tap(playstation::kShare);
        if (!waitForBar(kTitleLine)) return;
        pad_.tap(playstation::kShare);
        if (!waitForBar(kQuitPrompt)) return;
        pad_.tap(playstation::kShare);
        while (!ended_) pad_.tap(playstation::kCross);
      },
      place.pluggedLater ? "" : "playstation", env);
  destroy_bitmap(help);
  expectFarewell(run);
  EXPECT_EQ(padLines(run.err), 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Places, MappedPad,
    ::testing::Values(MappingPlace{"InTheSettingsFolder", true, false, false},
                      MappingPlace{"InTheVariable", false, true, false},
                      MappingPlace{"InTheVariableOverTheFile", false, true, true},
                      MappingPlace{"InTheSettingsFolderForAPadPluggedInLater", true, false, false, 0, true},
                      MappingPlace{"LastInALargeFileOfOtherPads", true, false, false, kLargeMappingFileBytes},
                      MappingPlace{"LastInALargeFileForAPadPluggedInLater", true, false, false,
                                   kLargeMappingFileBytes, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// No pad, or what is no pad: the keyboard plays
// ---------------------------------------------------------------------------

struct NoPad {
  const char* name;
  const char* padAtStart;
  std::function<void(const std::string& settingsFolder)> prepare;
  const char* said;  // what the one line on stderr says; nullptr for no line at all
};

void PrintTo(const NoPad& what, std::ostream* out) { *out << what.name; }

class WithoutAPad : public PadGame, public ::testing::WithParamInterface<NoPad> {};

TEST_P(WithoutAPad, TheGameSaysWhatIsWrongAtMostOnceAndPlaysWithTheKeyboard) {
  const NoPad& what = GetParam();
  if (what.prepare) what.prepare(settingsFolder());
  const GameRun run = play([&] { playWithTheKeyboard(); }, what.padAtStart);
  expectFarewell(run);
  if (!what.said) {
    EXPECT_EQ(padLines(run.err), 0) << run.err;
    return;
  }
  EXPECT_EQ(linesAbout(run.err, what.said), 1) << run.err;
  EXPECT_EQ(padLines(run.err), 1) << run.err;
}

const std::string kMappingFile = "/gamecontrollerdb.txt";

INSTANTIATE_TEST_SUITE_P(
    Devices, WithoutAPad,
    ::testing::Values(
        NoPad{"NoPadAtAll", "", nullptr, nullptr},
        NoPad{"AJoystickNoMappingNames", "stick", nullptr,
              "joystick \"herdTrek test flight stick\" ("},
        NoPad{"AFifoForTheMappingFile", "",
              [](const std::string& folder) { mkfifo((folder + kMappingFile).c_str(), 0600); },
              "gamecontrollerdb.txt: not a regular file; its gamepad mappings are not read"},
        NoPad{"AMappingFileWithoutEnd", "",
              [](const std::string& folder) {
                symlink("/dev/zero", (folder + kMappingFile).c_str());
              },
              "gamecontrollerdb.txt: not a regular file; its gamepad mappings are not read"},
        NoPad{"AMappingFileTooLarge", "",
              [](const std::string& folder) {
                constexpr off_t kFiveMiB = 5 << 20;
                std::ofstream(folder + kMappingFile) << "# mine\n";
                truncate((folder + kMappingFile).c_str(), kFiveMiB);
              },
              "gamecontrollerdb.txt: larger than 4 MiB; its gamepad mappings are not read"},
        NoPad{"ALineThatIsNoMapping", "xbox",
              [](const std::string& folder) {
                std::ofstream(folder + kMappingFile) << "# mine\nnot a mapping at all\n";
              },
              "gamecontrollerdb.txt, line 2 is no gamepad mapping ("}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
