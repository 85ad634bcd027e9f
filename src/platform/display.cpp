// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/changed_regions.h"
#include "platform/picture.h"
#include "platform/picture_watch.h"
#include "platform/settings.h"

namespace {

constexpr int kWindowDriverId = AL_ID('H', 'T', 'W', 'N');
// The window's instance and class names, as desktops match them to the
// desktop entry (its StartupWMClass).
constexpr char kWindowInstance[] = "herdtrek";
constexpr char kWindowClass[] = "herdTrek";
// The icon, made by the build beside the game's other files.
constexpr const char* kIconFile = "herdtrek-icon.bmp";
constexpr int kSmallestWindowW = kScreenW / 4, kSmallestWindowH = kScreenH / 4;

// Filter weights are in 256ths.
constexpr int kWeightBits = 8;
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;
constexpr std::uint32_t kRedBlue = 0x00FF00FFu, kGreen = 0x0000FF00u;

SDL_Window* window = nullptr;
SDL_Surface* surface = nullptr;  // the window's pixels; SDL makes a new one at each resize
BITMAP* picture = nullptr;       // the game's `screen`
BITMAP* presented = nullptr;     // the picture as the window shows it
DisplayChoice current;
Placement placement;
PALETTE palette;                 // the picture's palette as the game set it
std::uint32_t colours[PAL_SIZE];  // the palette in the window's pixel format
std::vector<std::uint32_t> converted(static_cast<std::size_t>(kScreenW) * kScreenH);
bool sendAll = true;
PresentSent sent;
std::atomic<bool> switchRequested{false};
int connection = -1;  // the X server's descriptor, for the waits to sleep on

// For a filtered picture: which two picture pixels each window column (row)
// blends and how much of the second; and back, the first and last window
// column (row) that each picture column (row) reaches.
struct Tap {
  int first, second;
  std::uint32_t weight;
};
std::vector<Tap> columnTaps, rowTaps;
std::vector<int> firstColumn, lastColumn, firstRow, lastRow;

void say(const char* what) { std::fprintf(stderr, "%s: %s (%s)\n", kGameName, what, SDL_GetError()); }

Size desktopSize() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {kScreenW, kScreenH};
  return {mode.w, mode.h};
}

// A window column's taps on a line of `pictureLength` picture pixels grown
// by `prescale` and then shrunk to `windowLength`: the sample falls between
// two prescaled pixels, which belong to one picture pixel or to two.
std::vector<Tap> tapsFor(int windowLength, int pictureLength, int prescale) {
  std::vector<Tap> taps(windowLength);
  const double grown = static_cast<double>(pictureLength) * prescale;
  for (int i = 0; i < windowLength; i++) {
    double u = (i + 0.5) * grown / windowLength - 0.5;
    u = std::clamp(u, 0.0, grown - 1.0);
    const int near = static_cast<int>(u);
    const int far = std::min(near + 1, static_cast<int>(grown) - 1);
    const int first = near / prescale, second = far / prescale;
    const auto weight = static_cast<std::uint32_t>(std::lround((u - near) * kWeightOne));
    taps[i] = {first, second, first == second ? 0u : std::min(weight, kWeightOne)};
  }
  return taps;
}

void reachOf(const std::vector<Tap>& taps, int pictureLength, std::vector<int>& first,
             std::vector<int>& last) {
  first.assign(pictureLength, static_cast<int>(taps.size()));
  last.assign(pictureLength, -1);
  for (int i = 0; i < static_cast<int>(taps.size()); i++) {
    for (int p : {taps[i].first, taps[i].second}) {
      first[p] = std::min(first[p], i);
      last[p] = std::max(last[p], i);
    }
  }
}

void mapPalette() {
  if (!surface) return;
  for (int i = 0; i < PAL_SIZE; i++)
    colours[i] = SDL_MapRGB(surface->format, _rgb_scale_6[palette[i].r], _rgb_scale_6[palette[i].g],
                            _rgb_scale_6[palette[i].b]);
}

