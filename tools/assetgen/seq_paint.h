// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Painting helpers of the sequence pictures: the library's 8 x 8 font blown
// up into lettering, lit ellipses and hand-picked sets of tones. Everything
// draws palette indices of the game palette into 8-bit memory bitmaps.
#pragma once

#include <allegro.h>

#include <initializer_list>

#include "palette.h"

// The room area of the screen, where the game shows every 630 x 420 picture.
constexpr int kAreaW = 630;
constexpr int kAreaH = 420;

// Up to six palette indices from dark to light: a surface's tones, which need
// not lie next to each other in the palette (the cow's whites do not).
struct Tones {
  int tone[6];
  int count;
  int at(double t, int x, int y) const;  // dithered tone for brightness t in 0..1
  bool holds(int index) const;
};

Tones tonesOf(const Ramp& ramp);
Tones tonesOf(std::initializer_list<int> darkToLight);

// ---------------------------------------------------------------------------
// Lettering with the library's font
// ---------------------------------------------------------------------------
constexpr int kGlyph = 8;  // the font's cell, each way

int textWidth(const char* text, int scale);

// How a line of lettering looks: fill, optional ring and drop shadow (-1 for
// none), and for tall lettering a ramp that runs down each line of glyphs.
struct Lettering {
  int scale = 1;
  int ink = kWhite;
  int ring = -1;
  int shadow = -1;
  const Ramp* ramp = nullptr;  // when set, replaces ink: light at the top
};

void letter(BITMAP* bmp, const char* text, int x, int y, const Lettering& look);
void letterCentred(BITMAP* bmp, const char* text, int cx, int y, const Lettering& look);
// Lines centred on cx, `leading` pixels apart; returns the y after the last.
int letterLines(BITMAP* bmp, std::initializer_list<const char*> lines, int cx, int y,
                int leading, const Lettering& look);

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------
// An ellipse lit from the upper left as if it were a rounded body. With
// `over` set, only pixels already holding one of those tones are painted:
// patches that stay on the hide they belong to.
void litEllipse(BITMAP* bmp, int cx, int cy, int rx, int ry, const Tones& tones,
                const Tones* over = nullptr);

// A filled ellipse `grow` pixels larger each way, in one colour: the ring
// drawn under a shape so that shapes drawn over it keep a dark edge.
void ringEllipse(BITMAP* bmp, int cx, int cy, int rx, int ry, int grow, int ink);

// A thick line as a chain of discs.
void thickLine(BITMAP* bmp, int x0, int y0, int x1, int y1, int radius, int ink);

// Stars on whatever is not yet drawn (index 0) in the rectangle: dim dots,
// brighter crosses now and then.
void starField(BITMAP* bmp, int x0, int y0, int x1, int y1, int count, unsigned seed,
               const Ramp& starlight);

// A rounded frame of `thickness` pixels just inside the bitmap's edge.
void pictureFrame(BITMAP* bmp, const Ramp& ramp, int thickness);

// A keyboard key: a rounded cap with its label, `w` pixels wide. Arrow keys
// get a drawn arrow instead of a label.
enum class Arrow { None, Left, Right, Up, Down };
void keyCap(BITMAP* bmp, int x, int y, int w, const char* label, Arrow arrow = Arrow::None);
constexpr int kKeyCapH = 18;
