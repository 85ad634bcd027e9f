// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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

SDL_Window* window = nullptr;
BITMAP* picture = nullptr;    // the game's `screen`
BITMAP* presented = nullptr;  // the picture as the window shows it
DisplayChoice current;
Placement placement;
PALETTE palette;                  // the picture's palette as the game set it
std::uint32_t colours[PAL_SIZE];  // the palette in the window's pixel format
bool sendAll = true;
PresentSent sent;
std::atomic<bool> switchRequested{false};

// The window's X server scales the picture: the changed parts go to it at
// 1 x, into a pixmap of the picture's size, and RENDER draws that into the
// window at the placement's size. Nearest for whole squares; for fill, whole
// squares into a second pixmap and then a bilinear shrink, so that edges
// stay sharp. What the game pays for a present is then the same at every
// size; the server (on most desktops its GPU) does the rest.
struct ServerSide {
  Display* display = nullptr;
  Window window = None;
  Visual* visual = nullptr;
  int depth = 0;
  GC gc = nullptr;
  XImage* image = nullptr;  // the picture at 1 x in the window's colours
  XShmSegmentInfo shm{};
  bool shared = false;             // `image` lies in memory the server reads itself
  Pixmap source = None;            // the picture at 1 x
  Picture sourcePicture = None;
  Pixmap grown = None;             // fill: the picture in whole squares of `prescale`
  Picture grownPicture = None;
  Picture windowPicture = None;
  // Tests only: the window's picture, bars and all, kept in a pixmap and
  // copied to the window as it changes, so that it can be read back
  // whatever covers the window.
  bool mirrored = false;
  Pixmap mirror = None;
  Picture mirrorPicture = None;
  Size windowSize;
  XImage* readBack = nullptr;  // the window (or its mirror) as last sent, read on a test's asking
} server;

// For a filtered picture, the first and last window column (row) that each
// picture column (row) reaches through the bilinear shrink.
std::vector<int> firstColumn, lastColumn, firstRow, lastRow;

void say(const char* what) { std::fprintf(stderr, "%s: %s (%s)\n", kGameName, what, SDL_GetError()); }

Size desktopSize() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {kScreenW, kScreenH};
  return {mode.w, mode.h};
}

// Which window pixels a line of `pictureLength` picture pixels reaches when
// grown by `prescale` and shrunk to `windowLength` with a bilinear filter:
// each window pixel's sample falls between two grown pixels, which belong
// to one picture pixel or to two.
void reachOf(int windowLength, int pictureLength, int prescale, std::vector<int>& first,
             std::vector<int>& last) {
  first.assign(pictureLength, windowLength);
  last.assign(pictureLength, -1);
  const double grown = static_cast<double>(pictureLength) * prescale;
  for (int i = 0; i < windowLength; i++) {
    const double u = std::clamp((i + 0.5) * grown / windowLength - 0.5, 0.0, grown - 1.0);
    const int near = static_cast<int>(u);
    const int far = std::min(near + 1, static_cast<int>(grown) - 1);
    for (int p : {near / prescale, far / prescale}) {
      first[p] = std::min(first[p], i);
      last[p] = std::max(last[p], i);
    }
  }
}

// Where a visual keeps one colour in a pixel: its lowest bit and how many.
struct ChannelPlace {
  int shift = 0, bits = 0;
};

ChannelPlace placeOf(unsigned long mask) {
  ChannelPlace place;
  if (mask == 0) return place;
  while (!(mask & 1ul << place.shift)) place.shift++;
  while (mask & 1ul << (place.shift + place.bits)) place.bits++;
  return place;
}

constexpr int kChannelBits = 8;  // of the palette's colours as the window gets them, and as read back

// An 8-bit channel placed where the visual's mask wants it.
unsigned long channel(unsigned value, unsigned long mask) {
  const ChannelPlace place = placeOf(mask);
  return (static_cast<unsigned long>(value) >> (kChannelBits - std::min(place.bits, kChannelBits)))
             << place.shift &
         mask;
}

// And back: the channel at 8 bits, as the visual may hold more.
std::uint32_t channelOf(unsigned long pixel, unsigned long mask) {
  const ChannelPlace place = placeOf(mask);
  return static_cast<std::uint32_t>((pixel & mask) >> (place.shift + std::max(place.bits - kChannelBits, 0)));
}

