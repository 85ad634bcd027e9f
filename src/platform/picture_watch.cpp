// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/picture_watch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

GFX_VTABLE library;   // the routines the bitmap came with
GFX_VTABLE watching;  // the same, each noting that it drew first
const GFX_VTABLE* plainMemory = nullptr;  // the library's own table for 8-bit memory bitmaps
bool drawnAnywhere = true;
TileMarks marked;
// Bumped by every write to the picture.
std::uint32_t pictureWrites = 0;
// The table of the bitmaps the picture is copied from (see below).
GFX_VTABLE counting;
// Bumped by every write to a counted bitmap whose rows are not known.
std::uint32_t anyRows = 0;

void pictureDrawn() {
  drawnAnywhere = true;
  pictureWrites++;
}

void someRowsWritten() { anyRows++; }

// A library routine that first notes that it ran.
template <void (*note)(), typename Routine>
struct Noting;

template <void (*note)(), typename R, typename... Args>
struct Noting<note, R (*)(Args...)> {
  template <R (*GFX_VTABLE::*routine)(Args...)>
  static R call(Args... args) {
    note();
    return (library.*routine)(args...);
  }
};

// The picture's table notes that it drew; the counting table that some rows,
// it does not know which, were written.
template <auto routine>
void watch() {
  using Routine = std::remove_reference_t<decltype(library.*routine)>;
  if (!(library.*routine)) return;
  watching.*routine = &Noting<pictureDrawn, Routine>::template call<routine>;
  counting.*routine = &Noting<someRowsWritten, Routine>::template call<routine>;
}

// Whether n bytes differ; a whole tile's row is two words.
bool spanDiffers(const unsigned char* a, const unsigned char* b, int n) {
  if (n != kTile) return std::memcmp(a, b, n) != 0;
  std::uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a, 8);
  std::memcpy(&a1, a + 8, 8);
  std::memcpy(&b0, b, 8);
  std::memcpy(&b1, b + 8, 8);
  return ((a0 ^ b0) | (a1 ^ b1)) != 0;
}

// ---------------------------------------------------------------------------
// Rows counted on the bitmaps the picture is copied from
// ---------------------------------------------------------------------------
//
// A copy between memory bitmaps whose rows were not written since the same
// copy last ran has nothing to do. So a memory bitmap, once it is the source
// of a copy to the picture (or to a bitmap counted so), counts each of its
// rows' writes: the room copied to the cow's picture, and the cow's picture to
// the window's, cost only the rows where the cow was and is. Where a routine's
// rows are not known, or a sub-bitmap drew, every count goes stale at once.

// A bitmap made later at the same address comes with the library's table, so
// it is never taken for the one counted there before.
struct Counted {
  int h;
  unsigned serial;
  std::vector<std::uint32_t> rows;
};
std::unordered_map<const BITMAP*, Counted> counted;
unsigned serials = 0;

Counted* countedOf(BITMAP* bitmap) {
  if (bitmap->vtable != &counting || is_sub_bitmap(bitmap)) return nullptr;
  const auto found = counted.find(bitmap);
  return found == counted.end() ? nullptr : &found->second;
}

void startCounting(BITMAP* bitmap) {
  if (!plainMemory || bitmap->vtable != plainMemory || is_sub_bitmap(bitmap)) return;
  counted[bitmap] = {bitmap->h, ++serials, std::vector<std::uint32_t>(bitmap->h, 0)};
  bitmap->vtable = &counting;
}

void wroteRows(BITMAP* bitmap, int from, int to) {
  Counted* rows = countedOf(bitmap);
  if (!rows) {
    anyRows++;
    return;
  }
  for (int row = std::max(from, 0); row < std::min(to, rows->h); row++) rows->rows[row]++;
}

