// Painting a room's picture from its description: the theme's backdrop, the
// scenery, then every shape of the play layer in its style, lit from the
// upper left and outlined where it meets open space in the collision map.
#pragma once

#include <allegro.h>

#include "room_description.h"

void paintRoomPicture(const RoomDescription& room, BITMAP* map, BITMAP* picture);

// Parts of the painter, each in its own file.
void paintBackdrop(const std::string& theme, BITMAP* picture);
void paintProp(const Prop& prop, BITMAP* picture);
void paintGoal(const Shape& goal, BITMAP* picture);
