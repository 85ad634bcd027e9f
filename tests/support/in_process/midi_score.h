// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Reading a tune back as notes: what each channel plays and when, the tempo,
// the meter and where every track ends, from the library's MIDI object.
#pragma once

#include <allegro.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "datafiles/resource_map.h"

constexpr int kDrumChannel = 9;  // channel 10 as musicians count

// music.dat's tunes, by their place in the file and their name in its map.
struct Tune {
  int position;
  const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const Tune& t) { return out << t.name; }

constexpr auto kTunes = [] {
  std::array<Tune, std::size(resource_map::kMusicDat)> tunes{};
  for (std::size_t i = 0; i < tunes.size(); i++)
    tunes[i] = {resource_map::kMusicDat[i].position, resource_map::kMusicDat[i].stem};
  return tunes;
}();

// The tune's file as the resource builder staged it under `stage`.
inline std::string stagedTuneFile(const std::string& stage, const Tune& tune) {
  const std::string number = std::to_string(tune.position);
  return stage + "/music/" + (number.size() < 2 ? "0" : "") + number + "_" + tune.name + ".mid";
}

struct NoteOn {
  std::uint32_t start;
  std::uint32_t end;
  int channel;
  int key;
  int velocity;
};

struct Score {
  int division = 0;
  std::vector<std::pair<std::uint32_t, int>> tempos;  // tick, microseconds a quarter
  int beatsPerBar = 4, beatUnit = 4;
  std::vector<std::uint32_t> trackEnds;
  std::vector<NoteOn> notes;                              // in the order they start, track by track
  std::map<int, std::pair<std::uint32_t, int>> programs;  // channel -> first (tick, program)
  bool unmatchedNoteOff = false;
  bool noteLeftSounding = false;

  std::uint32_t end() const;
  std::uint32_t barLength() const;
  double secondsAt(std::uint32_t tick) const;
  std::set<int> channels() const;
};

Score readScore(const MIDI* midi);

// A Standard MIDI File on disk, read through the library's loader.
Score readScoreFile(const std::string& path);
