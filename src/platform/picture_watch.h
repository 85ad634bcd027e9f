// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the game drew on its picture since the present last looked at it.
//
// The library's drawing calls reach a memory bitmap through the bitmap's table
// of drawing routines; the watched picture gets a copy of its table in which
// each routine that can change pixels first raises a flag. The stretches write
// past the table and are caught at their calls; a blit from the window would
// go through the window's table, and the game never makes one. A present that
// finds the flag down needs no compare: nothing can have changed.
#pragma once

#include <allegro.h>

// From now on, drawing on `bitmap` raises the flag. One bitmap at a time.
void watchDrawing(BITMAP* bitmap);

// Whether anything was drawn on the watched bitmap since the last call.
bool takeDrawn();
