// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The one definition of every shared variable of the game state, with its
// starting value (the resource handles are defined with their loading).
#include "globals.h"

int wormx = 0;
int wormy = 0;
int wormFrame = 0;
int wormHeading = 0;
int wormHeadingold = 0;
int wormSpeed = 0;

char dummyDir = 0;
char dummyOld = 0;

int level = 0;
int startinglevel = 0;
int zoomcheck = 0;
int gamecomplete = 0;

int gravity = 0;
int gravityh = 0;

int ttext = 0;
int tstory = 0;
