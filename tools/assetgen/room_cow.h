// The cow's walking picture, shared with the rooms' scenery (the psycho cow).
#pragma once

#include <allegro.h>

// A new bitmap of walking frame 0..3, facing right.
BITMAP* makeWalkingCow(int frame);