// The same copy as the last time, and what each row's count was after it.
struct CopyRecord {
  const BITMAP* source;
  const BITMAP* dest;
  unsigned sourceSerial, destSerial;  // destSerial 0: the picture
  int sx, sy, dx, dy, w, h;
  std::uint32_t anyRowsSeen, pictureSeen;
  std::vector<std::uint32_t> sourceRows, destRows;
};
constexpr std::size_t kMostRecords = 8;
std::vector<CopyRecord> records;

// Which rows of one copy need looking at: all of them unless the record of
// the same copy still holds.
class RowsToCopy {
 public:
  RowsToCopy(BITMAP* source, BITMAP* dest, Counted* to, int sx, int sy, int dx, int dy, int w, int h)
      : from_(countedOf(source)), to_(to), sy_(sy), dy_(dy) {
    if (!from_) return;
    const unsigned destSerial = to ? to->serial : 0;
    for (CopyRecord& r : records)
      if (r.source == source && r.dest == dest && r.sx == sx && r.sy == sy && r.dx == dx && r.dy == dy &&
          r.w == w && r.h == h)
        record_ = &r;
    if (!record_) {
      if (records.size() == kMostRecords) records.erase(records.begin());
      records.push_back({source, dest, 0, 0, sx, sy, dx, dy, w, h, 0, 0, {}, {}});
      record_ = &records.back();
      record_->anyRowsSeen = anyRows - 1;  // holds nothing yet
    }
    holds_ = record_->sourceSerial == from_->serial && record_->destSerial == destSerial &&
             record_->anyRowsSeen == anyRows && (to || record_->pictureSeen == pictureWrites);
    record_->sourceSerial = from_->serial;
    record_->destSerial = destSerial;
    record_->sourceRows.resize(h);
    record_->destRows.resize(h);
  }

  bool needed(int row) const {
    return !holds_ || from_->rows[sy_ + row] != record_->sourceRows[row] ||
           (to_ && to_->rows[dy_ + row] != record_->destRows[row]);
  }

  // The copy is done: the counts as they now stand.
  void done() {
    if (!record_) return;
    for (std::size_t row = 0; row < record_->sourceRows.size(); row++) {
      record_->sourceRows[row] = from_->rows[sy_ + row];
      if (to_) record_->destRows[row] = to_->rows[dy_ + row];
    }
    record_->anyRowsSeen = anyRows;
    record_->pictureSeen = pictureWrites;
  }

 private:
  Counted* from_;
  Counted* to_;
  int sy_, dy_;
  CopyRecord* record_ = nullptr;
  bool holds_ = false;
};

// A copy to a counted bitmap: the rows it really changes are counted.
void countedCopy(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h) {
  Counted* to = countedOf(dest);
  if (!to || source == dest || !is_memory_bitmap(source) || source->vtable->color_depth != 8) {
    library.blit_to_self(source, dest, sx, sy, dx, dy, w, h);
    wroteRows(dest, dy, dy + h);
    return;
  }
  startCounting(source);
  RowsToCopy rows(source, dest, to, sx, sy, dx, dy, w, h);
  for (int row = 0; row < h; row++) {
    if (!rows.needed(row)) continue;
    const unsigned char* from = source->line[sy + row] + sx;
    unsigned char* into = dest->line[dy + row] + dx;
    if (std::memcmp(from, into, w) == 0) continue;
    std::memcpy(into, from, w);
    to->rows[dy + row]++;
  }
  rows.done();
}

template <void (*GFX_VTABLE::*routine)(BITMAP*, BITMAP*, int, int)>
void spriteCounted(BITMAP* bitmap, BITMAP* sprite, int x, int y) {
  (library.*routine)(bitmap, sprite, x, y);
  wroteRows(bitmap, y, y + sprite->h);
}

void maskedBlitCounted(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h) {
  library.masked_blit(source, dest, sx, sy, dx, dy, w, h);
  wroteRows(dest, dy, dy + h);
}

void clearCounted(BITMAP* bitmap, int colour) {
  library.clear_to_color(bitmap, colour);
  wroteRows(bitmap, 0, bitmap->h);
}

