// SPDX-License-Identifier: GPL-3.0-or-later
// herdtrek-bench, run in the game folder on an X display (scripts/bench does
// both): Google Benchmark times the frame and the collision tests, then the
// real play loop and title loop run three times for ten seconds each with the
// real retrace, each time beside the floor program, and the real binary is
// started once; one table gives every figure beside its goal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <map>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "bench/cpu_seconds.h"
#include "bench/first_frame.h"
#include "globals.h"
#include "platform/display.h"
#include "platform/startup.h"
#include "platform/waits.h"

#include <xalleg.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRunSeconds = 10.0;
constexpr double kStepsPerSecond = 60.0;  // the retrace the game is paced by
constexpr double kFrameMs = 1000.0 / kStepsPerSecond;

// The goals the table holds each figure against.
constexpr double kStepRateTolerance = 0.005 * kStepsPerSecond;
constexpr double kMaxFrameOffsetMs = 2.0;
constexpr double kMaxCpuPercent = 5.0;
constexpr double kMaxDrawToBlit = 1.25;
constexpr double kMaxCollisionPercentOfFrame = 1.0;
constexpr double kMaxFirstFrameMs = 300.0;
constexpr double kMaxPeakRssMb = 64.0;
constexpr double kMaxCpuToFloor = 1.25;
// Each CPU figure is the middle of this many runs, each beside a floor program
// of its own: one run on a shared machine strays by a tenth of the ratio.
constexpr int kCpuRuns = 3;
constexpr int kLargestBenchScale = 4;
constexpr int kPresentFrames = 300;
constexpr int kFloorY = 300;  // the bench room: a flat floor between two walls
constexpr int kWallW = 10;
// The collision goal is set for a cow of 40 x 30, a little larger than ours,
// so that a bigger cow would still fit in it.
constexpr int kGoalCowW = 40;
constexpr int kGoalCowH = 30;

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

// The game's picture and palette at this window scale.
void openAtScale(int scale) { changeDisplay({false, {Scaling::Integer, scale}, false}); }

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
  openAtScale(1);
  double total = 0;
  for (int i = 0; i < kPresentFrames; i++) {
    const auto start = Clock::now();
    bareCopy(screen, 0, 0);
    waitForTheXServer();
    total += msSince(start);
  }
  return total / kPresentFrames;
}

// The present of one walking frame at this scale, the cow drawn without waits.
double walkingPresentMs(int scale) {
  openAtScale(scale);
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
  for (int s = 1; s <= kLargestBenchScale; s++) {
    const double ms = walkingPresentMs(s);
    figures.push_back({"present of a walking frame at " + std::to_string(s) + " x (ms)", ms,
                       "<= the bare copy", ms <= bare});
  }
  openAtScale(1);
}

