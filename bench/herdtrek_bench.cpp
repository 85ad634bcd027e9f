// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// herdtrek-bench, run in the game folder on an X display (scripts/bench does
// both): Google Benchmark times the frame and the collision tests, then the
// real play loop and title loop run with the real retrace at 1 x, 2 x, 4 x
// and filling a 1366 x 768 window, each time beside the floor program at the
// same size (the cow kept walking for six seconds in each of three rounds of
// the sizes, the title over a whole story cycle once at each), and the real
// binary is started at each size; one table gives every figure beside its
// goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <map>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "bench/cpu_seconds.h"
#include "bench/first_frame.h"
#include "tests/support/fixtures/generated_mappings.h"
#include "bench/wake_ups.h"
#include "globals.h"
#include "platform/display.h"
#include "platform/startup.h"
#include "platform/waits.h"

#include <xalleg.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kPlaySeconds = 6.0;
constexpr double kStepsPerSecond = 60.0;  // the retrace the game is paced by
constexpr double kFrameMs = 1000.0 / kStepsPerSecond;

// The goals the table holds each figure against.
constexpr double kStepRateTolerance = 0.005 * kStepsPerSecond;
constexpr double kMaxFrameOffsetMs = 2.0;
constexpr double kMaxCpuPercent = 5.0;
constexpr double kMaxDrawToBlit = 1.25;
constexpr double kMaxCollisionPercentOfFrame = 1.0;
constexpr double kMaxFirstFrameMs = 150.0;
// What a player's large gamepad mapping file may add to the start.
constexpr double kMaxMappingFileStartMs = 1000.0;
constexpr int kMappingFileStarts = 3;  // of each file, the middle one counts
constexpr double kMaxPeakRssMb = 64.0;
constexpr double kMaxCpuToFloor = 1.0;
constexpr double kMaxCpuToOwnOneX = 1.15;
constexpr double kMaxWakeUpsPerSecond = 250.0;
constexpr double kMegabyte = 1024.0 * 1024.0;
// What the X server may hold more for the largest window it allows, filled,
// than for a filled 4K window.
constexpr double kMaxLargestWindowServerMb = 50.0;
// Set by scripts/with-xvfb: the server both the game and the floor program
// draw on. It scales the game's picture, and serves the floor's idle window.
constexpr const char* kXServerPid = "HERDTREK_X_SERVER_PID";
// Each play figure is the middle of this many runs, each beside a floor
// program of its own: one run on a shared machine strays by a tenth of the
// ratio. The title runs a whole story cycle once: its cost comes in bursts
// (the wipes), which a shorter run would catch or miss by chance.
constexpr int kPlayRuns = 3;
constexpr int kPresentFrames = 300;
constexpr int kFloorY = 300;  // the bench room: a flat floor between two walls
constexpr int kWallW = 10;
// The collision goal is set for a cow of 40 x 30, a little larger than ours,
// so that a bigger cow would still fit in it.
constexpr int kGoalCowW = 40;
constexpr int kGoalCowH = 30;

// The sizes the game is measured at: whole scales, and the picture filling a
// window of a common laptop's size.
struct View {
  const char* name;
  ScaleChoice scale;
  int windowW, windowH;
  const char* commandLine;  // the real binary's --scale
};
constexpr int kFillW = 1366;
constexpr int kFillH = 768;
constexpr View kViews[] = {
    {"1 x", {Scaling::Integer, 1}, kScreenW, kScreenH, "1"},
    {"2 x", {Scaling::Integer, 2}, 2 * kScreenW, 2 * kScreenH, "2"},
    {"4 x", {Scaling::Integer, 4}, 4 * kScreenW, 4 * kScreenH, "4"},
    {"fill 1366 x 768", {Scaling::Fill, 0}, kFillW, kFillH, "fill"},
};
const View& kOneX = kViews[0];
const View& kFourX = kViews[2];
const View& kFill = kViews[3];
bool isFlatGoal(const View& v) { return &v == &kFourX || &v == &kFill; }
bool isFloorGoal(const View& v) { return &v != &kFill; }

