// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture_watch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

GFX_VTABLE library;   // the routines the bitmap came with
GFX_VTABLE watching;  // the same, each noting that it drew first
bool drawnAnywhere = true;
TileMarks marked;

template <typename Routine>
struct Watched;

template <typename R, typename... Args>
struct Watched<R (*)(Args...)> {
  template <R (*GFX_VTABLE::*routine)(Args...)>
  static R call(Args... args) {
    drawnAnywhere = true;
    return (library.*routine)(args...);
  }
};

template <auto routine>
void watch() {
  using Routine = std::remove_reference_t<decltype(library.*routine)>;
  if (library.*routine) watching.*routine = &Watched<Routine>::template call<routine>;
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

// A copy from another memory bitmap of the same depth; the library has
// clipped it to `dest` already. Where a row is unchanged, which is nearly
// everywhere while the cow walks, reading it is all the copy costs.
void copyChangedTiles(BITMAP* source, BITMAP* dest, int sx, int sy, int dx, int dy, int w, int h) {
  if (!is_memory_bitmap(source)) {
    drawnAnywhere = true;
    library.blit_to_self(source, dest, sx, sy, dx, dy, w, h);
    return;
  }
  // A sub-bitmap of the picture writes into the picture at its offset.
  const int left = dest->x_ofs + dx;
  for (int row = 0; row < h; row++) {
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

}  // namespace

void watchDrawing(BITMAP* bitmap) {
  library = *bitmap->vtable;
  watching = library;
  watchEveryDrawingRoutine();
  if (library.color_depth == 8) watching.blit_to_self = copyChangedTiles;
  bitmap->vtable = &watching;
  drawnAnywhere = true;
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
  if (dest->vtable == &watching) drawnAnywhere = true;
  __real_stretch_blit(source, dest, sx, sy, sw, sh, dx, dy, dw, dh);
}

void __wrap_masked_stretch_blit(BITMAP* source, BITMAP* dest, int sx, int sy, int sw, int sh,
                                int dx, int dy, int dw, int dh) {
  if (dest->vtable == &watching) drawnAnywhere = true;
  __real_masked_stretch_blit(source, dest, sx, sy, sw, sh, dx, dy, dw, dh);
}

void __wrap_stretch_sprite(BITMAP* bmp, BITMAP* sprite, int x, int y, int w, int h) {
  if (bmp->vtable == &watching) drawnAnywhere = true;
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
