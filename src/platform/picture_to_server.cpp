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

// The most pixels the grown picture of fill may hold on the server: a 4K
// desktop's fill (prescale 5) and a little more. A larger window samples the
// picture straight to its size instead, nearest, each picture pixel as wide
// as its neighbours within one window pixel all the same.
constexpr long kMostGrownPixels = 16L * 1024 * 1024;
// The most bytes of the window's picture the game scales at once where the
// server cannot (no RENDER): a band of rows at a time.
constexpr long kMostBandBytes = 8L * 1024 * 1024;
// The least a visual must give each pixel to show 256 colours of 18 bits
// (the palette's) with every channel at 5 bits or more.
constexpr int kLeastDepth = 15;

// How the picture reaches the window's size.
enum class Scaler {
  Squares,     // RENDER, nearest, whole squares of `prescale`
  GrownShrunk, // RENDER, whole squares into `grown`, then a bilinear shrink
  Sampled,     // RENDER, nearest at the placement's own scale (fill too large to grow)
  ByTheGame,   // no RENDER: scaled here, nearest, into a band of the window's pixels
};

struct ServerSide {
  bool started = false;
  bool render = false;             // the server scales (RENDER); else the game does
  Scaler scaler = Scaler::Squares;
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
  XImage* band = nullptr;          // no RENDER: rows of the window's picture, scaled here
  Drawable standIn = None;         // what stands in for the window, where something does
  Picture standInPicture = None;
  Size windowSize;
} server;

// For a filtered picture, the first and last window column (row) that each
// picture column (row) reaches through the bilinear shrink.
std::vector<int> firstColumn, lastColumn, firstRow, lastRow;
// Scaled by the game: the picture column (row) each window column (row) of
// the placement shows.
std::vector<int> columnShown, rowShown;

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

constexpr int kShortPixelBits = 16, kLongPixelBits = 32;  // the pixel widths the game packs

template <typename Pixel>
Pixel* rowOf(XImage* image, int y) {
  const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
  return reinterpret_cast<Pixel*>(image->data + offset);
}

template <typename Pixel>
void convertInto(const Rect& r) {
  for (int y = r.y; y < r.y + r.h; y++) {
    const unsigned char* from = picture->line[y] + r.x;
    Pixel* to = rowOf<Pixel>(server.image, y) + r.x;
    for (int x = 0; x < r.w; x++) to[x] = static_cast<Pixel>(colours[from[x]]);
  }
}

void convert(const Rect& r) {
  if (server.image->bits_per_pixel == kShortPixelBits)
    convertInto<std::uint16_t>(r);
  else
    convertInto<std::uint32_t>(r);
}

// The picture pixel each of `windowLength` window pixels shows, nearest.
void nearestOf(int windowLength, int pictureLength, std::vector<int>& shown) {
  shown.resize(windowLength);
  for (int i = 0; i < windowLength; i++)
    shown[i] = static_cast<int>((2L * i + 1) * pictureLength / (2L * windowLength));
}

// Rows `top` to `top + rows` of the window rect `to`, scaled here into the band.
template <typename Pixel>
void scaleIntoBand(const Rect& to, int top, int rows) {
  for (int y = 0; y < rows; y++) {
    const unsigned char* from = picture->line[rowShown[top + y - placement.y]];
    Pixel* into = rowOf<Pixel>(server.band, y);
    for (int x = 0; x < to.w; x++) into[x] = static_cast<Pixel>(colours[from[columnShown[to.x + x - placement.x]]]);
  }
}

Drawable drawnOn() { return server.standIn ? server.standIn : server.window; }

