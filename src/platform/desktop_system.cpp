// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/desktop_system.h"

#include <SDL.h>
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

#include <cerrno>
#include <cstdlib>

#include "platform/background.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/picture.h"

namespace {

constexpr int kDesktopSystemId = AL_ID('H', 'T', 'D', 'S');
constexpr int kDesktopColourDepth = 32;

// The window's class names, which desktops match against the desktop entry.
constexpr const char* kWindowClassVariable = "SDL_VIDEO_X11_WMCLASS";
constexpr const char* kDesktopVideoDriver = "x11";

SYSTEM_DRIVER desktopSystem;
void (*closeButton)() = nullptr;

_DRIVER_INFO noDrivers[] = {{0, nullptr, 0}};
_DRIVER_INFO* none() { return noDrivers; }

bool sayWhySdlFailed() {
  ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, SDL_GetError());
  return false;
}

bool startSdl() {
  setenv(kWindowClassVariable, kGameName, 0);
  // The game's own signal handlers stay in charge of stopping it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window's pixels go straight to the X server (shared memory), never
  // through a 3D renderer that would remake the window and cost a core.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The picture reaches the window through X11 alone, so X11 it is, never
  // an invisible stand-in for a desktop, whatever SDL_VIDEODRIVER names:
  // many Wayland desktops export "wayland" there, and their XWayland serves
  // the game as any X server does.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kDesktopVideoDriver, SDL_HINT_OVERRIDE);
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 || sayWhySdlFailed();
}

// What the library's Linux systems do first, less anything of X11's own.
int startUp() {
  _unix_read_os_type();
  if (!startSdl()) return -1;
  // Our background thread calls the sound driver's mixing, and sleeps between.
  _unix_bg_man = sleepingBackground();
  if (_unix_bg_man->init() != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return -1;
  }
  // The sound drivers come as modules of the library's, which register
  // themselves in these lists as they load.
  _unix_driver_lists_init();
  _unix_load_modules(SYSTEM_XWINDOWS);
  return 0;
}

void shutDown() {
  _unix_unload_modules();
  _unix_driver_lists_shutdown();
  _unix_bg_man->exit();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int desktopColourDepth() { return kDesktopColourDepth; }

int desktopResolution(int* width, int* height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return -1;
  *width = mode.w;
  *height = mode.h;
  return 0;
}

int setCloseButtonCallback(void (*proc)()) {
  closeButton = proc;
  return 0;
}

void setWindowTitle(const char*) {
  // The window is always called by the game's name (sdl_window.cpp).
}

void makeDesktopSystem() {
  // Everything the library's own Linux X11 system does that is not the
  // desktop: the program's path, the configuration's, the timer, the sound.
  desktopSystem = system_xwin;
  desktopSystem.id = kDesktopSystemId;
  desktopSystem.ascii_name = "herdTrek desktop (SDL2)";
  desktopSystem.init = startUp;
  desktopSystem.exit = shutDown;
  desktopSystem.set_window_title = setWindowTitle;
  desktopSystem.set_close_button_callback = setCloseButtonCallback;
  desktopSystem.message = nullptr;  // messages go to stderr
  desktopSystem.set_display_switch_mode = nullptr;
  desktopSystem.display_switch_lock = nullptr;
  desktopSystem.desktop_color_depth = desktopColourDepth;
  desktopSystem.get_desktop_resolution = desktopResolution;
  desktopSystem.get_gfx_safe_mode = nullptr;
  desktopSystem.gfx_drivers = windowDrivers;
  desktopSystem.keyboard_drivers = keyboardDrivers;
  desktopSystem.mouse_drivers = none;
  desktopSystem.joystick_drivers = none;  // the gamepad is SDL's (gamepad.cpp)
}

// Ours takes the X11 driver's entry: the library then has no way left to
// start its own.
void putDesktopSystemInTheLibrarysList() {
  for (_DRIVER_INFO* entry = _system_driver_list; entry->driver; ++entry) {
    if (entry->id == SYSTEM_XWINDOWS || entry->id == kDesktopSystemId) {
      entry->id = kDesktopSystemId;
      entry->driver = &desktopSystem;
      entry->autodetect = TRUE;
    }
  }
}

}  // namespace

int startLibraryOnDesktop() {
  makeDesktopSystem();
  putDesktopSystemInTheLibrarysList();
  return install_allegro(kDesktopSystemId, &errno, std::atexit);
}

void pressCloseButton() {
  if (closeButton) closeButton();
}
