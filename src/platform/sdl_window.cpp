// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The window on SDL: opened by the library's set_gfx_mode() through our
// graphics driver, resized, made fullscreen and back, named and given its
// icon. The picture reaches it through picture_to_server.h.
#include "platform/display.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/kept_window_place.h"
#include "platform/picture.h"
#include "platform/picture_to_server.h"
#include "platform/settings.h"
#include "platform/sound.h"

namespace {

constexpr int kWindowDriverId = AL_ID('H', 'T', 'W', 'N');
// The window's instance and class names, as desktops match them to the
// desktop entry (its StartupWMClass).
constexpr char kWindowInstance[] = "herdtrek";
constexpr char kWindowClass[] = "herdTrek";
// The icon, made by the build beside the game's other files.
constexpr const char* kIconFile = "herdtrek-icon.bmp";
constexpr int kSmallestWindowW = kScreenW / 4, kSmallestWindowH = kScreenH / 4;
// The title while M has the sound off: the one sign of it a player sees.
constexpr const char* kSoundOffTitle = " (sound off)";

SDL_Window* window = nullptr;
DisplayChoice current;
std::atomic<bool> switchRequested{false};

void say(const char* what) { std::fprintf(stderr, "%s: %s (%s)\n", kGameName, what, SDL_GetError()); }

Size desktopSize() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {kScreenW, kScreenH};
  return {mode.w, mode.h};
}

// After the window changed size or went fullscreen or back.
void placeInWindow() {
  if (!serverSideStarted()) return;
  Size area;
  SDL_GetWindowSize(window, &area.w, &area.h);
  scaleOnServer(placePicture(current.scale, area), area);
}

// Whether a window manager that keeps the desktops' conventions runs: only
// one answers a request for fullscreen.
bool desktopHasWindowManager() {
  Display* display = windowOnServer().display;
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

// The window's place on the desktop while it is a window, and the one it
// goes back to from fullscreen: what the settings keep at the end, when the
// player moved or resized it from where it opened.
Area windowed, opened;

Area placeNow() {
  Area now;
  SDL_GetWindowPosition(window, &now.x, &now.y);
  SDL_GetWindowSize(window, &now.w, &now.h);
  return now;
}

// With no window manager the window covers its monitor itself, as a
// manager would have it, and goes back where it was.
bool covering = false;

void coverTheScreen(bool cover) {
  if (cover == covering) return;
  covering = cover;
  if (cover) {
    SDL_Rect monitor;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &monitor) != 0) return;
    SDL_SetWindowPosition(window, monitor.x, monitor.y);
    SDL_SetWindowSize(window, monitor.w, monitor.h);
  } else {
    SDL_SetWindowSize(window, windowed.w, windowed.h);
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
  }
}

// A window unmapped had the keyboard taken away with it; with no window
// manager to hand it back, the window takes it itself as it is mapped again.
bool shownBefore = false;
void takeTheFocusBack() {
  if (shownBefore && !desktopHasWindowManager()) SDL_SetWindowInputFocus(window);
  shownBefore = true;
}

// The desktop's own fullscreen, or back to the window.
void showFullscreen(bool fullscreen) {
  if (fullscreen && !current.fullscreen) windowed = placeNow();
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
  XClassHint hint;
  hint.res_name = const_cast<char*>(kWindowInstance);
  hint.res_class = const_cast<char*>(kWindowClass);
  const WindowOnServer onServer = windowOnServer();
  XSetClassHint(onServer.display, onServer.window, &hint);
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

// In a window and in fullscreen alike: it is the same window, and task
// bars and window lists show its title either way.
void titleForSound(bool on) {
  if (window) SDL_SetWindowTitle(window, on ? kGameName : (std::string(kGameName) + kSoundOffTitle).c_str());
}

// Where the player left the window, on the monitor where it was; a first
// start (or a place no monitor shows any more) on the pointer's monitor.
// A scale the command line names sizes the window on the kept monitor.
Area openingPlace() {
  const Monitors monitors = desktopMonitors();
  const std::optional<Area> kept = current.remember ? keptWindowArea() : std::nullopt;
  const std::optional<Area> place =
      kept ? keptWindowPlace(*kept, monitors, {kSmallestWindowW, kSmallestWindowH}) : std::nullopt;
  if (!place) return firstWindowPlace(current.scale, monitors, pointerOnDesktop());
  if (!current.scaleNamed) return *place;
  return firstWindowPlace(current.scale, monitors, Point{place->x + place->w / 2, place->y + place->h / 2});
}

// The place the window had as a window, at the end of the run. One the
// player never changed is not kept: the next start opens by its own rule
// again, on the pointer's monitor.
void keepThePlace() {
  if (!window || !current.remember) return;
  if (!current.fullscreen) windowed = placeNow();
  if (windowed == opened) return;
  keepWindowArea(placeToKeep(windowed, desktopMonitors()));
}

bool openWindow() {
  windowed = opened = openingPlace();
  window = SDL_CreateWindow(kGameName, windowed.x, windowed.y, windowed.w, windowed.h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window) return false;
  // Never larger than the window a tiny screen is given.
  SDL_SetWindowMinimumSize(window, std::min(kSmallestWindowW, windowed.w), std::min(kSmallestWindowH, windowed.h));
  if (!startServerSide(window)) return false;
  nameTheWindowsClass();
  showTheIcon();
  titleForSound(soundIsOn());
  whenSoundTurns(titleForSound);
  SDL_ShowWindow(window);
  takeTheFirstExposure();
  if (current.fullscreen)
    showFullscreen(true);
  else
    placeInWindow();
  return true;
}

void closeWindow() {
  stopServerSide();
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  shownBefore = false;
  forgetPicture();  // the library frees the screen it was given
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
  return makePicture();
}

void exitWindow(BITMAP*) {
  keepThePlace();
  closeWindow();
}

void setPalette(const RGB* p, int from, int to, int) { takePalette(p, from, to); }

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
  sendChangedPicture();
}

void requestDisplaySwitch() { switchRequested = true; }

void handleWindowEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || !window || event.window.windowID != SDL_GetWindowID(window)) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      placeInWindow();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      sendWholePicture();
      break;
    case SDL_WINDOWEVENT_SHOWN:
      takeTheFocusBack();
      break;
    default:
      break;
  }
}

SDL_Window* gameWindow() { return window; }