void mapPalette() {
  if (!server.visual) return;
  const Visual& v = *server.visual;
  for (int i = 0; i < PAL_SIZE; i++)
    colours[i] = static_cast<std::uint32_t>(channel(_rgb_scale_6[palette[i].r], v.red_mask) |
                                            channel(_rgb_scale_6[palette[i].g], v.green_mask) |
                                            channel(_rgb_scale_6[palette[i].b], v.blue_mask));
}

// How `picture` is sampled when drawn: the transform maps each drawn pixel
// back to the picture's, `across` and `down` picture pixels a drawn one.
void sampleAt(Picture picture, double across, double down, const char* filter) {
  XTransform t = {{{XDoubleToFixed(across), 0, 0}, {0, XDoubleToFixed(down), 0}, {0, 0, XDoubleToFixed(1)}}};
  XRenderSetPictureTransform(server.display, picture, &t);
  XRenderSetPictureFilter(server.display, picture, filter, nullptr, 0);
}

void release(Pixmap& pixmap, Picture& picture) {
  if (picture) XRenderFreePicture(server.display, picture);
  if (pixmap) XFreePixmap(server.display, pixmap);
  picture = None;
  pixmap = None;
}

Picture pictureOf(Drawable d, bool padded) {
  XRenderPictureAttributes attributes{};
  // Samples at the picture's edge take the edge's colour, not black.
  attributes.repeat = padded ? RepeatPad : RepeatNone;
  return XRenderCreatePicture(server.display, d, XRenderFindVisualFormat(server.display, server.visual),
                              padded ? CPRepeat : 0, &attributes);
}

// After the window changed size or went fullscreen or back.
void placeInWindow() {
  if (!server.sourcePicture) return;
  Size area;
  SDL_GetWindowSize(window, &area.w, &area.h);
  placement = placePicture(current.scale, area);
  const double s = placement.prescale;
  server.windowSize = area;
  release(server.mirror, server.mirrorPicture);
  if (server.mirrored) {
    server.mirror = XCreatePixmap(server.display, server.window, area.w, area.h, server.depth);
    server.mirrorPicture = pictureOf(server.mirror, false);
  }
  // Whole squares of `prescale`: into the window, or for fill into `grown`,
  // which the filter shrinks into the window.
  sampleAt(server.sourcePicture, 1 / s, 1 / s, FilterNearest);
  release(server.grown, server.grownPicture);
  if (placement.filtered) {
    server.grown = XCreatePixmap(server.display, server.window, kScreenW * placement.prescale,
                                 kScreenH * placement.prescale, server.depth);
    server.grownPicture = pictureOf(server.grown, true);
    sampleAt(server.grownPicture, kScreenW * s / placement.w, kScreenH * s / placement.h, FilterBilinear);
    reachOf(placement.w, kScreenW, placement.prescale, firstColumn, lastColumn);
    reachOf(placement.h, kScreenH, placement.prescale, firstRow, lastRow);
  }
  sendAll = true;
}

std::uint32_t* imageRow(int y) {
  const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y) * server.image->bytes_per_line;
  return reinterpret_cast<std::uint32_t*>(server.image->data + offset);
}

void convert(const Rect& r) {
  for (int y = r.y; y < r.y + r.h; y++) {
    const unsigned char* from = picture->line[y] + r.x;
    std::uint32_t* to = imageRow(y) + r.x;
    for (int x = 0; x < r.w; x++) to[x] = colours[from[x]];
  }
}

void upload(const Rect& r) {
  if (server.shared)
    XShmPutImage(server.display, server.source, server.gc, server.image, r.x, r.y, r.x, r.y, r.w, r.h, False);
  else
    XPutImage(server.display, server.source, server.gc, server.image, r.x, r.y, r.x, r.y, r.w, r.h);
}

// Where `r` lands in the window.
Rect windowRectOf(const Rect& r) {
  if (!placement.filtered) {
    const int s = placement.prescale;
    return {placement.x + r.x * s, placement.y + r.y * s, r.w * s, r.h * s};
  }
  const int left = firstColumn[r.x], right = lastColumn[r.x + r.w - 1];
  const int top = firstRow[r.y], bottom = lastRow[r.y + r.h - 1];
  return {placement.x + left, placement.y + top, right - left + 1, bottom - top + 1};
}

Picture drawnInto() { return server.mirrored ? server.mirrorPicture : server.windowPicture; }