// After the window changed size or went fullscreen or back.
void placeInWindow() {
  surface = SDL_GetWindowSurface(window);
  // Every desktop of today gives a window four bytes a pixel.
  if (surface && surface->format->BytesPerPixel != sizeof(std::uint32_t)) {
    SDL_SetError("the window's pixels are %d bytes wide", surface->format->BytesPerPixel);
    surface = nullptr;
  }
  if (!surface) return;
  placement = placePicture(current.scale, {surface->w, surface->h});
  if (placement.filtered) {
    columnTaps = tapsFor(placement.w, kScreenW, placement.prescale);
    rowTaps = tapsFor(placement.h, kScreenH, placement.prescale);
    reachOf(columnTaps, kScreenW, firstColumn, lastColumn);
    reachOf(rowTaps, kScreenH, firstRow, lastRow);
  }
  mapPalette();
  sendAll = true;
}

std::uint32_t* windowRow(int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                          static_cast<std::size_t>(y) * surface->pitch);
}

void convert(const Rect& r) {
  for (int y = r.y; y < r.y + r.h; y++) {
    const unsigned char* from = picture->line[y] + r.x;
    std::uint32_t* to = &converted[static_cast<std::size_t>(y) * kScreenW + r.x];
    for (int x = 0; x < r.w; x++) to[x] = colours[from[x]];
  }
}

SDL_Rect scaleWhole(const Rect& r) {
  const int s = placement.prescale;
  for (int y = r.y; y < r.y + r.h; y++) {
    const std::uint32_t* from = &converted[static_cast<std::size_t>(y) * kScreenW + r.x];
    std::uint32_t* first = windowRow(placement.y + y * s) + placement.x + r.x * s;
    for (int x = 0; x < r.w; x++) std::fill_n(first + x * s, s, from[x]);
    for (int copy = 1; copy < s; copy++)
      std::memcpy(windowRow(placement.y + y * s + copy) + placement.x + r.x * s, first,
                  sizeof(std::uint32_t) * r.w * s);
  }
  return {placement.x + r.x * s, placement.y + r.y * s, r.w * s, r.h * s};
}

std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  if (weight == 0) return a;
  const std::uint32_t keep = kWeightOne - weight;
  const std::uint32_t rb = (((a & kRedBlue) * keep + (b & kRedBlue) * weight) >> kWeightBits) & kRedBlue;
  const std::uint32_t g = (((a & kGreen) * keep + (b & kGreen) * weight) >> kWeightBits) & kGreen;
  return rb | g;
}

const std::uint32_t* convertedRow(int y) { return &converted[static_cast<std::size_t>(y) * kScreenW]; }

SDL_Rect scaleFiltered(const Rect& r) {
  const int left = firstColumn[r.x], right = lastColumn[r.x + r.w - 1];
  const int top = firstRow[r.y], bottom = lastRow[r.y + r.h - 1];
  for (int y = top; y <= bottom; y++) {
    const Tap& row = rowTaps[y];
    const std::uint32_t* upper = convertedRow(row.first);
    const std::uint32_t* lower = convertedRow(row.second);
    std::uint32_t* to = windowRow(placement.y + y) + placement.x;
    for (int x = left; x <= right; x++) {
      const Tap& column = columnTaps[x];
      const std::uint32_t above = blend(upper[column.first], upper[column.second], column.weight);
      const std::uint32_t below = blend(lower[column.first], lower[column.second], column.weight);
      to[x] = blend(above, below, row.weight);
    }
  }
  return {placement.x + left, placement.y + top, right - left + 1, bottom - top + 1};
}

void noteSent(const Rect& r) {
  sent.regions++;
  sent.pixels += static_cast<long>(r.w) * r.h;
  sent.left = std::min(sent.left, r.x);
  sent.top = std::min(sent.top, r.y);
  sent.right = std::max(sent.right, r.x + r.w - 1);
  sent.bottom = std::max(sent.bottom, r.y + r.h - 1);
}

SDL_Rect send(const Rect& r) {
  convert(r);
  blit(picture, presented, r.x, r.y, r.x, r.y, r.w, r.h);
  noteSent(r);
  return placement.filtered ? scaleFiltered(r) : scaleWhole(r);
}

