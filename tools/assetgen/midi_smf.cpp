// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "midi_smf.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace midi {

namespace {

// Collects MIDI events per track and writes them out as one Standard MIDI File. The Track methods
// store finished message bytes with an absolute tick and may be called in any time order; encode
// sorts a copy and turns the ticks into the gaps the format wants. writeFile encodes the tracks
// against one shared end tick, puts the chunks together in memory and writes them in one go.
void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int n = 0;
  // Splits off seven bits at a time, lowest first, and writes them highest first with the top bit
  // set on all but the last byte: 480 becomes 0x83 0x60. Zero still gives one byte, as the loop
  // runs at least once.
  do {
    groups[n++] = value & 0x7f;
    value >>= 7;
  } while (value);
  while (n--) out.push_back(groups[n] | (n ? 0x80 : 0));
}

void putBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back((value >> shift) & 0xff);
}

std::uint8_t status(int kind, int channel) { return static_cast<std::uint8_t>(kind | (channel & 0x0f)); }

}  // namespace

void Track::tempo(std::uint32_t tick, int bpm) {
  // 120 bpm gives 500000. bpm must not be 0, and below 4 the result would no longer fit the three
  // bytes written; parseTune accepts nothing under 30.
  const std::uint32_t microsPerQuarter = 60000000u / static_cast<std::uint32_t>(bpm);
  std::vector<std::uint8_t> b = {0xff, 0x51, 0x03};
  putBig(b, microsPerQuarter, 3);
  events_.push_back({tick, Order::Meta, b});
}

void Track::meter(std::uint32_t tick, int beats, int unit) {
  // The format stores the beat unit as a power of two: 4 is written as 2 and 8 as 3.
  int power = 0;
  while ((1 << power) < unit) power++;
  events_.push_back({tick, Order::Meta,
                     {0xff, 0x58, 0x04, static_cast<std::uint8_t>(beats), static_cast<std::uint8_t>(power), 24, 8}});
}

void Track::program(std::uint32_t tick, int channel, int program) {
  events_.push_back({tick, Order::Setting, {status(0xc0, channel), static_cast<std::uint8_t>(program)}});
}

void Track::controller(std::uint32_t tick, int channel, int number, int value) {
  events_.push_back({tick, Order::Setting,
                     {status(0xb0, channel), static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(value)}});
}

// length must be at least 1: releases sort before new notes at the same tick, so a zero-length
// note would be released before it starts.
void Track::note(std::uint32_t start, std::uint32_t length, int channel, int key, int velocity) {
  const auto k = static_cast<std::uint8_t>(std::clamp(key, 0, 127));
  // The floor is 1 because MIDI reads a note-on with velocity 0 as a release.
  const auto v = static_cast<std::uint8_t>(std::clamp(velocity, 1, 127));
  events_.push_back({start, Order::NoteOn, {status(0x90, channel), k, v}});
  events_.push_back({start + length, Order::NoteOff, {status(0x80, channel), k, 64}});
}

std::vector<std::uint8_t> Track::encode(std::uint32_t endTick) const {
  std::vector<Event> sorted = events_;
  // Stable, so events of one kind at one tick keep the order in which they were added.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<std::uint8_t> out;
  out.push_back(0);
  out.insert(out.end(), {0xff, 0x03});
  putVarLen(out, static_cast<std::uint32_t>(name_.size()));
  out.insert(out.end(), name_.begin(), name_.end());
  std::uint32_t now = 0;
  for (const Event& e : sorted) {
    // Without this check endTick - now would wrap round to a huge gap. A release exactly on
    // endTick is allowed.
    if (e.tick > endTick) throw std::runtime_error("track " + name_ + " has an event after its end");
    putVarLen(out, e.tick - now);
    out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    now = e.tick;
  }
  putVarLen(out, endTick - now);
  out.insert(out.end(), {0xff, 0x2f, 0x00});
  return out;
}

void writeFile(const std::string& path, const std::vector<Track>& tracks, std::uint32_t endTick) {
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
  putBig(file, 6, 4);
  putBig(file, 1, 2);  // format 1: simultaneous tracks
  putBig(file, static_cast<std::uint32_t>(tracks.size()), 2);
  putBig(file, kTicksPerQuarter, 2);
  for (const Track& track : tracks) {
    // Encoded before its header is written, because the chunk's size comes first.
    const std::vector<std::uint8_t> body = track.encode(endTick);
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    putBig(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose runs even after a short write, and its own result counts because buffered bytes may
  // only reach the disk then.
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot finish " + path);
}

}  // namespace midi
