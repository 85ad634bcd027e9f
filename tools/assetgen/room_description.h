// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A room as its text file in assets/rooms/ describes it. The picture and the
// collision map are both drawn from this one description, so they agree.
//
// The file is a list of lines, one shape or setting each; '#' starts a
// comment. Coordinates are room pixels, x to the right and y downwards.
//   theme NAME                      the backdrop: farm, flood, tower, cavern, launch, lair
//   frame STYLE                     a solid border round the whole room
//   solid STYLE X Y W H             ground, walls, ledges, ceilings
//   stairs STYLE X Y N RUN BOTTOM up|down
//                                   N one-pixel steps RUN wide, the first with its top
//                                   at Y, rising (up) or sinking (down) to the right,
//                                   each filled down to row BOTTOM
//   goal STYLE X Y W H              the place that completes the mission
//   water X Y W H [SINK] | lava X Y W H [SINK] | ice X Y W H [SINK]
//                                   the hazard as drawn: its top row Y is the
//                                   crest, over where the cow meets it (room_map.cpp);
//                                   SINK rows under the crest are open in the map,
//                                   so that a cow falling in is seen to sink into
//                                   it before it meets the hazard
//   mine X Y                        a mine standing on ground whose top row is Y
//   prop NAME X Y [W H]             scenery drawn in the picture only
// Later lines are drawn over earlier ones, in the picture and in the map.
#pragma once

#include <string>
#include <vector>

enum class Material { Solid, Goal, Water, Lava, Ice, Mine };

struct Shape {
  Material material;
  std::string style;  // how the picture draws it: grass, stone, raft...
  int x, y, w, h;
  int sink = 0;  // rows under a hazard's crest that the cow sinks through
};

struct Prop {
  std::string name;
  int x, y, w, h;  // w and h are 0 when the line gave none
};

struct RoomDescription {
  std::string theme;
  std::vector<Shape> shapes;
  std::vector<Prop> props;
  std::vector<std::string> shapeLines;  // "file:line" that made each shape
  std::string endLine;                  // "file:line" of the last line
};

// Reads a description; ends the builder with "file:line: what" on any fault.
RoomDescription readRoomDescription(const std::string& path);

// The collision-map index of a material.
int mapIndexOf(Material material);

constexpr int kFrameThickness = 4;
constexpr int kMineW = 10;
constexpr int kMineH = 5;