std::vector<Rect> regionsToSend() {
  TileMarks marks;
  const Drawn drawn = takeDrawn(marks);
  if (sendAll) return {{0, 0, kScreenW, kScreenH}};
  sent.looked = drawn;
  // Reading both pictures costs more than anything else a present does.
  switch (drawn) {
    case Drawn::Nothing: return {};
    case Drawn::InMarkedTiles: return markedRegions(marks);
    case Drawn::Anywhere: return changedRegions(picture, presented);
  }
  return {};
}

void sendRegions() {
  sent = PresentSent{0, 0, kScreenW, kScreenH, -1, -1};
  const bool whole = sendAll;
  sent.whole = whole;
  const std::vector<Rect> regions = regionsToSend();
  if (regions.empty() || !surface) return;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));  // the bars
  std::vector<SDL_Rect> rects;
  rects.reserve(regions.size());
  for (const Rect& r : regions) rects.push_back(send(r));
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  sendAll = false;
  if (whole) {
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  }
}

bool x11Of(SDL_SysWMinfo& info) {
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// Whether a window manager that keeps the desktops' conventions runs: only
// one answers a request for fullscreen.
bool desktopHasWindowManager() {
  SDL_SysWMinfo info;
  if (!x11Of(info)) return true;  // another kind of desktop: SDL knows its ways
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                     count == 1;
  if (data) XFree(data);
  return found;
}

// With no window manager the window covers the screen itself, as a
// manager would have it, and goes back where it was.
SDL_Rect windowedPlace{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenW, kScreenH};
bool covering = false;

void coverTheScreen(bool cover) {
  if (cover == covering) return;
  covering = cover;
  if (cover) {
    SDL_GetWindowPosition(window, &windowedPlace.x, &windowedPlace.y);
    SDL_GetWindowSize(window, &windowedPlace.w, &windowedPlace.h);
    const Size screenSize = desktopSize();
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, screenSize.w, screenSize.h);
  } else {
    SDL_SetWindowSize(window, windowedPlace.w, windowedPlace.h);
    SDL_SetWindowPosition(window, windowedPlace.x, windowedPlace.y);
  }
}

// The desktop's own fullscreen, or back to the window.
void showFullscreen(bool fullscreen) {
  if (!desktopHasWindowManager()) {
    coverTheScreen(fullscreen);
  } else if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    say("the desktop refused a fullscreen window; staying in a window");
    fullscreen = false;
  }
  current.fullscreen = fullscreen;
  placeInWindow();
}

void switchDisplay() {
  showFullscreen(!current.fullscreen);
  if (current.remember) rememberDisplayChoice({current.fullscreen, current.scale});
}

// Desktops match a window to its program's desktop entry by its class; SDL
// gives both names the same word, so they are set here.
void nameTheWindowsClass() {
  SDL_SysWMinfo info;
  if (!x11Of(info)) return;
  XClassHint hint;
  hint.res_name = const_cast<char*>(kWindowInstance);
  hint.res_class = const_cast<char*>(kWindowClass);
  XSetClassHint(info.info.x11.display, info.info.x11.window, &hint);
}

void showTheIcon() {
  SDL_Surface* icon = SDL_LoadBMP(kIconFile);
  if (!icon) return;  // a game without its icon still plays
  // Index 0, the icon's background, is see-through.
  if (icon->format->palette) SDL_SetColorKey(icon, SDL_TRUE, 0);
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

// A window just shown is exposed whole by the server, which the first
// present answers anyway; taken now, it does not ask for a second whole
// picture in the middle of the first frames.
void takeTheFirstExposure() {
  constexpr Uint32 kPatienceMs = 1000;  // a busy server may take a while
  const Uint32 start = SDL_GetTicks();
  SDL_Event event;
  for (bool exposed = false; !exposed && SDL_GetTicks() - start < kPatienceMs;) {
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
      exposed = exposed || event.window.event == SDL_WINDOWEVENT_EXPOSED;
      handleWindowEvent(event);
    }
    if (!exposed) SDL_Delay(1);
  }
}