struct Figure {
  std::string what;
  double value;
  std::string goal;
  bool met;
};
std::vector<Figure> figures;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Room 1's picture over a collision map of a plain floor, the cow walking right.
void setUpWalkingCow() {
  set_pallete(gamePalette());
  blit(gameBitmap(roomPictureObject(1)), roomlayout, 0, 0, 0, 0, kRoomW, kRoomH);
  clear_to_color(boundaries, 0);
  rectfill(boundaries, 0, kFloorY, kRoomW - 1, kRoomH - 1, kMapSolid);
  rectfill(boundaries, 0, 0, kWallW - 1, kRoomH - 1, kMapSolid);
  rectfill(boundaries, kRoomW - kWallW, 0, kRoomW - 1, kRoomH - 1, kMapSolid);
  wormx = kWallW + 2;
  wormy = kFloorY - cow->h;
  wormFrame = 1;
  wormHeading = wormHeadingold = 1;
  wormSpeed = 1;
  dummyDir = dummyOld = 'r';
}

// The least a copy to the window can cost: each pixel looked up in the
// palette and written into the window's pixels, then sent whole.
void bareCopy(BITMAP* from, int x, int y) {
  SDL_Surface* window = SDL_GetWindowSurface(gameWindow());
  PALETTE palette;
  get_palette(palette);
  Uint32 colours[PAL_SIZE];
  for (int i = 0; i < PAL_SIZE; i++)
    colours[i] = SDL_MapRGB(window->format, palette[i].r * 4, palette[i].g * 4, palette[i].b * 4);
  for (int row = 0; row < from->h; row++) {
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(window->pixels) + (y + row) * window->pitch) + x;
    for (int column = 0; column < from->w; column++) to[column] = colours[from->line[row][column]];
  }
  const SDL_Rect sent{x, y, from->w, from->h};
  SDL_UpdateWindowSurfaceRects(gameWindow(), &sent, 1);
}

void BM_BareBlit(benchmark::State& state) {
  useInstantWaits();
  setUpWalkingCow();
  for (auto _ : state)
    bareCopy(gameroom, kRoomScreenX, kRoomScreenY);
}
BENCHMARK(BM_BareBlit)->MinTime(1.0);

void BM_DrawWorm(benchmark::State& state) {
  useInstantWaits();
  setUpWalkingCow();
  // The frame as the window gets it: drawn, then presented.
  for (auto _ : state) {
    drawWorm();
    presentPicture();
  }
}
BENCHMARK(BM_DrawWorm)->MinTime(1.0);

void BM_CollisionStep(benchmark::State& state) {
  setUpWalkingCow();
  BITMAP* const realCow = cow;
  cow = create_bitmap(kGoalCowW, kGoalCowH);
  wormy = kFloorY - cow->h;
  wormSpeed = 2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(collisioncheck());
    benchmark::DoNotOptimize(collisioncheck2());
  }
  destroy_bitmap(cow);
  cow = realCow;
}
BENCHMARK(BM_CollisionStep);

// Collects the mean time per iteration of each benchmark by name.
class FigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) nanos[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanos;
};

// The game's picture and palette at this view's size. Fill is asked for at
// the view's window size, as a player's window of that size would be.
void openView(const View& view) {
  changeDisplay({false, view.scale, false});
  if (view.scale.how != Scaling::Fill) return;
  SDL_SetWindowSize(gameWindow(), view.windowW, view.windowH);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.windowID = SDL_GetWindowID(gameWindow());
  handleWindowEvent(resized);
}

// A present is done when the X server has drawn what it was sent.
void waitForTheXServer() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(gameWindow(), &info)) XSync(info.info.x11.display, False);
}

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The whole picture copied to a 1 x window: the yardstick for a present.
double bareWholeCopyMs() {
  openView(kOneX);
  double total = 0;
  for (int i = 0; i < kPresentFrames; i++) {
    const auto start = Clock::now();
    bareCopy(screen, 0, 0);
    waitForTheXServer();
    total += msSince(start);
  }
  return total / kPresentFrames;
}

// The present of one walking frame in this view, the cow drawn without waits.
double walkingPresentMs(const View& view) {
  openView(view);
  useInstantWaits();
  setUpWalkingCow();
  presentPicture();
  waitForTheXServer();
  double total = 0;
  for (int i = 0; i < kPresentFrames; i++) {
    moveWorm();
    drawWorm();
    const auto start = Clock::now();
    presentPicture();
    waitForTheXServer();
    total += msSince(start);
  }
  return total / kPresentFrames;
}

