// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display.h"

#include <allegro/internal/aintern.h>
#include <unistd.h>
#include <xalleg.h>
#include <X11/Xatom.h>

#include <cstdio>
#include <vector>

#include "globals.h"
#include "platform/changed_regions.h"
#include "platform/palette_calls.h"
#include "platform/picture_watch.h"
#include "platform/settings.h"

namespace {

// Room left on the desktop for panels and window borders.
constexpr int kDesktopShareOfHeightPercent = 90;

BITMAP* realScreen = nullptr;  // the library's window
BITMAP* picture = nullptr;     // what the game draws on: its `screen`
BITMAP* presented = nullptr;   // the picture as the window shows it
BITMAP* scaled = nullptr;      // the picture at the window's scale, for sending
bool sendAll = true;
DisplayChoice current;
DisplayGeometry geometry{false, 1, 0, 0, kScreenW, kScreenH};
PresentSent sent;
volatile int switchRequested = 0;

struct Size {
  int w, h;
};

// Where the library cannot tell, the desktop counts as one picture's size.
Size desktop() {
  int w = 0, h = 0;
  get_desktop_resolution(&w, &h);
  return {w > 0 ? w : kScreenW, h > 0 ? h : kScreenH};
}

int fittingScale(int w, int h) { return std::max(1, std::min(w / kScreenW, h / kScreenH)); }

// The library's own screen is what set_gfx_mode and allegro_exit take down.
void giveBackRealScreen() {
  if (realScreen) screen = realScreen;
}

void closeGameDisplay() {
  giveBackRealScreen();
  realScreen = nullptr;
  for (BITMAP** b : {&picture, &presented, &scaled}) {
    if (*b) destroy_bitmap(*b);
    *b = nullptr;
  }
}

bool setMode(int card, int w, int h) {
  giveBackRealScreen();
  if (set_gfx_mode(card, w, h, 0, 0) != 0) return false;
  realScreen = screen;
  return true;
}

// Opens the window for `choice` and reports what it became; a fullscreen
// that the desktop refuses becomes a window covering the desktop, and when
// even that fails, the window at its scale.
bool openMode(const DisplayChoice& choice) {
  const auto [dw, dh] = desktop();
  if (choice.fullscreen) {
    if (setMode(GFX_AUTODETECT_FULLSCREEN, dw, dh) || setMode(GFX_AUTODETECT_WINDOWED, dw, dh)) {
      const int s = fittingScale(dw, dh);
      geometry = {true, s, (dw - kScreenW * s) / 2, (dh - kScreenH * s) / 2, dw, dh};
      return true;
    }
    std::fprintf(stderr, "%s: the desktop refused a fullscreen window (%s); staying in a window\n",
                 kGameName, allegro_error);
  }
  // A kept scale from a larger desktop than this one gives way to the default.
  const bool fits = choice.scale > 0 && choice.scale <= largestWindowScale();
  const int s = fits ? choice.scale : defaultWindowScale();
  if (!setMode(GFX_AUTODETECT_WINDOWED, kScreenW * s, kScreenH * s) &&
      !(s > 1 && setMode(GFX_AUTODETECT_WINDOWED, kScreenW, kScreenH)))
    return false;
  const int opened = SCREEN_W / kScreenW;
  geometry = {false, opened, 0, 0, SCREEN_W, SCREEN_H};
  return true;
}

// Desktops tie a window to its program by the program's pid on the window
// (a dialog to end a program that hangs, a task list); the library sets none.
void nameTheWindowsProgram() {
  const unsigned long pid = static_cast<unsigned long>(getpid());
  XLOCK();
  const Atom property = XInternAtom(_xwin.display, "_NET_WM_PID", False);
  // The library keeps a window of its own for fullscreen.
  for (const Window window : {_xwin.wm_window, _xwin.fs_window})
    if (window != None)
      XChangeProperty(_xwin.display, window, property, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&pid), 1);
  XUNLOCK();
}

