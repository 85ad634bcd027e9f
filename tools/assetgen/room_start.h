// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The rooms as the game will play them: the cow, dropped from its start in
// the room table, must land on a floor, and the room must have a goal.
#pragma once

#include <allegro.h>

#include "room_description.h"

// Ends the builder with "file:line: what" when room `number`'s map fails:
// the line that drew what the cow meets, or the last line when it meets
// nothing at all.
void checkRoomStart(const RoomDescription& room, BITMAP* map, int number);
