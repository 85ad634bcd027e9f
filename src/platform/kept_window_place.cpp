// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/kept_window_place.h"

#include <SDL.h>

#include <charconv>
#include <string>

#include "platform/settings.h"

namespace {

constexpr const char* kXKey = "window-x";
constexpr const char* kYKey = "window-y";
constexpr const char* kWidthKey = "window-width";
constexpr const char* kHeightKey = "window-height";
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
std::optional<int> keptNumber(const char* key, bool isSize) {
  const std::optional<KeptValue> value = keptValue(key);
  if (!value) return std::nullopt;
  const std::optional<int> number = wholeNumber(*value);
  if (!number) refuseKeptValue(key, *value, kNotANumber);
  else if (isSize && *number <= 0) refuseKeptValue(key, *value, kNoSize);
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
  // Each is read, so that every refused line is said.
  const std::optional<int> x = keptNumber(kXKey, false), y = keptNumber(kYKey, false);
  const std::optional<int> w = keptNumber(kWidthKey, true), h = keptNumber(kHeightKey, true);
  if (!x || !y || !w || !h) return std::nullopt;
  readAtStart = Area{*x, *y, *w, *h};
  return readAtStart;
}

void keepWindowArea(const Area& relative) {
  if (readAtStart && *readAtStart == relative) return;
  if (keepValues({{kXKey, std::to_string(relative.x)},
                  {kYKey, std::to_string(relative.y)},
                  {kWidthKey, std::to_string(relative.w)},
                  {kHeightKey, std::to_string(relative.h)}}))
    readAtStart = relative;
}
