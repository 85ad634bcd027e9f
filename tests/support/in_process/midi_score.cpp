// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/in_process/midi_score.h"

#include <algorithm>

namespace {

// Decodes the raw bytes of a MIDI object's tracks into a Score and answers timing questions about
// it. readScore passes each track that has data to readTrack, which steps through the events with
// varLen and adds to the one shared Score. Tempo changes are sorted once all tracks are in,
// because secondsAt walks them in tick order.
std::uint32_t varLen(const unsigned char*& p, const unsigned char* end) {
  std::uint32_t v = 0;
  while (p < end) {
    const unsigned char b = *p++;
    // Each byte carries seven bits, high ones first, and a set top bit means more follow: 0x81
    // 0x48 gives 1 * 128 + 72 = 200.
    v = v << 7 | (b & 0x7f);
    if (!(b & 0x80)) break;
  }
  return v;
}

void readTrack(const unsigned char* p, int length, Score& score) {
  const unsigned char* end = p + length;
  std::uint32_t tick = 0;
  unsigned char running = 0;
  std::map<std::pair<int, int>, std::vector<std::size_t>> sounding;  // (channel, key) -> notes
  bool ended = false;
  while (p < end && !ended) {
    tick += varLen(p, end);
    unsigned char status = *p;
    // A byte without its top bit is already data, so it stays unread and the last channel status
    // applies again.
    if (status & 0x80) p++; else status = running;
    if (status == 0xff) {
      const unsigned char type = *p++;
      const std::uint32_t size = varLen(p, end);
      // The tempo is three bytes, high byte first: 07 A1 20 is 500000 microseconds a quarter.
      if (type == 0x51) score.tempos.push_back({tick, p[0] << 16 | p[1] << 8 | p[2]});
      if (type == 0x58) {
        score.beatsPerBar = p[0];
        // The file stores the beat unit as a power of two, so 3 means eighths.
        score.beatUnit = 1 << p[1];
      }
      if (type == 0x2f) ended = true;
      p += size;
      continue;
    }
    if (status == 0xf0 || status == 0xf7) {
      p += varLen(p, end);
      continue;
    }
    running = status;
    const int kind = status & 0xf0, channel = status & 0x0f;
    const int data1 = *p++;
    // Program change and channel pressure carry one data byte; reading a second would swallow the
    // next event.
    const int data2 = (kind == 0xc0 || kind == 0xd0) ? 0 : *p++;
    if (kind == 0x90 && data2 > 0) {
      // Indices are kept rather than pointers, since score.notes may move as it grows.
      sounding[{channel, data1}].push_back(score.notes.size());
      score.notes.push_back({tick, tick, channel, data1, data2});
    } else if (kind == 0x80 || kind == 0x90) {
      auto& open = sounding[{channel, data1}];
      if (open.empty()) {
        score.unmatchedNoteOff = true;
      } else {
        // When a key is struck again while sounding, the oldest open note ends first.
        score.notes[open.front()].end = tick;
        open.erase(open.begin());
      }
    } else if (kind == 0xc0 && !score.programs.count(channel)) {
      score.programs[channel] = {tick, data1};
    }
  }
  for (const auto& [key, open] : sounding) score.noteLeftSounding = score.noteLeftSounding || !open.empty();
  score.trackEnds.push_back(tick);
}

}  // namespace

std::uint32_t Score::end() const {
  return trackEnds.empty() ? 0 : *std::max_element(trackEnds.begin(), trackEnds.end());
}

// With division 480 in 6/8 this is 480 * 4 * 6 / 8 = 1440 ticks.
std::uint32_t Score::barLength() const { return static_cast<std::uint32_t>(division * 4 * beatsPerBar / beatUnit); }

double Score::secondsAt(std::uint32_t tick) const {
  double seconds = 0;
  std::uint32_t from = 0;
  // This tempo, 120 quarters a minute, holds until the first tempo event.
  int micros = 500000;
  for (const auto& [at, value] : tempos) {
    if (at >= tick) break;
    seconds += static_cast<double>(at - from) * micros / 1e6 / division;
    from = at;
    micros = value;
  }
  return seconds + static_cast<double>(tick - from) * micros / 1e6 / division;
}

std::set<int> Score::channels() const {
  std::set<int> used;
  for (const NoteOn& n : notes) used.insert(n.channel);
  return used;
}

Score readScore(const MIDI* midi) {
  Score score;
  score.division = midi->divisions;
  for (const auto& track : midi->track)
    if (track.data) readTrack(track.data, track.len, score);
  std::sort(score.tempos.begin(), score.tempos.end());
  return score;
}

Score readScoreFile(const std::string& path) {
  MIDI* midi = load_midi(path.c_str());
  if (!midi) return {};
  Score score = readScore(midi);
  // The Score holds its own copies of everything, so the MIDI object can go.
  destroy_midi(midi);
  return score;
}
