// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/kept_window_place.h"

#include <SDL.h>

#include <charconv>
#include <string>

#include "platform/settings.h"

namespace {

// The four lines of the place, in the order an Area holds them.
struct PlaceLine {
  const char* key;
  int Area::*field;
  bool isSize;  // a width or height: more than 0
};
constexpr PlaceLine kPlaceLines[] = {
    {"window-x", &Area::x, false},
    {"window-y", &Area::y, false},
    {"window-width", &Area::w, true},
    {"window-height", &Area::h, true},
};
constexpr const char* kNotANumber = "is not a whole number; the window opens where the game puts it";
constexpr const char* kNoSize = "is no window size; the window opens where the game puts it";

// What the file held at the start, so that an unchanged place is not written again.
std::optional<Area> readAtStart;

std::optional<int> wholeNumber(const KeptValue& value) {
  int number = 0;
  const char* end = value.text.data() + value.text.size();
  const auto [stop, error] = std::from_chars(value.text.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// One of the four; nullopt, after saying so for a refused one, when it is not there.
std::optional<int> keptNumber(const PlaceLine& line) {
  const std::optional<KeptValue> value = keptValue(line.key);
  if (!value) return std::nullopt;
  const std::optional<int> number = wholeNumber(*value);
  if (!number) refuseKeptValue(line.key, *value, kNotANumber);
  else if (line.isSize && *number <= 0) refuseKeptValue(line.key, *value, kNoSize);
  else return number;
  return std::nullopt;
}

}  // namespace

Monitors desktopMonitors() {
  Monitors monitors;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); i++) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0) monitors.push_back({bounds.x, bounds.y, bounds.w, bounds.h});
  }
  return monitors;
}

Point pointerOnDesktop() {
  // SDL gives 0, 0 where it cannot tell: the primary's corner, on most desktops.
  Point pointer;
  SDL_GetGlobalMouseState(&pointer.x, &pointer.y);
  return pointer;
}

std::optional<Area> keptWindowArea() {
  Area kept;
  bool whole = true;
  // Each is read, so that every refused line is said.
  for (const PlaceLine& line : kPlaceLines) {
    const std::optional<int> number = keptNumber(line);
    if (number) kept.*line.field = *number;
    whole = whole && number;
  }
  if (!whole) return std::nullopt;
  readAtStart = kept;
  return kept;
}

void keepWindowArea(const Area& relative) {
  if (readAtStart && *readAtStart == relative) return;
  KeptChanges changes;
  for (const PlaceLine& line : kPlaceLines) changes.push_back({line.key, std::to_string(relative.*line.field)});
  if (keepValues(changes)) readAtStart = relative;
}
