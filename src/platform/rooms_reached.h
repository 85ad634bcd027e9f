// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The rooms whose mission text the player has seen, kept in the settings
// folder (its file "rooms") so that herdtrek-setup can list them with their
// passwords. The game only adds to it; nothing the player sees in the game
// changes.
#pragma once

#include <vector>

// The mission text of room `level` (1 to the last room) was shown.
void noteRoomReached(int level);
// The rooms reached so far, each once, in order.
std::vector<int> roomsReached();
