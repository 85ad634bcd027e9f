// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Painting a room's picture from its description: the theme's backdrop, the
// scenery, then every shape of the play layer in its style, lit from the
// upper left and outlined where it meets open space in the collision map.
#pragma once

#include <allegro.h>

#include "room_description.h"

void paintRoomPicture(const RoomDescription& room, BITMAP* map, BITMAP* picture);

// The collision map: every shape in its map index, a mine in its drawn shape,
// and each hazard's top row kept in from its drawn ends by cowContactMargin().
void drawCollisionMap(const RoomDescription& room, BITMAP* map);

// How far the cow box reaches past the leading hoof of a walking cow, plus
// the pixels a step at full speed may leave between: the columns a hazard is
// drawn beyond where the map lets it kill.
int cowContactMargin();

// Whether a material is a hazard drawn with a crest: water, lava and ice.
bool hasCrest(Material m);

// Whether the mine's picture covers pixel (x, y) of its kMineW x kMineH box.
bool mineArtAt(int x, int y);

// Parts of the painter, each in its own file.
void paintBackdrop(const std::string& theme, BITMAP* picture);
void paintProp(const Prop& prop, BITMAP* picture);
void paintGoal(const Shape& goal, BITMAP* picture);