bool openWindow() {
  const Size size = windowSizeFor(current.scale, desktopSize());
  window = SDL_CreateWindow(kGameName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window) return false;
  SDL_SetWindowMinimumSize(window, kSmallestWindowW, kSmallestWindowH);
  SDL_SysWMinfo info;
  connection = x11Of(info) ? ConnectionNumber(info.info.x11.display) : -1;
  nameTheWindowsClass();
  showTheIcon();
  SDL_ShowWindow(window);
  takeTheFirstExposure();
  if (current.fullscreen)
    showFullscreen(true);
  else
    placeInWindow();
  return surface != nullptr;
}

void closeWindow() {
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  surface = nullptr;
  if (presented) destroy_bitmap(presented);
  presented = nullptr;
  picture = nullptr;  // the library frees the screen it was given
}

// The graphics driver: the library asks it for the 640 x 480 8-bit screen.
BITMAP* initWindow(int w, int h, int virtualW, int virtualH, int depth) {
  if (w != kScreenW || h != kScreenH || depth != kColorDepth || virtualW > w || virtualH > h) {
    ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, "the window shows only the 640 x 480 picture in 256 colours");
    return nullptr;
  }
  if (!openWindow()) {
    ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, SDL_GetError());
    closeWindow();
    return nullptr;
  }
  picture = create_bitmap_ex(kColorDepth, kScreenW, kScreenH);
  presented = create_bitmap_ex(kColorDepth, kScreenW, kScreenH);
  clear_to_color(presented, kColourBlack);
  watchDrawing(picture);
  sendAll = true;
  return picture;
}

void exitWindow(BITMAP*) { closeWindow(); }

void setPalette(const RGB* p, int from, int to, int) {
  for (int i = from; i <= to; i++) palette[i] = p[i];
  mapPalette();
  // As on an 8-bit screen, the new colours show at once on all of it.
  sendAll = true;
  if (picture && surface) sendRegions();
}

GFX_DRIVER windowDriver = {
    kWindowDriverId, empty_string, empty_string, "herdTrek window",
    initWindow, exitWindow,
    nullptr,  // scroll
    nullptr,  // vsync: the waits keep the retrace
    setPalette,
    nullptr, nullptr, nullptr,  // scrolling, triple buffering
    nullptr, nullptr, nullptr, nullptr,  // video bitmaps
    nullptr, nullptr,  // system bitmaps
    nullptr, nullptr, nullptr, nullptr,  // the mouse
    nullptr, nullptr, nullptr, nullptr,  // drawing mode, video state, blender
    nullptr,  // mode list
    kScreenW, kScreenH, TRUE, 0, 0, 0, 0, TRUE,
};

_DRIVER_INFO windowDriverList[] = {{kWindowDriverId, &windowDriver, TRUE}, {0, nullptr, 0}};

}  // namespace

_DRIVER_INFO* windowDrivers() { return windowDriverList; }

int largestWindowScale() { return largestWindowScale(desktopSize()); }

const char* openGameDisplay(const DisplayChoice& choice) {
  current = choice;
  if (set_gfx_mode(kWindowDriverId, kScreenW, kScreenH, 0, 0) != 0) return allegro_error;
  return nullptr;
}

void changeDisplay(const DisplayChoice& choice) {
  current = choice;
  if (!window) return;
  if (choice.fullscreen) {
    showFullscreen(true);
    return;
  }
  showFullscreen(false);
  const Size size = windowSizeFor(choice.scale, desktopSize());
  SDL_SetWindowSize(window, size.w, size.h);
  placeInWindow();
}

void presentPicture() {
  if (!window) return;
  if (switchRequested.exchange(false)) switchDisplay();
  sendRegions();
}

void requestDisplaySwitch() { switchRequested = true; }

void handleWindowEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || !window || event.window.windowID != SDL_GetWindowID(window)) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      placeInWindow();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      sendAll = true;
      break;
    default:
      break;
  }
}

int desktopConnection() { return window ? connection : -1; }

Placement picturePlacement() { return placement; }

PresentSent lastPresentSent() { return sent; }

std::uint32_t windowPixel(int x, int y) {
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
  Uint8 r, g, b;
  SDL_GetRGB(windowRow(y)[x], surface->format, &r, &g, &b);
  return static_cast<std::uint32_t>(r) << 16 | g << 8 | b;
}

SDL_Window* gameWindow() { return window; }
