// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/picture_to_server.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <allegro/internal/aintern.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/changed_regions.h"
#include "platform/display.h"
#include "platform/picture.h"
#include "platform/picture_watch.h"
#include "platform/read_back.h"

namespace {

BITMAP* picture = nullptr;    // the game's `screen`
BITMAP* presented = nullptr;  // the picture as the window shows it
Placement placement;
PALETTE palette;                  // the picture's palette as the game set it
std::uint32_t colours[PAL_SIZE];  // the palette in the window's pixel format
bool sendAll = true;
PresentSent sent;
StandIn standIn = nullptr;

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
  Drawable standIn = None;         // what stands in for the window, where something does
  Picture standInPicture = None;
  Size windowSize;
} server;

// For a filtered picture, the first and last window column (row) that each
// picture column (row) reaches through the bilinear shrink.
std::vector<int> firstColumn, lastColumn, firstRow, lastRow;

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

VisualMasks masksOf(const Visual& v) { return {v.red_mask, v.green_mask, v.blue_mask}; }

void mapPalette() {
  if (!server.visual) return;
  const VisualMasks masks = masksOf(*server.visual);
  for (int i = 0; i < PAL_SIZE; i++)
    colours[i] = packColour(masks, _rgb_scale_6[palette[i].r], _rgb_scale_6[palette[i].g],
                            _rgb_scale_6[palette[i].b]);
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

// The stand-in's drawable is its own to make and free.
void replaceStandIn(Size area) {
  if (server.standInPicture) XRenderFreePicture(server.display, server.standInPicture);
  server.standInPicture = None;
  server.standIn = standIn ? standIn(windowOnServer(), area) : None;
  if (server.standIn) server.standInPicture = pictureOf(server.standIn, false);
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

Picture drawnInto() { return server.standIn ? server.standInPicture : server.windowPicture; }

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
  if (server.standIn)
    XCopyArea(server.display, server.standIn, server.window, server.gc, r.x, r.y, r.w, r.h, r.x, r.y);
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

}  // namespace

bool startServerSide(SDL_Window* window) {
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
  if (server.standInPicture) XRenderFreePicture(server.display, server.standInPicture);
  if (standIn && server.standIn) standIn(windowOnServer(), Size{});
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

bool serverSideStarted() { return server.sourcePicture != None; }

WindowOnServer windowOnServer() { return {server.display, server.window, server.depth}; }

BITMAP* makePicture() {
  picture = create_bitmap_ex(kColorDepth, kScreenW, kScreenH);
  presented = create_bitmap_ex(kColorDepth, kScreenW, kScreenH);
  clear_to_color(presented, kColourBlack);
  watchDrawing(picture);
  sendAll = true;
  return picture;
}

void forgetPicture() {
  if (presented) destroy_bitmap(presented);
  presented = nullptr;
  picture = nullptr;
}

void scaleOnServer(const Placement& where, Size area) {
  placement = where;
  const double s = placement.prescale;
  server.windowSize = area;
  replaceStandIn(area);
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

void sendWholePicture() { sendAll = true; }

void sendChangedPicture() {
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

void takePalette(const RGB* p, int from, int to) {
  for (int i = from; i <= to; i++) palette[i] = p[i];
  mapPalette();
  // As on an 8-bit screen, the new colours show at once on all of it.
  sendAll = true;
  if (picture && server.windowPicture) sendChangedPicture();
}

void drawThroughStandIn(StandIn s) {
  standIn = s;
  if (serverSideStarted()) scaleOnServer(placement, server.windowSize);
}

ShownOnServer shownOnServer() {
  if (!server.windowPicture) return {};
  return {server.display, server.standIn ? server.standIn : server.window, server.windowSize,
          masksOf(*server.visual)};
}

int desktopConnection() { return server.display ? ConnectionNumber(server.display) : -1; }

Placement picturePlacement() { return placement; }

PresentSent lastPresentSent() { return sent; }

bool isOfTheGameWindow(unsigned long resource) {
  return resource != None && (resource == server.window || resource == server.windowPicture);
}
