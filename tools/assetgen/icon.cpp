// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The desktop icon: a cow's head, face on, in the game's chunky 256-colour
// style, drawn with the library into an 8-bit bitmap and written as PNG
// (index 0 becomes transparent). Desktops want PNG and the library writes
// none, so a small encoder lives here: stored deflate blocks need no zlib.
#include <allegro.h>

#include <cstdint>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "assetgen.h"

namespace {

constexpr int kIconSize = 64;
// The same picture for a larger theme size, each pixel doubled: crisp, as
// the game's pixels are.
constexpr int kIconScales[] = {1, 2};

// The icon's own little palette; index 0 is the transparent background.
enum IconColour : int {
  kClear = 0,
  kOutline,
  kWhiteHigh,
  kWhite,
  kWhiteShade,
  kPatch,
  kPatchHigh,
  kPink,
  kPinkShade,
  kPinkHigh,
  kNostril,
  kHorn,
  kHornShade,
  kEyeGlint,
  kIconColours
};

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kIconPalette[kIconColours] = {
    {0, 0, 0},        // clear
    {28, 22, 30},     // outline
    {255, 255, 250},  // white highlight
    {232, 230, 224},  // white
    {176, 172, 178},  // white shade
    {40, 36, 44},     // black patch
    {92, 88, 104},    // black patch highlight
    {240, 152, 168},  // muzzle pink
    {200, 104, 128},  // muzzle shade
    {255, 196, 204},  // muzzle highlight
    {96, 40, 56},     // nostrils
    {240, 220, 160},  // horns
    {184, 152, 96},   // horn shade
    {255, 255, 255},  // eye glint
};

struct Oval {
  int x, y, rx, ry;
};

// A shape with a dark outline, lit from the upper left: shade over the whole
// body, base pulled up and left, a small highlight near the top-left edge.
void shadedOval(BITMAP* b, Oval o, int base, int shade, int high) {
  ellipsefill(b, o.x, o.y, o.rx + 1, o.ry + 1, kOutline);
  ellipsefill(b, o.x, o.y, o.rx, o.ry, shade);
  ellipsefill(b, o.x - 1, o.y - 1, o.rx - 2, o.ry - 2, base);
  ellipsefill(b, o.x - o.rx / 3, o.y - o.ry / 2, o.rx / 3, o.ry / 4, high);
}

void drawHorn(BITMAP* b, int side) {
  // side is -1 for the left horn, +1 for the right; the horns curl outwards
  // and up from the top of the head.
  const int root = 32 + side * 11;
  const int tip = 32 + side * 21;
  const int hornOutline[] = {root - 4, 16, root + 4, 15, tip + side * 1, 3, tip - side * 2, 6};
  polygon(b, 4, hornOutline, kOutline);
  const int hornBody[] = {root - 3, 15, root + 3, 14, tip, 4, tip - side * 1, 6};
  polygon(b, 4, hornBody, kHorn);
  line(b, root + side * 2, 15, tip, 5, kHornShade);
}

void drawEar(BITMAP* b, int side) {
  const Oval ear{32 + side * 21, 22, 9, 4};
  shadedOval(b, ear, kWhite, kWhiteShade, kWhiteHigh);
  ellipsefill(b, ear.x + side * 1, ear.y + 1, 5, 2, kPinkShade);
}

void drawEye(BITMAP* b, int x, int y) {
  // The white rim keeps the eye readable inside the black patch.
  circlefill(b, x, y, 4, kWhiteHigh);
  circlefill(b, x, y, 3, kOutline);
  putpixel(b, x - 1, y - 1, kEyeGlint);
}

void drawCowHead(BITMAP* b) {
  clear_to_color(b, kClear);
  drawHorn(b, -1);
  drawHorn(b, +1);
  drawEar(b, -1);
  drawEar(b, +1);
  shadedOval(b, {32, 29, 17, 19}, kWhite, kWhiteShade, kWhiteHigh);
  // The black patch over one eye that makes it a Holstein.
  ellipsefill(b, 24, 25, 8, 9, kPatch);
  ellipsefill(b, 21, 21, 3, 2, kPatchHigh);
  drawEye(b, 25, 29);
  drawEye(b, 39, 29);
  shadedOval(b, {32, 47, 15, 10}, kPink, kPinkShade, kPinkHigh);
  ellipsefill(b, 26, 47, 2, 3, kNostril);
  ellipsefill(b, 38, 47, 2, 3, kNostril);
}

// --- PNG ---------------------------------------------------------------------

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kCrcTable = makeCrcTable();

std::uint32_t crc32(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t byte : bytes) c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const std::vector<std::uint8_t>& bytes) {
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : bytes) {
    a = (a + byte) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putChunk(std::vector<std::uint8_t>& png, const char type[4], const std::vector<std::uint8_t>& data) {
  putBigEndian(png, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  png.insert(png.end(), typed.begin(), typed.end());
  putBigEndian(png, crc32(typed));
}

// A zlib stream of uncompressed deflate blocks.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
  constexpr std::size_t kMaxBlock = 65535;
  std::vector<std::uint8_t> out = {0x78, 0x01};
  std::size_t offset = 0;
  do {
    const std::size_t length = std::min(kMaxBlock, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
    offset += length;
  } while (offset < raw.size());
  putBigEndian(out, adler32(raw));
  return out;
}

// An 8-bit RGBA PNG of the bitmap, every pixel repeated `scale` times each way.
std::vector<std::uint8_t> encodePng(BITMAP* b, int scale) {
  const int w = b->w * scale, h = b->h * scale;
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(h) * (1 + 4 * w));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < w; ++x) {
      const int index = getpixel(b, x / scale, y / scale);
      const Rgb& c = kIconPalette[index];
      raw.insert(raw.end(), {c.r, c.g, c.b, static_cast<std::uint8_t>(index == kClear ? 0 : 255)});
    }
  }
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(w));
  putBigEndian(header, static_cast<std::uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", zlibStored(raw));
  putChunk(png, "IEND", {});
  return png;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

// The same picture as an 8-bit Windows bitmap, which the game shows as its
// window's icon (SDL reads this format without any other library); index 0
// stays the see-through background.
std::vector<std::uint8_t> encodeBmp(BITMAP* icon, int scale) {
  constexpr int kFileHeader = 14, kInfoHeader = 40, kColours = 256, kRowAlign = 4;
  const int side = icon->w * scale;
  const int rowBytes = (side + kRowAlign - 1) / kRowAlign * kRowAlign;
  const int offset = kFileHeader + kInfoHeader + kColours * 4;
  std::vector<std::uint8_t> out;
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  out.push_back('B');
  out.push_back('M');
  put(offset + rowBytes * side, 4);
  put(0, 4);
  put(offset, 4);
  put(kInfoHeader, 4);
  put(side, 4);
  put(side, 4);  // rows from the bottom up
  put(1, 2);     // one plane
  put(8, 2);     // bits a pixel
  put(0, 4);     // no compression
  put(rowBytes * side, 4);
  put(0, 4);
  put(0, 4);
  put(kColours, 4);
  put(0, 4);
  for (int i = 0; i < kColours; i++) {
    const Rgb c = i < kIconColours ? kIconPalette[i] : Rgb{0, 0, 0};
    put(c.b, 1);
    put(c.g, 1);
    put(c.r, 1);
    put(0, 1);
  }
  for (int y = side - 1; y >= 0; y--) {
    for (int x = 0; x < rowBytes; x++)
      out.push_back(x < side ? static_cast<std::uint8_t>(getpixel(icon, x / scale, y / scale)) : 0);
  }
  return out;
}

void makeIcon(const Paths& paths) {
  BITMAP* head = create_bitmap_ex(8, kIconSize, kIconSize);
  drawCowHead(head);
  for (int scale : kIconScales) {
    const int size = kIconSize * scale;
    const std::string path =
        paths.out + "/icon/herdtrek-" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    if (!writeFile(path, encodePng(head, scale))) {
      std::fprintf(stderr, "herdtrek-assets: cannot write %s\n", path.c_str());
      std::exit(1);
    }
  }
  const std::string windowIcon = paths.out + "/icon/herdtrek-icon.bmp";
  if (!writeFile(windowIcon, encodeBmp(head, kIconScales[1]))) {
    std::fprintf(stderr, "herdtrek-assets: cannot write %s\n", windowIcon.c_str());
    std::exit(1);
  }
  destroy_bitmap(head);
}
