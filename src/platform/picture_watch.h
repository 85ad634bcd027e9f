// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// What the game drew on its picture since the present last looked.
//
// The library's drawing calls reach a memory bitmap through the bitmap's table
// of drawing routines; the watched picture gets a copy of its table in which
// each routine that can change pixels first notes that it drew. The one
// drawing the game does every frame, a copy of the room from memory, is
// compared as it is copied: only the tiles whose pixels it really changed are
// written and marked, so a present after it needs no compare of its own. Any
// other drawing may have changed anything, and the present compares.
//
// The memory bitmaps the picture is copied from (and those copied into them)
// count their rows' writes, so that such a copy skips the rows nothing wrote
// since the same copy last ran: the room's copy costs the cow's rows.
//
// The stretches write past the table and are caught at their calls. A blit
// from the window would go through the window's table, and the game never
// makes one; nor does it use draw_compiled_sprite or play_fli.
#pragma once

#include <allegro.h>

#include "platform/changed_regions.h"

// From now on, drawing on `bitmap` (640 x 480, 8-bit) is watched. One bitmap
// at a time.
void watchDrawing(BITMAP* bitmap);

enum class Drawn {
  Nothing,        // no pixel can have changed
  InMarkedTiles,  // every changed pixel is in the marked tiles
  Anywhere,       // something may have changed anywhere
};

// What was drawn on the watched bitmap since the last call; `marks` gets the
// tiles marked (complete only when the answer is InMarkedTiles).
Drawn takeDrawn(TileMarks& marks);
