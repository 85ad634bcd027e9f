// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Writing Standard MIDI Files (format 1): a tempo track and one track per
// instrument, every track ending on the same tick so that a looping player
// comes back to the start without a gap or a stumble.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace midi {

constexpr int kTicksPerQuarter = 480;
constexpr int kDrumChannel = 9;  // channel 10 as musicians count

class Track {
 public:
  explicit Track(std::string name) : name_(std::move(name)) {}

  void tempo(std::uint32_t tick, int bpm);
  void meter(std::uint32_t tick, int beats, int unit);
  void program(std::uint32_t tick, int channel, int program);
  void controller(std::uint32_t tick, int channel, int number, int value);
  void note(std::uint32_t start, std::uint32_t length, int channel, int key, int velocity);

  // The track's bytes, events in time order, closed at `endTick`.
  std::vector<std::uint8_t> encode(std::uint32_t endTick) const;

 private:
  // At one tick: settings first, then releases, then new notes, so that a
  // note repeated back to back is never cut by its own predecessor.
  enum class Order { Meta, Setting, NoteOff, NoteOn };
  struct Event {
    std::uint32_t tick;
    Order order;
    std::vector<std::uint8_t> bytes;
  };
  std::string name_;
  std::vector<Event> events_;
};

void writeFile(const std::string& path, const std::vector<Track>& tracks, std::uint32_t endTick);

}  // namespace midi