void measurePresents() {
  const double bare = bareWholeCopyMs();
  figures.push_back({"bare copy of the whole picture to a 1 x window (ms)", bare, "-", true});
  for (const View& view : kViews) {
    const double ms = walkingPresentMs(view);
    const bool goal = isFlatGoal(view);
    figures.push_back({std::string("present of a walking frame at ") + view.name + " (ms)", ms,
                       goal ? "<= the bare copy" : "-", !goal || ms <= bare});
  }
  openView(kOneX);
}

// The X server's resident memory now (MB), from /proc; negative when it
// cannot be read.
double xServerMb() {
  const char* pid = std::getenv(kXServerPid);
  if (!pid) return -1;
  FILE* status = std::fopen((std::string("/proc/") + pid + "/status").c_str(), "r");
  if (!status) return -1;
  double kb = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmRSS: %lf kB", &kb) == 1) break;
  std::fclose(status);
  return kb < 0 ? -1 : kb * 1024 / kMegabyte;
}

// What the server holds more for a filled window of this size than at 1 x,
// once the whole picture has been presented in it.
double xServerGrowthMb(const View& view) {
  openView(kOneX);
  presentPicture();
  waitForTheXServer();
  const double before = xServerMb();
  openView(view);
  presentPicture();
  waitForTheXServer();
  const double after = xServerMb();
  return before < 0 || after < 0 ? -1 : after - before;
}

// The largest window first: memory the server keeps from the 4K window's
// pixmaps would otherwise serve it and hide what it costs.
void measureServerMemory() {
  constexpr int kLargestWindow = 32767;
  constexpr View kLargest{"fill 32767 x 32767", {Scaling::Fill, 0}, kLargestWindow, kLargestWindow, "fill"};
  constexpr View kFourKFill{"fill 3840 x 2160", {Scaling::Fill, 0}, 3840, 2160, "fill"};
  const double largest = xServerGrowthMb(kLargest);
  const double fourK = xServerGrowthMb(kFourKFill);
  figures.push_back({"the X server's memory for a filled 3840 x 2160 window, more than at 1 x (MB RSS)", fourK,
                     "-", fourK >= 0});
  figures.push_back({"the X server's memory for a filled 32767 x 32767 window, more than at 1 x (MB RSS)",
                     largest, "<= the 4K window's + " + std::to_string(static_cast<int>(kMaxLargestWindowServerMb)),
                     largest >= 0 && fourK >= 0 && largest <= fourK + kMaxLargestWindowServerMb});
  openView(kOneX);
}

// The floor program at this view's size, running beside the game's loop for
// as long: both see the same machine, whatever else it is doing meanwhile.
class FloorBeside {
 public:
  FloorBeside(const View& view, double seconds) {
    const std::string command = std::string(HERDTREK_FLOOR) + " " + std::to_string(view.windowW) + " " +
                                std::to_string(view.windowH) + " " + std::to_string(seconds) +
                                " 2>/dev/null";
    pipe_ = popen(command.c_str(), "r");
    char word[16] = {};
    if (pipe_ && std::fscanf(pipe_, "%15s", word) != 1) word[0] = 0;
    ready_ = std::string(word) == "ready";
  }
  FloorBeside(const FloorBeside&) = delete;
  FloorBeside& operator=(const FloorBeside&) = delete;
  ~FloorBeside() {
    if (pipe_) pclose(pipe_);
  }

  // Its share of a core and its wake-ups a second, once it has run; both
  // negative when it could not.
  void figures(double* cpuPercent, double* wakeUpsPerSecond) {
    if (!ready_ || std::fscanf(pipe_, "%lf %lf", cpuPercent, wakeUpsPerSecond) != 2)
      *cpuPercent = *wakeUpsPerSecond = -1;
  }

 private:
  FILE* pipe_ = nullptr;
  bool ready_ = false;
};

