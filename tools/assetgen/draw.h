// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Drawing helpers shared by every picture maker: writing 8-bit BMP files in
// the game palette, outlines, ordered dithering, deterministic noise and
// shaded shapes. All of them work on 8-bit memory bitmaps of palette indices.
#pragma once

#include <allegro.h>

#include <string>

#include "assetgen.h"
#include "palette.h"

// Writes an 8-bit BMP with the game palette (or `pal`); ends the builder with
// a message when the file cannot be written.
void writeBmp(const std::string& path, BITMAP* bmp);
void writeBmp(const std::string& path, BITMAP* bmp, const PALETTE pal);

// Writes the game palette as a picture whose palette the packer takes.
void writePaletteBmp(const std::string& path);

// A new 8-bit bitmap cleared to index 0; ends the builder when out of memory.
BITMAP* makeBitmap(int w, int h);

// Rings every drawn shape with `ink`: each transparent pixel that touches a
// drawn pixel (not itself `ink`) left, right, above or below becomes `ink`.
void outline(BITMAP* bmp, int ink);

// The 4 x 4 ordered-dither threshold at (x, y), in 0..15.
int bayer(int x, int y);

// The tone of `ramp` for a brightness t in 0..1, dithered between the two
// nearest tones by the pixel's place, so a smooth gradient keeps its shape.
int ditheredTone(const Ramp& ramp, double t, int x, int y);

// A repeatable pseudo-random number for a pixel and a seed.
unsigned hashAt(int x, int y, unsigned seed);
// Smooth value noise in 0..1, with features about `scale` pixels across.
double smoothNoise(double x, double y, double scale, unsigned seed);

// Fills a rectangle with a vertical gradient of `ramp` from tTop to tBottom.
void verticalGradient(BITMAP* bmp, int x0, int y0, int x1, int y1, const Ramp& ramp,
                      double tTop, double tBottom);

// A disc filled with one colour, a lighter upper-left and a darker lower-right.
void shadedDisc(BITMAP* bmp, int cx, int cy, int r, const Ramp& ramp);

// Replaces every pixel of colour `from` with `to`.
void recolour(BITMAP* bmp, int from, int to);