void drawScaledByTheGame(const Rect& to) {
  if (!server.band) return;  // no memory for it: the window shows what it showed
  const int bandRows = server.band->height;
  for (int top = to.y; top < to.y + to.h; top += bandRows) {
    const int rows = std::min(bandRows, to.y + to.h - top);
    if (server.band->bits_per_pixel == kShortPixelBits)
      scaleIntoBand<std::uint16_t>(to, top, rows);
    else
      scaleIntoBand<std::uint32_t>(to, top, rows);
    XPutImage(server.display, drawnOn(), server.gc, server.band, 0, 0, to.x, top, to.w, rows);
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
  if (server.scaler == Scaler::ByTheGame) {
    drawScaledByTheGame(to);
    return to;
  }
  if (server.scaler == Scaler::Sampled) {
    XRenderComposite(server.display, PictOpSrc, server.sourcePicture, None, drawnInto(), to.x - placement.x,
                     to.y - placement.y, 0, 0, to.x, to.y, to.w, to.h);
    return to;
  }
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
  if (server.render) {
    convert(r);
    upload(r);
  }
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
  XRectangle bars[] = {
      xRectangle(0, 0, area.w, p.y),                                   // above
      xRectangle(0, p.y + p.h, area.w, area.h - p.y - p.h),            // below
      xRectangle(0, p.y, p.x, p.h),                                    // left
      xRectangle(p.x + p.w, p.y, area.w - p.x - p.w, p.h),             // right
  };
  XSetForeground(server.display, server.gc, packColour(masksOf(*server.visual), 0, 0, 0));
  XFillRectangles(server.display, drawnOn(), server.gc, bars, std::size(bars));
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

// An image in the window's pixels whose memory is ours; nullptr without.
XImage* makeImage(int w, int h) {
  XImage* image = XCreateImage(server.display, server.visual, server.depth, ZPixmap, 0, nullptr, w, h,
                               static_cast<int>(CHAR_BIT * sizeof(std::uint32_t)), 0);
  if (!image) return nullptr;
  image->data = static_cast<char*>(std::calloc(h, image->bytes_per_line));
  if (!image->data) {
    XDestroyImage(image);
    return nullptr;
  }
  return image;
}

bool makeOwnImage() {
  server.image = makeImage(kScreenW, kScreenH);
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
  XWindowAttributes attributes;
  XGetWindowAttributes(server.display, server.window, &attributes);
  server.visual = attributes.visual;
  server.depth = attributes.depth;
  // SDL takes a DirectColor visual where there is one, with colours that
  // map straight; a visual of colour maps (PseudoColor and the like) cannot
  // show the picture's 256 colours beside the desktop's.
  const bool direct = server.visual->c_class == TrueColor || server.visual->c_class == DirectColor;
  if (!direct || server.depth < kLeastDepth)
    return SDL_SetError("the display gives windows %d-bit colour of a palette; herdTrek needs true colour of "
                        "15 bits or more (depth 15, 16, 24 or 30)",
                        server.depth) == 0;
  int event = 0, error = 0;
  server.render = XRenderQueryExtension(server.display, &event, &error);
  server.shared = server.render && shareTheImage();
  if (!server.shared && !makeOwnImage()) return SDL_SetError("no memory for the picture") == 0;
  const int bits = server.image->bits_per_pixel;
  if (bits != kShortPixelBits && bits != kLongPixelBits)
    return SDL_SetError("the window's pixels are %d bits wide", bits) == 0;
  // A copy's "nothing was hidden" event would wake the waits at every present.
  XGCValues values{};
  values.graphics_exposures = False;
  server.gc = XCreateGC(server.display, server.window, GCGraphicsExposures, &values);
  if (server.render) {
    server.source = XCreatePixmap(server.display, server.window, kScreenW, kScreenH, server.depth);
    server.sourcePicture = pictureOf(server.source, true);
    server.windowPicture = pictureOf(server.window, false);
  }
  server.started = true;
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
  if (server.band) XDestroyImage(server.band);
  if (server.shared) {
    XShmDetach(server.display, &server.shm);
    XSync(server.display, False);
    shmdt(server.shm.shmaddr);
    server.image->data = nullptr;
  }
  if (server.image) XDestroyImage(server.image);
  server = ServerSide{};
}

bool serverSideStarted() { return server.started; }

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

namespace {

Scaler scalerFor(const Placement& p) {
  if (!server.render) return Scaler::ByTheGame;
  if (!p.filtered) return Scaler::Squares;
  const long grown = static_cast<long>(kScreenW) * p.prescale * kScreenH * p.prescale;
  return grown <= kMostGrownPixels ? Scaler::GrownShrunk : Scaler::Sampled;
}

// Rows of the placement's width, as many as the band's bytes allow.
void makeBand() {
  if (server.band) XDestroyImage(server.band);
  const long rowBytes = static_cast<long>(placement.w) * sizeof(std::uint32_t);
  const int rows = static_cast<int>(std::clamp(kMostBandBytes / std::max(rowBytes, 1L), 1L,
                                               static_cast<long>(placement.h)));
  server.band = makeImage(placement.w, rows);
}

void scaleOnTheServer() {
  const double s = placement.prescale;
  release(server.grown, server.grownPicture);
  if (server.scaler == Scaler::Sampled) {
    sampleAt(server.sourcePicture, static_cast<double>(kScreenW) / placement.w,
             static_cast<double>(kScreenH) / placement.h, FilterNearest);
    return;
  }
  // Whole squares of `prescale`: into the window, or for fill into `grown`,
  // which the filter shrinks into the window.
  sampleAt(server.sourcePicture, 1 / s, 1 / s, FilterNearest);
  if (server.scaler == Scaler::GrownShrunk) {
    server.grown = XCreatePixmap(server.display, server.window, kScreenW * placement.prescale,
                                 kScreenH * placement.prescale, server.depth);
    server.grownPicture = pictureOf(server.grown, true);
    sampleAt(server.grownPicture, kScreenW * s / placement.w, kScreenH * s / placement.h, FilterBilinear);
  }
}

}  // namespace

void scaleOnServer(const Placement& where, Size area) {
  placement = where;
  server.windowSize = area;
  server.scaler = scalerFor(placement);
  replaceStandIn(area);
  if (server.scaler == Scaler::ByTheGame) {
    nearestOf(placement.w, kScreenW, columnShown);
    nearestOf(placement.h, kScreenH, rowShown);
    makeBand();
  } else {
    scaleOnTheServer();
  }
  if (placement.filtered) {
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
  if (regions.empty() || !server.started) return;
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
  if (picture && server.started) sendChangedPicture();
}

void drawThroughStandIn(StandIn s) {
  standIn = s;
  if (serverSideStarted()) scaleOnServer(placement, server.windowSize);
}

ShownOnServer shownOnServer() {
  if (!server.started) return {};
  return {server.display, drawnOn(), server.windowSize, masksOf(*server.visual)};
}

int desktopConnection() { return server.display ? ConnectionNumber(server.display) : -1; }

Placement picturePlacement() { return placement; }

PresentSent lastPresentSent() { return sent; }

bool isOfTheGameWindow(unsigned long resource) {
  return resource != None && (resource == server.window || resource == server.windowPicture);
}