// What one run of a loop gives.
struct LoopRun {
  double stepsPerSecond = 0;
  double offsetP99Ms = 0;  // the 99th percentile distance of a frame from 16.67 ms
  double cpuPercent = 0;
  double wakeUpsPerSecond = 0;
  double xServerPercent = -1;  // the X server's, which scales the picture for the window
  double floorPercent = -1;  // the floor program's, beside it
  double floorWakeUpsPerSecond = -1;
};

// The processor time and the wake-ups of a stretch of this program's life.
class Meter {
 public:
  Meter()
      : cpu_(cpuSeconds()),
        server_(cpuSecondsOfProcess(kXServerPid)),
        wakeUps_(wakeUps()),
        start_(Clock::now()) {}
  void finish(LoopRun* run) const {
    const double wall = seconds(Clock::now() - start_);
    run->cpuPercent = 100 * (cpuSeconds() - cpu_) / wall;
    run->wakeUpsPerSecond = (wakeUps() - wakeUps_) / wall;
    const double server = cpuSecondsOfProcess(kXServerPid);
    if (server_ >= 0 && server >= 0) run->xServerPercent = 100 * (server - server_) / wall;
  }

 private:
  double cpu_;
  double server_;
  long wakeUps_;
  Clock::time_point start_;
};

LoopRun measurePlayLoop() {
  useRealWaits();
  setUpWalkingCow();
  std::vector<double> intervals;
  const Meter meter;
  const auto start = Clock::now();
  auto last = start;
  long steps = 0;
  while (seconds(Clock::now() - start) < kPlaySeconds) {
    moveWorm();
    // The cow kept walking: turned back before it would stand at a wall.
    if (wormx <= kWallW + 2 || wormx >= kRoomW - kWallW - cow->w - 2)
      dummyDir = wormx <= kWallW + 2 ? 'r' : 'l';
    drawWorm();
    const auto now = Clock::now();
    intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    steps++;
  }
  LoopRun run;
  meter.finish(&run);
  run.stepsPerSecond = steps / seconds(Clock::now() - start);
  intervals.erase(intervals.begin());  // the first one starts mid-tick
  std::vector<double> offsets;
  for (double i : intervals) offsets.push_back(std::fabs(i - kFrameMs));
  std::sort(offsets.begin(), offsets.end());
  run.offsetP99Ms = offsets[offsets.size() * 99 / 100];
  return run;
}

// The story's passes from its first tick round to its first tick again,
// counted without waits, at the pace of one a retrace.
double storyCycleSeconds() {
  useInstantWaits();
  tstory = 0;
  long passes = 0;
  do {
    titlestory();
    passes++;
  } while (tstory != 0);
  return passes / kStepsPerSecond;
}

LoopRun measureTitleLoop() {
  useRealWaits();
  set_pallete(gamePalette());
  setupWorm();
  tstory = 0;
  ttext = 0;
  const Meter meter;
  do {
    titletext();
    titlestory();
  } while (tstory != 0);
  LoopRun run;
  meter.finish(&run);
  return run;
}

LoopRun runBesideTheFloor(const View& view, double length, LoopRun (*loop)()) {
  FloorBeside floor(view, length);
  LoopRun run = loop();
  floor.figures(&run.floorPercent, &run.floorWakeUpsPerSecond);
  return run;
}

// The middle of the runs' values of one figure, and all of them as text.
struct Middle {
  double value;
  std::string all;
};

Middle middleOfValues(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::string all;
  for (double v : values) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", v);
    all += (all.empty() ? "" : ", ") + std::string(text);
  }
  return {values.empty() ? HUGE_VAL : values[values.size() / 2], all};
}

Middle middleOf(const std::vector<LoopRun>& runs, double (*figure)(const LoopRun&)) {
  std::vector<double> values;
  for (const LoopRun& run : runs) values.push_back(figure(run));
  return middleOfValues(values);
}

double againstTheFloor(const LoopRun& run) {
  return run.floorPercent > 0 ? run.cpuPercent / run.floorPercent : HUGE_VAL;
}

std::string goalText(double goal) {
  char text[16];
  std::snprintf(text, sizeof text, "<= %g", goal);
  return text;
}