// The floor program at this scale, running beside the game's loop for as
// long: both see the same machine, whatever else it is doing meanwhile.
class FloorBeside {
 public:
  explicit FloorBeside(int scale) {
    const std::string command = std::string(HERDTREK_FLOOR) + " " + std::to_string(scale) + " " +
                                std::to_string(kRunSeconds) + " 2>/dev/null";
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

  // Its share of a core, once it has run; negative when it could not.
  double cpuPercent() {
    double percent = -1;
    if (!ready_ || std::fscanf(pipe_, "%lf", &percent) != 1) percent = -1;
    return percent;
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
  double floorPercent = -1;  // the floor program's, beside it
};

LoopRun measurePlayLoop() {
  useRealWaits();
  setUpWalkingCow();
  std::vector<double> intervals;
  const double cpuStart = cpuSeconds();
  const auto start = Clock::now();
  auto last = start;
  long steps = 0;
  while (seconds(Clock::now() - start) < kRunSeconds) {
    moveWorm();
    drawWorm();
    const auto now = Clock::now();
    intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    steps++;
  }
  const double wall = seconds(Clock::now() - start);
  const double cpu = cpuSeconds() - cpuStart;
  intervals.erase(intervals.begin());  // the first one starts mid-tick
  std::vector<double> offsets;
  for (double i : intervals) offsets.push_back(std::fabs(i - kFrameMs));
  std::sort(offsets.begin(), offsets.end());
  LoopRun run;
  run.stepsPerSecond = steps / wall;
  run.offsetP99Ms = offsets[offsets.size() * 99 / 100];
  run.cpuPercent = 100 * cpu / wall;
  return run;
}

LoopRun measureTitleLoop() {
  useRealWaits();
  set_pallete(gamePalette());
  setupWorm();
  const double cpuStart = cpuSeconds();
  const auto start = Clock::now();
  while (seconds(Clock::now() - start) < kRunSeconds) {
    titletext();
    titlestory();
  }
  const double cpu = cpuSeconds() - cpuStart;
  const double wall = seconds(Clock::now() - start);
  LoopRun run;
  run.cpuPercent = 100 * cpu / wall;
  return run;
}

// The loop run kCpuRuns times, each beside a floor program of its own.
std::vector<LoopRun> runBesideTheFloor(int scale, LoopRun (*loop)()) {
  std::vector<LoopRun> runs;
  for (int i = 0; i < kCpuRuns; i++) {
    FloorBeside floor(scale);
    LoopRun run = loop();
    run.floorPercent = floor.cpuPercent();
    runs.push_back(run);
  }
  return runs;
}

// The middle of the runs' values of one figure, and all of them as text.
struct Middle {
  double value;
  std::string all;
};

Middle middleOf(const std::vector<LoopRun>& runs, double (*figure)(const LoopRun&)) {
  std::vector<double> values;
  for (const LoopRun& run : runs) values.push_back(figure(run));
  std::sort(values.begin(), values.end());
  std::string all;
  for (double v : values) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", v);
    all += (all.empty() ? "" : ", ") + std::string(text);
  }
  return {values[values.size() / 2], all};
}

double againstTheFloor(const LoopRun& run) {
  return run.floorPercent > 0 ? run.cpuPercent / run.floorPercent : HUGE_VAL;
}

void addCpuRows(const std::string& what, const std::vector<LoopRun>& runs) {
  const Middle cpu = middleOf(runs, [](const LoopRun& r) { return r.cpuPercent; });
  figures.push_back({what + " (% of a core)", cpu.value, "<= 5", cpu.value <= kMaxCpuPercent});
  const Middle ratio = middleOf(runs, againstTheFloor);
  figures.push_back({what + ", against the floor program beside it (middle of " + ratio.all + ")",
                     ratio.value, "<= 1.25", ratio.value <= kMaxCpuToFloor});
}

// The game's own loops at 1 x and 2 x, each beside the floor program at the
// same size.
void measureCpuAgainstFloor() {
  for (int s = 1; s <= 2; s++) {
    openAtScale(s);
    const std::string at = " at " + std::to_string(s) + " x";
    const std::vector<LoopRun> walking = runBesideTheFloor(s, measurePlayLoop);
    const double rate = middleOf(walking, [](const LoopRun& r) { return r.stepsPerSecond; }).value;
    figures.push_back({"play loop steps per second" + at, rate, "60 +- 0.5 %",
                       std::fabs(rate - kStepsPerSecond) <= kStepRateTolerance});
    const double p99 = middleOf(walking, [](const LoopRun& r) { return r.offsetP99Ms; }).value;
    figures.push_back({"frame interval" + at + ", 99th pct. distance from 16.67 ms (ms)", p99,
                       "<= 2", p99 <= kMaxFrameOffsetMs});
    addCpuRows("CPU while the cow walks" + at, walking);
    addCpuRows("CPU on the title screen" + at, runBesideTheFloor(s, measureTitleLoop));
  }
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
  const StartFigures start = measureStart(HERDTREK_BINARY, ".");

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
  measureCpuAgainstFloor();
  figures.push_back({"start to the first frame of the opening (ms)", start.firstFrameMs, "<= 300",
                     start.firstFrameMs >= 0 && start.firstFrameMs <= kMaxFirstFrameMs});
  figures.push_back({"peak memory of the game (MB RSS)", start.peakRssMb, "<= 64",
                     start.peakRssMb >= 0 && start.peakRssMb <= kMaxPeakRssMb});
  printTable();
  return 0;
}