// A copy from another memory bitmap of the same depth; the library has
// clipped it to `dest` already. Rows the source's counts show unwritten
// since the same copy are skipped; where a row is unchanged, reading it is
// all the copy costs.
void copyChangedTiles(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h) {
  if (!is_memory_bitmap(source)) {
    pictureDrawn();
    library.blit_to_self(source, dest, sx, sy, dx, dy, w, h);
    return;
  }
  startCounting(source);
  RowsToCopy rows(source, dest, nullptr, sx, sy, dx, dy, w, h);
  // A sub-bitmap of the picture writes into the picture at its offset.
  const int left = dest->x_ofs + dx;
  for (int row = 0; row < h; row++) {
    if (!rows.needed(row)) continue;
    const unsigned char* from = source->line[sy + row] + sx;
    unsigned char* to = dest->line[dy + row] + dx;
    if (std::memcmp(from, to, w) == 0) continue;
    const int y = dest->y_ofs + dy + row;
    for (int x = 0; x < w;) {
      const int span = std::min(w - x, kTile - (left + x) % kTile);
      if (spanDiffers(from + x, to + x, span)) {
        std::memcpy(to + x, from + x, span);
        marked.mark(left + x, y);
      }
      x += span;
    }
  }
  pictureWrites++;
  rows.done();
}

// Every routine that writes pixels. Left out are only those that read, clip,
// lock or make sub-bitmaps (which share this table, so they are watched too).
void watchEveryDrawingRoutine() {
  watch<&GFX_VTABLE::putpixel>();
  watch<&GFX_VTABLE::vline>();
  watch<&GFX_VTABLE::hline>();
  watch<&GFX_VTABLE::hfill>();
  watch<&GFX_VTABLE::line>();
  watch<&GFX_VTABLE::fastline>();
  watch<&GFX_VTABLE::rectfill>();
  watch<&GFX_VTABLE::triangle>();
  watch<&GFX_VTABLE::draw_sprite>();
  watch<&GFX_VTABLE::draw_256_sprite>();
  watch<&GFX_VTABLE::draw_sprite_v_flip>();
  watch<&GFX_VTABLE::draw_sprite_h_flip>();
  watch<&GFX_VTABLE::draw_sprite_vh_flip>();
  watch<&GFX_VTABLE::draw_trans_sprite>();
  watch<&GFX_VTABLE::draw_trans_rgba_sprite>();
  watch<&GFX_VTABLE::draw_lit_sprite>();
  watch<&GFX_VTABLE::draw_rle_sprite>();
  watch<&GFX_VTABLE::draw_trans_rle_sprite>();
  watch<&GFX_VTABLE::draw_trans_rgba_rle_sprite>();
  watch<&GFX_VTABLE::draw_lit_rle_sprite>();
  watch<&GFX_VTABLE::draw_character>();
  watch<&GFX_VTABLE::draw_glyph>();
  watch<&GFX_VTABLE::blit_from_memory>();
  watch<&GFX_VTABLE::blit_to_memory>();
  watch<&GFX_VTABLE::blit_from_system>();
  watch<&GFX_VTABLE::blit_to_system>();
  watch<&GFX_VTABLE::blit_to_self>();
  watch<&GFX_VTABLE::blit_to_self_forward>();
  watch<&GFX_VTABLE::blit_to_self_backward>();
  watch<&GFX_VTABLE::blit_between_formats>();
  watch<&GFX_VTABLE::masked_blit>();
  watch<&GFX_VTABLE::clear_to_color>();
  watch<&GFX_VTABLE::pivot_scaled_sprite_flip>();
  watch<&GFX_VTABLE::do_stretch_blit>();
  watch<&GFX_VTABLE::draw_gouraud_sprite>();
  watch<&GFX_VTABLE::polygon>();
  watch<&GFX_VTABLE::rect>();
  watch<&GFX_VTABLE::circle>();
  watch<&GFX_VTABLE::circlefill>();
  watch<&GFX_VTABLE::ellipse>();
  watch<&GFX_VTABLE::ellipsefill>();
  watch<&GFX_VTABLE::arc>();
  watch<&GFX_VTABLE::spline>();
  watch<&GFX_VTABLE::floodfill>();
  watch<&GFX_VTABLE::polygon3d>();
  watch<&GFX_VTABLE::polygon3d_f>();
  watch<&GFX_VTABLE::triangle3d>();
  watch<&GFX_VTABLE::triangle3d_f>();
  watch<&GFX_VTABLE::quad3d>();
  watch<&GFX_VTABLE::quad3d_f>();
  watch<&GFX_VTABLE::draw_sprite_ex>();
}