// The middle of each run's CPU against the run of the same round at 1 x.
double middleAgainstOneX(const std::vector<LoopRun>& runs, const std::vector<LoopRun>& oneX) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < runs.size() && i < oneX.size(); i++)
    ratios.push_back(oneX[i].cpuPercent > 0 ? runs[i].cpuPercent / oneX[i].cpuPercent : HUGE_VAL);
  return middleOfValues(ratios).value;
}

// One loop's rows in one view; `oneX` are the same loop's runs at 1 x, round
// by round.
void addCpuRows(const std::string& what, const View& view, const std::vector<LoopRun>& runs,
                const std::vector<LoopRun>& oneX) {
  const std::string at = what + " at " + view.name;
  const Middle cpu = middleOf(runs, [](const LoopRun& r) { return r.cpuPercent; });
  figures.push_back({at + " (% of a core)", cpu.value, goalText(kMaxCpuPercent), cpu.value <= kMaxCpuPercent});
  const Middle ratio = middleOf(runs, againstTheFloor);
  const bool floorGoal = isFloorGoal(view);
  figures.push_back({at + ", against the floor program beside it (" + ratio.all + ")", ratio.value,
                     floorGoal ? goalText(kMaxCpuToFloor) : "-", !floorGoal || ratio.value <= kMaxCpuToFloor});
  if (isFlatGoal(view)) {
    const double ownOneX = middleAgainstOneX(runs, oneX);
    figures.push_back({at + ", against its own 1 x cost", ownOneX, goalText(kMaxCpuToOwnOneX),
                       ownOneX <= kMaxCpuToOwnOneX});
  }
  const Middle wakes = middleOf(runs, [](const LoopRun& r) { return r.wakeUpsPerSecond; });
  figures.push_back({at + ", wake-ups a second", wakes.value, goalText(kMaxWakeUpsPerSecond),
                     wakes.value <= kMaxWakeUpsPerSecond});
  const Middle server = middleOf(runs, [](const LoopRun& r) { return r.xServerPercent; });
  figures.push_back({at + ", the X server's share beside it (% of a core)", server.value, "-", true});
  const Middle floorCpu = middleOf(runs, [](const LoopRun& r) { return r.floorPercent; });
  figures.push_back({at + ", the floor program's own share (% of a core)", floorCpu.value, "-", true});
  const Middle floorWakes = middleOf(runs, [](const LoopRun& r) { return r.floorWakeUpsPerSecond; });
  figures.push_back({at + ", the floor program's wake-ups a second", floorWakes.value, "-", true});
}

// The game's own loops in every view, each beside the floor program at the
// same size. The cow's runs go round the views, one run of each in turn, so
// that a machine that grows busier or quieter over the minutes weighs on
// every view alike, and each view's cost against 1 x is taken within a round.
void measureCpuAgainstFloor() {
  constexpr std::size_t kViewCount = std::size(kViews);
  std::vector<LoopRun> walking[kViewCount], title[kViewCount];
  for (int round = 0; round < kPlayRuns; round++)
    for (std::size_t v = 0; v < kViewCount; v++) {
      openView(kViews[v]);
      walking[v].push_back(runBesideTheFloor(kViews[v], kPlaySeconds, measurePlayLoop));
    }
  const double cycle = storyCycleSeconds();
  for (std::size_t v = 0; v < kViewCount; v++) {
    openView(kViews[v]);
    title[v] = {runBesideTheFloor(kViews[v], cycle, measureTitleLoop)};
  }
  for (std::size_t v = 0; v < kViewCount; v++) {
    const View& view = kViews[v];
    const std::string at = std::string(" at ") + view.name;
    const double rate = middleOf(walking[v], [](const LoopRun& r) { return r.stepsPerSecond; }).value;
    figures.push_back({"play loop steps per second" + at, rate, "60 +- 0.5 %",
                       std::fabs(rate - kStepsPerSecond) <= kStepRateTolerance});
    const double p99 = middleOf(walking[v], [](const LoopRun& r) { return r.offsetP99Ms; }).value;
    figures.push_back({"frame interval" + at + ", 99th pct. distance from 16.67 ms (ms)", p99,
                       goalText(kMaxFrameOffsetMs), p99 <= kMaxFrameOffsetMs});
    addCpuRows("CPU while the cow walks", view, walking[v], walking[0]);
    addCpuRows("CPU on the title, a whole story cycle", view, title[v], title[0]);
  }
  openView(kOneX);
}

