// SPDX-License-Identifier: GPL-3.0-or-later
// The real program played from a gamepad: the fake pad of support/fake_pad
// preloaded into it, its window read back as pixels. A room won from pad
// presses alone, the quit prompt, pause and help, a pad pulled out in the
// middle of a room, and a run with no pad at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "globals.h"
#include "support/game_process.h"
#include "support/harness.h"
#include "support/pad_device.h"
#include "support/room_play.h"
#include "support/window_capture.h"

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

// A line of the game's own on stderr about the pad.
int padLines(const std::string& err) {
  std::istringstream lines(err);
  int count = 0;
  for (std::string line; std::getline(lines, line);)
    count += line.rfind(std::string(kGameName) + ": ", 0) == 0 &&
             line.find("gamepad") != std::string::npos;
  return count;
}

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

  GameRun play(const std::function<void()>& script, bool withPad = true) {
    GameLaunch launch;
    launch.folder = folder_;
    launch.display = display_.name();
    launch.timeoutSeconds = kRunBound;
    launch.pollSeconds = 0.05;
    launch.drive = [this](pid_t pid) { pid_ = pid; };
    if (withPad) pad_.plugInto(launch);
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

// One pad control that gives a key: a button, or an axis pushed one way.
struct Control {
  bool isAxis;
  int number;
  int pushedTo;  // for an axis
};

// The controls that give each key of a solution, used in turn, so that each
// way in is played and a key repeated soon after is not a control still held.
std::vector<Control> controlsFor(int scancode) {
  switch (scancode) {
    case KEY_LEFT:
      return {{true, pad::kDPadX, -pad::kFull},
              {true, pad::kLeftStickX, -pad::kFull},
              {false, pad::kDPadLeftButton, 0}};
    case KEY_RIGHT: return {{true, pad::kDPadX, pad::kFull}, {true, pad::kLeftStickX, pad::kFull}};
    case KEY_UP:
      return {{false, pad::kA, 0},
              {true, pad::kDPadY, -pad::kFull},
              {true, pad::kLeftStickY, -pad::kFull}};
    default: return {{true, pad::kDPadY, pad::kFull}};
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
  useInstantWaits([&](WaitKind kind) {
    if (kind == WaitKind::Retrace) perStep[room_play::stepNow]++;
    if (kind == WaitKind::Key) simulate_keypress((KEY_SPACE << 8) | ' ');
  });
  const room_play::Outcome outcome = room_play::play(presses, room_play::kSolutionMostSteps);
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

TEST_F(PadGame, RoomOneIsWonFromThePadAlone) {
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
        pad_.axis(e.control.number, e.down ? e.control.pushedTo : 0);
      else
        pad_.button(e.control.number, e.down);
    }
    if (!waitForBar(kMission1Done)) return;
    pad_.tap(pad::kA);
    if (!waitForBar(kMission2)) return;
    pad_.tap(pad::kB);
    quitFromGame();
  });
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

// ---------------------------------------------------------------------------
// No pad, or one that goes away
// ---------------------------------------------------------------------------

TEST_F(PadGame, APadPulledOutInARoomIsSaidOnceAndTheKeyboardGoesOn) {
  long ticksAfter = 0;
  const GameRun run = play([&] {
    if (!reachTitle() || !startGame()) return;
    std::this_thread::sleep_for(milliseconds(300));
    pad_.pullOut();
    // The cow walks on; the game must neither stop nor spin.
    const long before = cpuTicks(pid_);
    std::this_thread::sleep_for(milliseconds(2000));
    ticksAfter = cpuTicks(pid_) - before;
    typeKeys(display_.name(), window_, {"Escape"});
    if (!waitForBar(kQuitPrompt)) return;
    typeKeys(display_.name(), window_, {"y"});
    if (!waitForBar(kTitleLine)) return;
    while (!ended_) typeQuitKeys(display_.name(), window_);
  });
  expectFarewell(run);
  EXPECT_EQ(padLines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("gone"), std::string::npos) << run.err;
  // Two seconds of a spinning loop would be about 200 ticks; the game's own
  // work is a few.
  EXPECT_LT(ticksAfter, sysconf(_SC_CLK_TCK)) << "the game spun after the pad went away";
}

struct NoPad {
  const char* name;
  bool fifo;  // the configured device is a FIFO that no driver serves, not missing
};

class WithoutAPad : public PadGame, public ::testing::WithParamInterface<NoPad> {};

TEST_P(WithoutAPad, TheGameSaysSoOnceAndPlaysWithTheKeyboard) {
  const std::string device = folder_ + "/nothing";
  if (GetParam().fifo) mkfifo(device.c_str(), 0600);
  nameJoystickDevice(folder_, device);
  const GameRun run = play(
      [&] {
        if (!pokeUntilTitle([&] { typeKeys(display_.name(), window_, {"space"}); })) return;
        typeKeys(display_.name(), window_, {"F2"});
        if (!waitForBar(kMission1)) return;
        typeKeys(display_.name(), window_, {"space"});
        typeKeys(display_.name(), window_, {"Escape"});
        if (!waitForBar(kQuitPrompt)) return;
        typeKeys(display_.name(), window_, {"y"});
        if (!waitForBar(kTitleLine)) return;
        while (!ended_) typeQuitKeys(display_.name(), window_);
      },
      false);
  expectFarewell(run);
  EXPECT_EQ(padLines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("no gamepad"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Devices, WithoutAPad,
                         ::testing::Values(NoPad{"Missing", false}, NoPad{"NotAJoystick", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