Rect drawScaled(const Rect& r) {
  const Rect to = windowRectOf(r);
  const int s = placement.prescale;
  if (!placement.filtered) {
    XRenderComposite(server.display, PictOpSrc, server.sourcePicture, None, drawnInto(), r.x * s,
                     r.y * s, 0, 0, to.x, to.y, to.w, to.h);
    return to;
  }
  XRenderComposite(server.display, PictOpSrc, server.sourcePicture, None, server.grownPicture, r.x * s, r.y * s,
                   0, 0, r.x * s, r.y * s, r.w * s, r.h * s);
  XRenderComposite(server.display, PictOpSrc, server.grownPicture, None, drawnInto(),
                   to.x - placement.x, to.y - placement.y, 0, 0, to.x, to.y, to.w, to.h);
  return to;
}

void noteSent(const Rect& r) {
  sent.regions++;
  sent.pixels += static_cast<long>(r.w) * r.h;
  sent.left = std::min(sent.left, r.x);
  sent.top = std::min(sent.top, r.y);
  sent.right = std::max(sent.right, r.x + r.w - 1);
  sent.bottom = std::max(sent.bottom, r.y + r.h - 1);
}

void show(const Rect& r) {
  if (server.mirrored)
    XCopyArea(server.display, server.mirror, server.window, server.gc, r.x, r.y, r.w, r.h, r.x, r.y);
}

void send(const Rect& r) {
  convert(r);
  upload(r);
  blit(picture, presented, r.x, r.y, r.x, r.y, r.w, r.h);
  noteSent(r);
  show(drawScaled(r));
}

XRectangle xRectangle(int x, int y, int w, int h) {
  return {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(std::max(w, 0)),
          static_cast<unsigned short>(std::max(h, 0))};
}