// The real binary started at every size: its first frame (at 1 x) and its
// peak memory.
void measureStarts(const char* folder) {
  double oneX = -1;
  for (const View& view : kViews) {
    const StartFigures start = measureStart(HERDTREK_BINARY, folder, view.commandLine);
    if (&view == &kOneX) {
      oneX = start.peakRssMb;
      figures.push_back({"start to the first frame of the opening at 1 x (ms)", start.firstFrameMs,
                         goalText(kMaxFirstFrameMs), start.firstFrameMs >= 0 && start.firstFrameMs <= kMaxFirstFrameMs});
    }
    std::string goal = goalText(kMaxPeakRssMb);
    double most = kMaxPeakRssMb;
    if (&view == &kFourX) {
      // One window-sized buffer of 32-bit pixels more than at 1 x.
      most = std::min(most, oneX + view.windowW * view.windowH * sizeof(Uint32) / kMegabyte);
      goal = goalText(most) + " (1 x and a window of 32-bit pixels)";
    }
    const std::string size = &view == &kFill ? "fill (the window the game opens on a 3840 x 2160 desktop)" : view.name;
    figures.push_back({"peak memory of the game at " + size + " (MB RSS)", start.peakRssMb, goal,
                       start.peakRssMb >= 0 && start.peakRssMb <= most});
  }
}

// The middle first frame at 1 x of a few starts with this mapping file.
double middleFirstFrameMs(const char* folder, const std::string& padMappings) {
  std::vector<double> frames;
  for (int run = 0; run < kMappingFileStarts; run++)
    frames.push_back(measureStart(HERDTREK_BINARY, folder, kOneX.commandLine, padMappings).firstFrameMs);
  std::sort(frames.begin(), frames.end());
  return frames[frames.size() / 2];
}

// The start with a large file of the player's gamepad mappings, beyond one
// with an empty file.
void measureStartWithMappingFile(const char* folder) {
  const double empty = middleFirstFrameMs(folder, "");
  const double large = middleFirstFrameMs(folder, generatedMappings(kLargeMappingFileBytes));
  const double more = large - empty;
  figures.push_back({"start to the first frame at 1 x with a 4 MB gamepad mapping file, beyond an empty one (ms)",
                     more, goalText(kMaxMappingFileStartMs), empty >= 0 && large >= 0 && more <= kMaxMappingFileStartMs});
}

void printTable() {
  std::printf("\n| figure | measured | goal | |\n|---|---|---|---|\n");
  for (const auto& f : figures)
    std::printf("| %s | %.3g | %s | %s |\n", f.what.c_str(), f.value, f.goal.c_str(),
                f.met ? "met" : "falls short");
}

}  // namespace

int main(int argc, char** argv) {
  // Started before the library is up here, so both do not share a screen.
  measureStarts(".");
  measureStartWithMappingFile(".");

  // Started as the player's game is, with every service it runs beside its
  // loops: their cost is the game's too.
  StartupPlan plan;
  plan.soundRequired = false;
  plan.display.scale = {Scaling::Integer, 1};
  plan.playerRun = true;
  plan.loadFiles = loadGameResources;
  if (const auto failure = startPlatform(plan)) {
    std::fprintf(stderr, "herdtrek-bench: %s", failure->message.c_str());
    return 1;
  }

  benchmark::Initialize(&argc, argv);
  FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double blitNs = reporter.nanos["BM_BareBlit/min_time:1.000"];
  const double drawNs = reporter.nanos["BM_DrawWorm/min_time:1.000"];
  const double collisionNs = reporter.nanos["BM_CollisionStep"];
  figures.push_back({"drawWorm / bare 630x420 blit", drawNs / blitNs, "<= 1.25",
                     drawNs / blitNs <= kMaxDrawToBlit});
  figures.push_back({"collision tests of one step (% of a frame)",
                     100 * collisionNs / (kFrameMs * 1e6), "< 1",
                     100 * collisionNs / (kFrameMs * 1e6) < kMaxCollisionPercentOfFrame});

  measurePresents();
  measureServerMemory();
  measureCpuAgainstFloor();
  printTable();
  return 0;
}