// The library's stretches write their rows without the table.
void noteStretchInto(const BITMAP* dest) {
  if (dest->vtable == &watching) pictureDrawn();
  if (dest->vtable == &counting) someRowsWritten();
}

}  // namespace

void watchDrawing(BITMAP* bitmap) {
  library = *bitmap->vtable;
  watching = library;
  counting = library;
  watchEveryDrawingRoutine();
  if (library.color_depth == 8) {
    watching.blit_to_self = copyChangedTiles;
    plainMemory = bitmap->vtable;
    counting.blit_to_self = countedCopy;
    counting.masked_blit = maskedBlitCounted;
    counting.draw_sprite = spriteCounted<&GFX_VTABLE::draw_sprite>;
    counting.draw_256_sprite = spriteCounted<&GFX_VTABLE::draw_256_sprite>;
    counting.draw_sprite_v_flip = spriteCounted<&GFX_VTABLE::draw_sprite_v_flip>;
    counting.draw_sprite_h_flip = spriteCounted<&GFX_VTABLE::draw_sprite_h_flip>;
    counting.draw_sprite_vh_flip = spriteCounted<&GFX_VTABLE::draw_sprite_vh_flip>;
    counting.clear_to_color = clearCounted;
  }
  bitmap->vtable = &watching;
  drawnAnywhere = true;
  pictureWrites++;
  records.clear();
}

// The library's stretches write their rows without the table; their calls
// reach the library through here. A sub-bitmap shares its parent's table.
extern "C" {

void __real_stretch_blit(BITMAP* source, BITMAP* dest, int sx, int sy, int sw, int sh, int dx,
                         int dy, int dw, int dh);
void __real_masked_stretch_blit(BITMAP* source, BITMAP* dest, int sx, int sy, int sw, int sh,
                                int dx, int dy, int dw, int dh);
void __real_stretch_sprite(BITMAP* bmp, BITMAP* sprite, int x, int y, int w, int h);

void __wrap_stretch_blit(BITMAP* source, BITMAP* dest, int sx, int sy, int sw, int sh, int dx,
                         int dy, int dw, int dh) {
  noteStretchInto(dest);
  __real_stretch_blit(source, dest, sx, sy, sw, sh, dx, dy, dw, dh);
}

void __wrap_masked_stretch_blit(BITMAP* source, BITMAP* dest, int sx, int sy, int sw, int sh,
                                int dx, int dy, int dw, int dh) {
  noteStretchInto(dest);
  __real_masked_stretch_blit(source, dest, sx, sy, sw, sh, dx, dy, dw, dh);
}

void __wrap_stretch_sprite(BITMAP* bmp, BITMAP* sprite, int x, int y, int w, int h) {
  noteStretchInto(bmp);
  __real_stretch_sprite(bmp, sprite, x, y, w, h);
}

}  // extern "C"

Drawn takeDrawn(TileMarks& marks) {
  marks = marked;
  const Drawn was = drawnAnywhere ? Drawn::Anywhere
                    : marked.any() ? Drawn::InMarkedTiles
                                   : Drawn::Nothing;
  drawnAnywhere = false;
  marked.clear();
  return was;
}
