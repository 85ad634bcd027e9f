// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "room_description.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "datafiles/resource_map.h"
#include "map_codes.h"

namespace {

// Exits with status 1 and never returns, so callers go on without checking for failure. `where` is
// "file:line", or the bare path when the fault belongs to the whole file.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

struct MaterialWord {
  const char* word;
  Material material;
  bool styled;  // takes a STYLE word before its rectangle
};

// `styled` also settles the tail of the line: only unstyled materials accept the optional SINK
// number.
constexpr MaterialWord kRectangles[] = {
    {"solid", Material::Solid, true}, {"goal", Material::Goal, true},
    {"water", Material::Water, false}, {"lava", Material::Lava, false},
    {"ice", Material::Ice, false},
};

// Must match the names in kBackdrops (room_scenery.cpp), as paintBackdrop ends the program on a
// theme it lacks.
constexpr const char* kThemes[] = {"farm", "flood", "tower", "cavern", "launch", "lair"};

bool knownTheme(const std::string& name) {
  for (const char* t : kThemes)
    if (name == t) return true;
  return false;
}

// Hands out a line's words left to right, so the order of a caller's calls is the grammar of that
// line. Finish with end(), which rejects leftover words.
class LineReader {
 public:
  LineReader(const std::string& where, const std::string& line) : where_(where) {
    std::istringstream in(line);
    for (std::string w; in >> w;) words_.push_back(w);
  }

  std::string word(const char* what) {
    if (!more()) fail(where_, std::string("missing ") + what);
    return words_[next_++];
  }
  int number(const char* what) {
    const std::string w = word(what);
    char* end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    // strtol stops at the first character it can't use, so "12x" fails here. "-5" passes: ranges
    // are the caller's concern.
    if (*end != '\0') fail(where_, std::string(what) + " is not a number: " + w);
    return static_cast<int>(v);
  }
  bool more() const { return next_ < words_.size(); }
  void end() const {
    if (more()) fail(where_, "unexpected words at the end of the line");
  }

 private:
  std::string where_;
  std::vector<std::string> words_;
  size_t next_ = 0;
};

void checkInside(const std::string& where, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) fail(where, "a shape needs a width and a height above 0");
  // The far edges are exclusive: in a room 630 wide, x 620 with w 10 just fits.
  if (x < 0 || y < 0 || x + w > kRoomW || y + h > kRoomH)
    fail(where, "the shape leaves the 630 x 420 room");
}

void addFrame(RoomDescription& room, const std::string& style) {
  constexpr int t = kFrameThickness;
  room.shapes.push_back({Material::Solid, style, 0, 0, kRoomW, t});
  room.shapes.push_back({Material::Solid, style, 0, kRoomH - t, kRoomW, t});
  room.shapes.push_back({Material::Solid, style, 0, 0, t, kRoomH});
  room.shapes.push_back({Material::Solid, style, kRoomW - t, 0, t, kRoomH});
}

// Each step becomes its own Solid shape. With X 100, Y 300, N 3, RUN 10, BOTTOM 310 and "up", the
// tops are 300, 299, 298 at x 100, 110, 120, and the heights 11, 12, 13, since row BOTTOM is
// included.
void addStairs(RoomDescription& room, LineReader& in, const std::string& where) {
  const std::string style = in.word("style");
  // Declarators are evaluated in order; as arguments of a single call, these reads could happen in
  // any order.
  const int x = in.number("x"), y = in.number("y"), steps = in.number("step count");
  const int run = in.number("run"), bottom = in.number("bottom");
  const std::string way = in.word("up or down");
  in.end();
  if (way != "up" && way != "down") fail(where, "stairs go up or down, not " + way);
  const int rise = way == "up" ? -1 : 1;
  for (int k = 0; k < steps; k++) {
    const int top = y + rise * k;
    checkInside(where, x + k * run, top, run, bottom - top + 1);
    room.shapes.push_back({Material::Solid, style, x + k * run, top, run, bottom - top + 1});
  }
}

void readLine(RoomDescription& room, const std::string& where, const std::string& line) {
  LineReader in(where, line);
  if (!in.more()) return;
  const std::string keyword = in.word("keyword");
  if (keyword == "theme") {
    room.theme = in.word("theme name");
    if (!knownTheme(room.theme)) fail(where, "unknown theme " + room.theme);
    in.end();
    return;
  }
  if (keyword == "frame") {
    addFrame(room, in.word("style"));
    in.end();
    return;
  }
  if (keyword == "stairs") return addStairs(room, in, where);
  if (keyword == "mine") {
    const int x = in.number("x"), ground = in.number("ground row");
    in.end();
    // The ground row lies just under the mine: ground 300 puts its five rows at 295 to 299.
    checkInside(where, x, ground - kMineH, kMineW, kMineH);
    room.shapes.push_back({Material::Mine, "mine", x, ground - kMineH, kMineW, kMineH});
    return;
  }
  if (keyword == "prop") {
    // Neither position nor name is checked here; paintProp rejects unknown names. A size left at 0
    // lets painters that use one pick their default.
    Prop p{in.word("prop name"), 0, 0, 0, 0};
    p.x = in.number("x");
    p.y = in.number("y");
    if (in.more()) {
      p.w = in.number("width");
      p.h = in.number("height");
    }
    in.end();
    room.props.push_back(p);
    return;
  }
  for (const MaterialWord& m : kRectangles) {
    if (keyword != m.word) continue;
    Shape s{m.material, m.styled ? in.word("style") : keyword, 0, 0, 0, 0};
    s.x = in.number("x");
    s.y = in.number("y");
    s.w = in.number("width");
    s.h = in.number("height");
    if (in.more() && !m.styled) s.sink = in.number("sink");
    in.end();
    checkInside(where, s.x, s.y, s.w, s.h);
    // The crest and the sink rows are open in the map, so at least one row must remain to carry
    // the hazard. With height 6, sink 4 leaves just the last row.
    if (s.sink < 0 || s.sink + 2 > s.h) fail(where, "a hazard sinks by 0 up to its height less two rows");
    room.shapes.push_back(s);
    return;
  }
  fail(where, "unknown keyword " + keyword);
}

}  // namespace

// Strips comments, then lets readLine append each line's shapes and props in file order, which is
// also drawing order.
RoomDescription readRoomDescription(const std::string& path) {
  std::ifstream file(path);
  if (!file) fail(path, "cannot read the room description");
  RoomDescription room;
  std::string line;
  for (int number = 1; std::getline(file, line); number++) {
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    const std::string where = path + ":" + std::to_string(number);
    readLine(room, where, line);
    // Only entries added by this line get `where`, keeping shapeLines parallel to shapes; a frame
    // line adds four.
    room.shapeLines.resize(room.shapes.size(), where);
    room.endLine = where;
  }
  // Checked after the loop because the theme line may stand anywhere.
  if (room.theme.empty()) fail(path, "no theme line");
  return room;
}

// drawCollisionMap fills shapes with this value.
int mapIndexOf(Material material) {
  switch (material) {
    case Material::Solid: return kMapSolid;
    case Material::Goal: return kMapGoal;
    case Material::Water: return kMapWater;
    case Material::Lava: return kMapLava;
    case Material::Ice: return kMapIce;
    case Material::Mine: return kMapMine;
  }
  return 0;
}