void paintTheBars() {
  const Size area = server.windowSize;
  const Placement& p = placement;
  const XRectangle bars[] = {
      xRectangle(0, 0, area.w, p.y),                                   // above
      xRectangle(0, p.y + p.h, area.w, area.h - p.y - p.h),            // below
      xRectangle(0, p.y, p.x, p.h),                                    // left
      xRectangle(p.x + p.w, p.y, area.w - p.x - p.w, p.h),             // right
  };
  constexpr XRenderColor kBlack{0, 0, 0, 0xFFFF};
  XRenderFillRectangles(server.display, PictOpSrc, drawnInto(), &kBlack, bars, std::size(bars));
  for (const XRectangle& bar : bars)
    if (bar.width > 0 && bar.height > 0) show({bar.x, bar.y, bar.width, bar.height});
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

void forgetReadBack() {
  if (server.readBack) XDestroyImage(server.readBack);
  server.readBack = nullptr;
}

void sendRegions() {
  sent = PresentSent{0, 0, kScreenW, kScreenH, -1, -1};
  const bool whole = sendAll;
  sent.whole = whole;
  const std::vector<Rect> regions = regionsToSend();
  if (regions.empty() || !server.windowPicture) return;
  forgetReadBack();
  if (whole) paintTheBars();
  for (const Rect& r : regions) send(r);
  sendAll = false;
  // The server has read the image, and drawn, before the game draws again.
  XSync(server.display, False);
}

// Whether a window manager that keeps the desktops' conventions runs: only
// one answers a request for fullscreen.
bool desktopHasWindowManager() {
  Display* display = server.display;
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
  XClassHint hint;
  hint.res_name = const_cast<char*>(kWindowInstance);
  hint.res_class = const_cast<char*>(kWindowClass);
  XSetClassHint(server.display, server.window, &hint);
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

// Memory that the server reads the picture from itself, where it shares
// the machine; a server elsewhere refuses, and is sent the pixels instead.
bool refused = false;
int noteRefusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

bool shareTheImage() {
  if (!XShmQueryExtension(server.display)) return false;
  server.image = XShmCreateImage(server.display, server.visual, server.depth, ZPixmap, nullptr, &server.shm,
                                 kScreenW, kScreenH);
  if (!server.image) return false;
  const std::size_t bytes = static_cast<std::size_t>(server.image->bytes_per_line) * kScreenH;
  server.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (server.shm.shmid >= 0) {
    server.shm.shmaddr = server.image->data = static_cast<char*>(shmat(server.shm.shmid, nullptr, 0));
    server.shm.readOnly = True;
    refused = false;
    const XErrorHandler before = XSetErrorHandler(noteRefusal);
    const bool attached = server.shm.shmaddr != reinterpret_cast<char*>(-1) &&
                          XShmAttach(server.display, &server.shm) && (XSync(server.display, False), !refused);
    XSetErrorHandler(before);
    // Gone with the last of us and the server to let go of it.
    shmctl(server.shm.shmid, IPC_RMID, nullptr);
    if (attached) return true;
    if (server.shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(server.shm.shmaddr);
  }
  server.image->data = nullptr;
  XDestroyImage(server.image);
  server.image = nullptr;
  return false;
}

bool makeOwnImage() {
  const int bytesPerLine = kScreenW * static_cast<int>(sizeof(std::uint32_t));
  char* pixels = static_cast<char*>(std::calloc(kScreenH, bytesPerLine));
  server.image = XCreateImage(server.display, server.visual, server.depth, ZPixmap, 0, pixels, kScreenW,
                              kScreenH, 32, bytesPerLine);
  if (!server.image) std::free(pixels);
  return server.image != nullptr;
}

bool startServerSide() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return SDL_SetError("the window is not on an X11 desktop") == 0;
  server.display = info.info.x11.display;
  server.window = info.info.x11.window;
  int event = 0, error = 0;
  if (!XRenderQueryExtension(server.display, &event, &error))
    return SDL_SetError("the X server cannot scale pictures (no RENDER)") == 0;
  XWindowAttributes attributes;
  XGetWindowAttributes(server.display, server.window, &attributes);
  server.visual = attributes.visual;
  server.depth = attributes.depth;
  server.shared = shareTheImage();
  if (!server.shared && !makeOwnImage()) return SDL_SetError("no memory for the picture") == 0;
  // Every desktop of today gives a window four bytes a pixel. SDL takes a
  // DirectColor visual where there is one, with colours that map straight.
  const bool direct = server.visual->c_class == TrueColor || server.visual->c_class == DirectColor;
  if (server.image->bits_per_pixel != static_cast<int>(CHAR_BIT * sizeof(std::uint32_t)) || !direct)
    return SDL_SetError("the window's pixels are %d bits wide", server.image->bits_per_pixel) == 0;
  // A copy's "nothing was hidden" event would wake the waits at every present.
  XGCValues values{};
  values.graphics_exposures = False;
  server.gc = XCreateGC(server.display, server.window, GCGraphicsExposures, &values);
  server.source = XCreatePixmap(server.display, server.window, kScreenW, kScreenH, server.depth);
  server.sourcePicture = pictureOf(server.source, true);
  server.windowPicture = pictureOf(server.window, false);
  mapPalette();
  return true;
}

void stopServerSide() {
  if (!server.display) return;
  forgetReadBack();
  release(server.grown, server.grownPicture);
  release(server.mirror, server.mirrorPicture);
  release(server.source, server.sourcePicture);
  if (server.windowPicture) XRenderFreePicture(server.display, server.windowPicture);
  if (server.gc) XFreeGC(server.display, server.gc);
  if (server.shared) {
    XShmDetach(server.display, &server.shm);
    XSync(server.display, False);
    shmdt(server.shm.shmaddr);
    server.image->data = nullptr;
  }
  if (server.image) XDestroyImage(server.image);
  server = ServerSide{};
}

bool openWindow() {
  const Size size = windowSizeFor(current.scale, desktopSize());
  window = SDL_CreateWindow(kGameName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window) return false;
  SDL_SetWindowMinimumSize(window, kSmallestWindowW, kSmallestWindowH);
  if (!startServerSide()) return false;
  nameTheWindowsClass();
  showTheIcon();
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
  if (picture && server.windowPicture) sendRegions();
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

int desktopConnection() { return server.display ? ConnectionNumber(server.display) : -1; }

Placement picturePlacement() { return placement; }

PresentSent lastPresentSent() { return sent; }

std::uint32_t windowPixel(int x, int y) {
  if (!server.windowPicture) return 0;
  if (!server.readBack)
    server.readBack = XGetImage(server.display, server.mirrored ? server.mirror : server.window, 0, 0,
                                server.windowSize.w, server.windowSize.h, AllPlanes, ZPixmap);
  const XImage* shown = server.readBack;
  if (!shown || x < 0 || y < 0 || x >= shown->width || y >= shown->height) return 0;
  const unsigned long pixel = XGetPixel(const_cast<XImage*>(shown), x, y);
  const Visual& v = *server.visual;
  return channelOf(pixel, v.red_mask) << 16 | channelOf(pixel, v.green_mask) << 8 | channelOf(pixel, v.blue_mask);
}

SDL_Window* gameWindow() { return window; }

void keepWindowMirror() {
  server.mirrored = true;
  placeInWindow();
}

bool isOfTheGameWindow(unsigned long resource) {
  return resource != None && (resource == server.window || resource == server.windowPicture);
}