void afterModeChange() {
  set_window_title(kGameName);
  nameTheWindowsProgram();
  clear_to_color(realScreen, kColourBlack);
  if (scaled) destroy_bitmap(scaled);
  scaled = geometry.scale > 1 ? create_bitmap(kScreenW * geometry.scale, kScreenH * geometry.scale)
                              : nullptr;
  screen = picture;
  sendAll = true;
}

void switchDisplay() {
  DisplayChoice wanted = current;
  wanted.fullscreen = !current.fullscreen;
  changeDisplay(wanted);
  if (current.remember) rememberDisplayChoice({current.fullscreen, integerScaleOrAuto(current.scale)});
}

void send(const Rect& r) {
  const int s = geometry.scale;
  if (s == 1) {
    blit(picture, realScreen, r.x, r.y, geometry.originX + r.x, geometry.originY + r.y, r.w, r.h);
  } else {
    scaleRegion(picture, scaled, r, s);
    blit(scaled, realScreen, r.x * s, r.y * s, geometry.originX + r.x * s,
         geometry.originY + r.y * s, r.w * s, r.h * s);
  }
  blit(picture, presented, r.x, r.y, r.x, r.y, r.w, r.h);
  sent.regions++;
  sent.pixels += static_cast<long>(r.w) * r.h;
  sent.left = std::min(sent.left, r.x);
  sent.top = std::min(sent.top, r.y);
  sent.right = std::max(sent.right, r.x + r.w - 1);
  sent.bottom = std::max(sent.bottom, r.y + r.h - 1);
}

}  // namespace

void changeDisplay(const DisplayChoice& wanted) {
  PALETTE palette;
  get_palette(palette);
  if (!openMode(wanted) && !openMode(current)) return;
  current = wanted;
  current.fullscreen = geometry.fullscreen;
  afterModeChange();
  setPaletteNow(palette);
}

int defaultWindowScale() {
  const Size d = desktop();
  return fittingScale(d.w, d.h * kDesktopShareOfHeightPercent / 100);
}

int largestWindowScale() {
  const Size d = desktop();
  return fittingScale(d.w, d.h);
}

const char* openGameDisplay(const DisplayChoice& choice) {
  current = choice;
  if (!openMode(choice)) return allegro_error;
  if (!current.fullscreen || !geometry.fullscreen) current.fullscreen = false;
  picture = create_bitmap(kScreenW, kScreenH);
  presented = create_bitmap(kScreenW, kScreenH);
  watchDrawing(picture);
  clear_to_color(picture, kColourBlack);
  afterModeChange();
  // Runs before the library's own shutdown of the window, whichever way the
  // run ends.
  _add_exit_func(closeGameDisplay, "herdTrek picture");
  return nullptr;
}

void presentPicture() {
  if (!picture) return;
  if (switchRequested) {
    switchRequested = 0;
    switchDisplay();
  }
  sent = PresentSent{0, 0, kScreenW, kScreenH, -1, -1};
  TileMarks marks;
  const Drawn drawn = takeDrawn(marks);
  if (sendAll) {
    sendAll = false;
    send({0, 0, kScreenW, kScreenH});
    return;
  }
  sent.looked = drawn;
  // Reading both pictures costs more than anything else a present does.
  switch (drawn) {
    case Drawn::Nothing:
      return;
    case Drawn::InMarkedTiles:
      for (const Rect& r : markedRegions(marks)) send(r);
      return;
    case Drawn::Anywhere:
      for (const Rect& r : changedRegions(picture, presented)) send(r);
      return;
  }
}

void requestDisplaySwitch() { switchRequested = 1; }

DisplayGeometry displayGeometry() { return geometry; }

PresentSent lastPresentSent() { return sent; }

BITMAP* windowBitmap() { return realScreen; }

namespace {

// Called on the library's input thread for every key on its way into the
// buffer; 0 keeps it out.
int takeDisplayKeys(int key) {
  const int scancode = key >> 8;
  const bool altEnter =
      (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD) && (key_shifts & KB_ALT_FLAG);
  if (scancode != KEY_F11 && !altEnter) return key;
  requestDisplaySwitch();
  return 0;
}

}  // namespace

void installDisplayKeys() { keyboard_callback = takeDisplayKeys; }
