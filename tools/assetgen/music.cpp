// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// music.dat: the four tunes, read from their notation in assets/music/ and
// written as Standard MIDI Files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "assetgen.h"
#include "midi_notation.h"
#include "midi_smf.h"

namespace {

struct TuneSource {
  const char* source;  // in assets/music/
  const char* stem;    // its name in music.dat's map
};

constexpr TuneSource kTunes[] = {
    {"attract.tune", "attract"},
    {"game.tune", "game"},
    {"theend.tune", "theend"},
    {"finalevel.tune", "finalevel"},
};

constexpr int kVolumeController = 7;
constexpr int kReverbController = 91;
constexpr int kReverb = 40;
constexpr int kDrumLength = midi::kTicksPerQuarter / 4;
constexpr int kDownbeatLift = 6;
constexpr int kJitter = 4;

// Moves an off-beat eighth later: `swing` percent of each beat goes to the
// first eighth. Beats stay where they are, so loops stay whole.
std::uint32_t swung(std::uint32_t tick, int swing) {
  constexpr std::uint32_t beat = midi::kTicksPerQuarter;
  const std::uint32_t whole = tick / beat * beat;
  const std::uint32_t within = tick % beat;
  const std::uint32_t split = beat * static_cast<std::uint32_t>(swing) / 100;
  if (within <= beat / 2) return whole + within * split / (beat / 2);
  return whole + split + (within - beat / 2) * (beat - split) / (beat / 2);
}

// A small fixed wobble of loudness, the same on every build, so that
// repeated notes do not sound stamped out.
int jitter(std::uint32_t tick, int key) {
  std::uint32_t h = tick * 2654435761u ^ static_cast<std::uint32_t>(key) * 40503u;
  h ^= h >> 15;
  return static_cast<int>(h % (2 * kJitter + 1)) - kJitter;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeTune(const midi::Song& song, const std::string& path, const std::string& title) {
  const std::uint32_t barLength =
      static_cast<std::uint32_t>(song.beatsPerBar * 4 * midi::kTicksPerQuarter / song.beatUnit);
  std::vector<midi::Track> tracks;
  tracks.emplace_back(title);
  tracks.back().tempo(0, song.tempo);
  tracks.back().meter(0, song.beatsPerBar, song.beatUnit);
  for (std::size_t v = 0; v < song.voices.size(); v++) {
    const midi::Voice& voice = song.voices[v];
    midi::Track track(voice.name);
    if (voice.channel != midi::kDrumChannel) track.program(0, voice.channel, voice.program);
    track.controller(0, voice.channel, kVolumeController, voice.volume);
    track.controller(0, voice.channel, kReverbController, kReverb);
    for (const midi::Note& note : song.notes[v]) {
      const std::uint32_t start = swung(note.start, song.swing);
      const std::uint32_t end = swung(note.start + note.length, song.swing);
      // Drums are struck; the others leave a breath before the next note.
      const std::uint32_t length = voice.channel == midi::kDrumChannel
                                       ? std::min<std::uint32_t>(kDrumLength, end - start)
                                       : std::max<std::uint32_t>(1, (end - start) * 15 / 16);
      const int lift = note.start % barLength == 0 ? kDownbeatLift : 0;
      track.note(start, length, voice.channel, note.key, note.velocity + lift + jitter(note.start, note.key));
    }
    tracks.push_back(std::move(track));
  }
  midi::writeFile(path, tracks, song.length);
}

}  // namespace

void makeMusic(const Paths& paths) {
  try {
    for (const TuneSource& tune : kTunes) {
      const std::string source = paths.assets + "/music/" + tune.source;
      const midi::Song song = midi::parseTune(readFile(source), tune.source);
      writeTune(song, stagedPath(paths, kMusicDatFile, tune.stem), tune.source);
    }
  } catch (const std::exception& e) {
    // A wrong bar in a tune stops the build with its place in the file.
    std::fprintf(stderr, "herdtrek-assets: %s\n", e.what());
    std::exit(1);
  }
}
